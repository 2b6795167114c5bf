#pragma once
// The reading and building of an import, run in a child process. A Jet file comes from
// anywhere, and libmdb, which reads it, trusts its bytes: a damaged file can make it loop,
// print without end or crash. In the child, that costs the child alone: its output is
// captured and never shown, its memory and processor time are limited, and the parent ends
// it when the reader stops moving on. The child runs engine code only (no Qt) and leaves
// with _exit.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/import/ImportReport.h"

namespace tavrix::engine::jet {

struct ImportLimits {
    // The longest the reader may go without moving on to another page or table; once the
    // file is read, building from what was read is not limited by it.
    std::chrono::milliseconds silence{5000};
    // Memory the child may take beyond what it inherits: this much, plus `memoryPerFileByte`
    // for each byte of the file (the reader holds the catalogue and every table's definition
    // whole, and the new database's pages are cached as it is built).
    uint64_t memoryBytes = uint64_t{1} << 30;
    uint64_t memoryPerFileByte = 16;
    // Processor time, the backstop for a build that neither ends nor goes silent: this many
    // seconds, plus one for each megabyte of the file; twice that on the clock, for a child
    // that waits instead of working.
    int processorSeconds = 60;
};

// Whether the memory limit applies in this build: AddressSanitizer reserves far more
// address space than it uses, so a sanitized build leaves the child's memory unlimited.
extern const bool kChildMemoryIsLimited;

// Runs `build` in a child process and returns its report. Throws the EngineError `build`
// threw, or 3049 naming `source` when the child goes silent, runs out of memory or
// time, or dies.
ImportReport buildInChildProcess(const std::function<ImportReport()>& build,
                                 const std::string& source, const ImportLimits& limits);

}  // namespace tavrix::engine::jet
