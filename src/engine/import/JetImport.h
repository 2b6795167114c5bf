#pragma once
// Importing a real Jet 3 / Jet 4 database file into a new database of ours.

#include <string>

#include "engine/import/ImportChildProcess.h"
#include "engine/import/ImportReport.h"

namespace tavrix::engine::jet {

// Reads `source` completely, then builds the new database in a temporary file next to
// `target` and renames it to `target` at the end, so a failure leaves neither behind.
// The reading and building run in a child process within `limits` (ImportChildProcess.h).
// Throws EngineError: 3204 when `target` exists (it is never overwritten), 3044 when its
// folder does not, and the read errors of readJetFile (3024, 3343, 3031, 3049); 3049
// also for a file whose reading loops, exhausts its limits or crashes.
ImportReport importJetDatabase(const std::string& source, const std::string& target,
                               const ImportLimits& limits = {});

// The reading and building alone, in this process: the new database is made at `building`
// (which must not exist). For the fuzzer, which follows the reader's coverage in-process.
ImportReport buildJetImport(const std::string& source, const std::string& building);

}  // namespace tavrix::engine::jet
