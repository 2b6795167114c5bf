#pragma once
// Damage found while a Jet file is read. The readers throw JetDamage where they find it,
// saying what is wrong; readJetFile turns it into the engine's 3049 naming the file.

#include <string>

#include "../EngineError.h"

namespace tavrix::engine::jet {

struct JetDamage {
    std::string what;  // "its catalogue cannot be read"
};

[[noreturn]] inline void damaged(std::string what) { throw JetDamage{std::move(what)}; }

// 3049: "The Jet database '<path>' is damaged: <what>."
EngineError damagedFileError(const std::string& path, const std::string& what);

}  // namespace tavrix::engine::jet
