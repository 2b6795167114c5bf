#pragma once
// What an open database holds behind the object API: its connection and its catalogue.
// Shared by the object classes and the runner; never seen by the engine's users.

#include <memory>
#include <string>

#include "engine/storage/Connection.h"
#include "engine/systables/SystemCatalogue.h"

namespace tavrix::engine {

struct DatabaseState {
    DatabaseState(std::string path, std::shared_ptr<Connection> connection, bool readOnly);

    // 3420 once the database has been closed.
    void requireOpen(const std::string& source) const;
    // 3027 on a file opened read-only.
    void requireWritable(const std::string& source) const;

    std::string path;
    // Shared by every Database object of the workspace open on the same file.
    std::shared_ptr<Connection> connection;
    SystemCatalogue catalogue;
    bool readOnly = false;
    bool open = true;
    int64_t recordsAffected = 0;
};

}  // namespace tavrix::engine
