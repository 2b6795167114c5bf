#pragma once
// Damage found while a Jet file is read. The readers throw JetDamage where they find it,
// saying what is wrong; readJetFile turns it into the engine's 3049 naming the file.

#include <string>

#include "engine/base/EngineError.h"
#include "engine/jetformat/JetModel.h"

namespace tavrix::engine::jet {

struct JetDamage {
    std::string what;  // "its catalogue cannot be read"
};

[[noreturn]] inline void damaged(std::string what) { throw JetDamage{std::move(what)}; }

// 3049: "The Jet database '<path>' is damaged: <what>."
EngineError damagedFileError(const std::string& path, const std::string& what);

// libmdb says nothing while it reads a sound file; what it prints about a file it could
// still read is damage the import reports as a note on the file, with the first lines said.
JetImportNote readerWarningsNote(const std::string& path, const std::string& printed);

}  // namespace tavrix::engine::jet
