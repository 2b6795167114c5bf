#include "engine/storage/Durability.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/base/EngineError.h"
#include "engine/base/ErrorNumbers.h"

namespace tavrix::engine {

namespace {

// Opens target with flags and syncs it: 0 when synced, else the errno of what failed. A
// target whose file system cannot sync it (EINVAL) counts as synced when unsyncableIsDone.
int syncOpened(const std::string& target, int flags, bool unsyncableIsDone) {
    const int handle = ::open(target.c_str(), flags | O_CLOEXEC);
    const bool synced =
        handle >= 0 && (::fsync(handle) == 0 || (unsyncableIsDone && errno == EINVAL));
    const int error = synced ? 0 : errno;
    if (handle >= 0) ::close(handle);
    return error;
}

[[noreturn]] void notWritten(const std::string& what, int error, const std::string& source) {
    throw EngineError(err::kCannotOpenFile,
                      what + " cannot be written to the disk: " + std::strerror(error) + ".",
                      source);
}

}  // namespace

void syncDatabaseFile(const std::string& path, const std::string& source) {
    if (int error = syncOpened(path, O_RDWR, false))
        notWritten("The database '" + path + "'", error, source);
}

void syncFolderOf(const std::string& path, const std::string& source) {
    // Made whole rather than assigned "." afterwards: GCC 12 warns falsely (-Wrestrict) about
    // that assignment once a batched build inlines it.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    if (int error = syncOpened(folder, O_RDONLY | O_DIRECTORY, true))
        notWritten("The folder of '" + path + "'", error, source);
}

}  // namespace tavrix::engine
