#pragma once
// Recognising a Jet file by its header page before libmdb is let near it, so
// that a file of another kind, a damaged one or a password-protected one gets
// a clear error instead of a crash or garbage.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/jetformat/JetModel.h"

namespace tavrix::engine::jet {

struct JetHeaderInfo {
    JetFormat format = JetFormat::Jet4;
    int codePage = 1252;
    int pageSize = 4096;
};

// Throws EngineError: 3024 for a missing file, 3343 for a file that is not a
// Jet 3 / Jet 4 database, 3049 for a damaged one, 3031 for a password-protected one.
JetHeaderInfo checkJetHeader(const std::string& path);

// The header page from offset 0x18 is scrambled with a fixed RC4 key; applying
// the cipher twice gives the original bytes back.
void applyHeaderCipher(std::vector<uint8_t>& headerPage);

// Offsets in the header page that the checks read.
inline constexpr size_t kHeaderVersionOffset = 0x14;
inline constexpr size_t kHeaderPasswordOffset = 0x42;

}  // namespace tavrix::engine::jet
