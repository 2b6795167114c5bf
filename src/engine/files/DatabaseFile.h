#pragma once
// Opening and creating database files. Our database is one SQLite file marked with our
// own application id; a Jet file, a SQLite file of another program and anything else are
// told apart by their first bytes, so each gets its own error.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/storage/Durability.h"

namespace tavrix::engine {

class Connection;

// "Tavx" in the SQLite header's application id field.
inline constexpr int32_t kApplicationId = 0x54617678;

// How long a statement waits for another writer's lock before giving up: 2 s, for the
// connections opened after it is set (tests that hold a lock on purpose shorten it).
std::chrono::milliseconds lockWait();
void setLockWait(std::chrono::milliseconds wait);

struct OpenedFile {
    std::unique_ptr<Connection> connection;
    bool readOnly = false;
};

// Opens read-write and shared (read-only when the file can't be written).
// 3044 bad path, 3024 missing file, 3049 not a database, 3343 another format,
// 3045 the file is locked by another writer.
OpenedFile openDatabaseFile(const std::string& path, const std::string& source,
                            Durability durability = Durability::Full);

// Makes a new database with an empty catalogue; 3204 when the file exists.
OpenedFile createDatabaseFile(const std::string& path, const std::string& source,
                              Durability durability = Durability::Full);

}  // namespace tavrix::engine
