#pragma once
// Importing a real Jet 3 / Jet 4 database file into a new database of ours.

#include <string>

#include "ImportReport.h"

namespace tavrix::engine::jet {

// Reads `source` completely, then builds the new database in a temporary file next to
// `target` and renames it to `target` at the end, so a failure leaves neither behind.
// Throws EngineError: 3204 when `target` exists (it is never overwritten), 3044 when its
// folder does not, and the read errors of readJetFile (3024, 3343, 3031, 3049).
ImportReport importJetDatabase(const std::string& source, const std::string& target);

}  // namespace tavrix::engine::jet
