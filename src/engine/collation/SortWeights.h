#pragma once
// The weights of Jet's General sort order for one case-folded character, as the JETTEXT
// collation compares them level by level: the primary weight (symbols, then digits, then
// letters; a letter's case and accents left out), the accent, and whether the character is
// ignored at the first level (the hyphen, the apostrophe, control characters), in which case
// it only breaks ties after the accents. A ligature such as æ or ß weighs as two letters.

#include <array>
#include <cstdint>

namespace tavrix::engine::sql {

enum class Accent : uint8_t {
    None,
    Acute,
    Grave,
    Breve,
    Circumflex,
    Caron,
    Ring,
    Diaeresis,
    DoubleAcute,
    Tilde,
    Dot,
    Stroke,
    Cedilla,
    Ogonek,
    Macron,
    Other,     // a variant form: ı, ſ, ª, superscript digits, the no-break space
    Ligature,  // æ as ae, œ as oe, ß as ss, ĳ as ij
};

struct CharacterWeights {
    uint32_t primary[2] = {0, 0};
    uint8_t units = 0;  // 0: ignored at the first level; 2: an expansion
    Accent accent = Accent::None;
};

// The primary weight of each ASCII character after folding; 0 where it is ignored.
extern const std::array<uint32_t, 128> kAsciiPrimary;

// Weights of a folded code point beyond ASCII.
CharacterWeights weightsBeyondAscii(uint32_t folded);

// A code point that sorts after every text it ends: a Like prefix followed by it bounds
// from above every text the prefix starts.
constexpr uint32_t kSortsLast = 0x10ffff;
inline constexpr char kSortsLastUtf8[] = "\xf4\x8f\xbf\xbf";

}  // namespace tavrix::engine::sql
