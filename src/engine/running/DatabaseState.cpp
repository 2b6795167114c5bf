/*
 * Holds an open database's path, shared connection, catalogue and flags, and gives the open and
 * writable checks that operations call first.
 */
#include "engine/running/DatabaseState.h"

#include "engine/base/ErrorNumbers.h"

namespace tavrix::engine {

DatabaseState::DatabaseState(std::string path, std::shared_ptr<Connection> connection,
                             bool readOnly)
    : path(std::move(path)),
      connection(std::move(connection)),
      catalogue(*this->connection),
      readOnly(readOnly) {}

void DatabaseState::requireOpen(const std::string& source) const {
    // Open is true until something clears it; the message names the file's path.
    if (!open)
        throw EngineError(err::kObjectClosed, "The database '" + path + "' has been closed.",
                          source);
}

void DatabaseState::requireWritable(const std::string& source) const {
    if (readOnly)
        throw EngineError(err::kReadOnly,
                          "The database '" + path + "' is read-only; it cannot be changed.",
                          source);
}

}  // namespace tavrix::engine
