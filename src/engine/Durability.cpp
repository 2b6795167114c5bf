#include "Durability.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "EngineError.h"

namespace tavrix::engine {

void syncDatabaseFile(const std::string& path, const std::string& source) {
    const int file = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    const bool synced = file >= 0 && ::fsync(file) == 0;
    const int error = errno;
    if (file >= 0) ::close(file);
    if (!synced)
        throw EngineError(3051,
                          "The database '" + path +
                              "' cannot be written to the disk: " + std::strerror(error) + ".",
                          source);
}

}  // namespace tavrix::engine
