// libFuzzer target: any bytes, as a Jet file, go through the whole import into a new
// database, in this process so the coverage guides the fuzzer (the program runs the same
// reading in a child process). The import may refuse the file with an EngineError, never
// crash, hang or take memory without bound.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/base/EngineError.h"
#include "engine/import/JetImport.h"

namespace {

// A folder of this run's own, made once: the input file and the database built from it.
const std::string& folder() {
    static const std::string path = [] {
        std::string pattern = "/tmp/tavrix-jet-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return path;
}

void removeDatabase(const std::string& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        std::remove((path + suffix).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source = folder() + "/input.mdb";
    const std::string built = folder() + "/built.mdb";
    std::ofstream(source, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    removeDatabase(built);
    try {
        tavrix::engine::jet::buildJetImport(source, built);
    } catch (const tavrix::engine::EngineError&) {
    }
    removeDatabase(built);
    return 0;
}
