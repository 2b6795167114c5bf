/*
 * Forces an open database file, or the folder that lists it, onto the disk with fsync. A failure
 * is raised as EngineError 3051, whose message carries the system's error text.
 */
#include "Durability.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "EngineError.h"

namespace tavrix::engine {

void syncDatabaseFile(const std::string& path, const std::string& source) {
    const int file = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    // A failed open skips fsync; either way errno still holds the failing call's code.
    const bool synced = file >= 0 && ::fsync(file) == 0;
    // errno is saved before close, so close cannot overwrite it.
    const int error = errno;
    if (file >= 0) ::close(file);
    if (!synced)
        throw EngineError(3051,
                          "The database '" + path +
                              "' cannot be written to the disk: " + std::strerror(error) + ".",
                          source);
}

void syncFolderOf(const std::string& path, const std::string& source) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent path; its folder is the current directory.
    if (folder.empty()) folder = ".";
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // EINVAL is accepted because some file systems do not support fsync on a directory.
    const bool synced = handle >= 0 && (::fsync(handle) == 0 || errno == EINVAL);
    const int error = errno;
    if (handle >= 0) ::close(handle);
    if (!synced)
        throw EngineError(3051,
                          "The folder of '" + path +
                              "' cannot be written to the disk: " + std::strerror(error) + ".",
                          source);
}

}  // namespace tavrix::engine
