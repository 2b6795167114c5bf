#pragma once
// The back-end files attached to one connection. Each distinct file gets its own schema
// ("link1", "link2", ...) the first time a link to it is located, whether or not it can be
// attached: compiled statements name the schema either way, and a statement that reaches a
// file which could not be attached fails with the reason it could not (its path missing,
// say) instead of SQLite's "no such table".

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/EngineError.h"

namespace tavrix::engine {

class AttachedFiles {
  public:
    // The schema of the file at this resolved path, named on first ask.
    const std::string& schemaFor(const std::string& path);
    bool isAttached(const std::string& path) const;
    // The files located but not attached: their paths.
    std::vector<std::string> unattached() const;
    void markAttached(const std::string& path);
    // Why the file could not be attached, until an attach succeeds.
    void markFailed(const std::string& path, const EngineError& why);

    // The reason behind SQLite's "no such table: <schema>.<table>" when the schema is a
    // file that could not be attached; nullopt for any other message.
    std::optional<EngineError> failureBehind(std::string_view sqliteMessage) const;

  private:
    struct File {
        std::string schema;
        bool attached = false;
        std::optional<EngineError> failure;
    };
    std::map<std::string, File> byPath_;
};

}  // namespace tavrix::engine
