#pragma once
// The files the tests read: the Jet files and case files under tests/data and tests/engine, and
// what the build made (the settings database, the help file). Every one is in the repository
// or the build tree; a test that finds one missing fails with a message naming the file
// instead of crashing or failing later on an empty read. Plain GoogleTest, no Qt, so the
// engine's tests use it too.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tavrix::testing {

class MissingTestFile : public std::runtime_error {
  public:
    explicit MissingTestFile(const std::string& path)
        : std::runtime_error("the test file " + path + " is missing") {}
};

// The path, when something is there; otherwise the test fails and ends here: GoogleTest
// reports the exception, which names the path, as the test's failure.
inline std::string existingTestFile(const std::string& path) {
    if (!std::filesystem::exists(path)) throw MissingTestFile(path);
    return path;
}

}  // namespace tavrix::testing
