#pragma once
// Reading a real Jet 3 / Jet 4 database file completely into a JetDatabase:
// user tables (system tables excepted) with their rows and indexes, the
// relationships, and every saved query with its SQL text rebuilt by our code.

#include <string>

#include "JetModel.h"

namespace tavrix::engine::jet {

// Throws EngineError: 3024 missing file, 3343 not a Jet 3 / Jet 4 file (or an
// encrypted one), 3031 password-protected, 3049 damaged. Objects that cannot be
// brought over (linked tables, a query whose definition is broken, ...) do not
// stop the read; they are listed in JetDatabase::notes.
JetDatabase readJetFile(const std::string& path);

}  // namespace tavrix::engine::jet
