#pragma once
// Jet's text order (its General sort order), as the JETTEXT collation uses it everywhere
// text is compared, grouped or sorted, and the case folding Like shares with it. Levels:
// letters without case or accents (ligatures expanded, hyphen and apostrophe ignored;
// symbols, then digits, then letters), then accents, then the ignored characters, then the
// folded code points. Only texts equal but for case compare equal. UTF-8 is decoded; the
// letters of the Latin, Greek and Cyrillic alphabets fold to lower case.

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrix::engine::sql {

int compareJetText(std::string_view a, std::string_view b);

// Reads the code point at `at` and moves past it; a byte that does not start a valid
// UTF-8 sequence is read as itself.
// ASCII, nearly all text, is decided inline; the rest goes to the out-of-line decoders.
uint32_t nextCodePointBeyondAscii(std::string_view text, size_t& at);
inline uint32_t nextCodePoint(std::string_view text, size_t& at) {
    auto first = static_cast<unsigned char>(text[at]);
    if (first < 0x80) {
        ++at;
        return first;
    }
    return nextCodePointBeyondAscii(text, at);
}
uint32_t foldCodePointBeyondAscii(uint32_t c);
inline uint32_t foldCodePoint(uint32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    return foldCodePointBeyondAscii(c);
}

}  // namespace tavrix::engine::sql
