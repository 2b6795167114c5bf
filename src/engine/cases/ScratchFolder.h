#pragma once
// A folder of its own under the system's temporary directory, removed with everything in it
// when the object goes: where a case, a test or a benchmark keeps the databases it makes.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tavrix::engine::cases {

class ScratchFolder {
  public:
    // `prefix` starts the folder's name, so a folder left by a killed run tells who made it.
    explicit ScratchFolder(const std::string& prefix = "tavrix") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder could be made in " +
                                     std::filesystem::temp_directory_path().string());
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace tavrix::engine::cases
