#include "TextCollation.h"

namespace tavrix::engine::sql {

uint32_t nextCodePointBeyondAscii(std::string_view text, size_t& at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char first = byte(at);
    int length = first < 0x80             ? 1
                 : (first & 0xe0) == 0xc0 ? 2
                 : (first & 0xf0) == 0xe0 ? 3
                 : (first & 0xf8) == 0xf0 ? 4
                                          : 0;
    if (length <= 1 || at + length > text.size()) {
        ++at;
        return first;
    }
    uint32_t c = first & (0x7f >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(at + i);
        if ((next & 0xc0) != 0x80) {
            ++at;
            return first;
        }
        c = (c << 6) | (next & 0x3f);
    }
    at += length;
    return c;
}

uint32_t foldCodePointBeyondAscii(uint32_t c) {
    if ((c >= 0xc0 && c <= 0xde && c != 0xd7)) return c + 32;  // Latin-1 capitals
    if (c >= 0x100 && c <= 0x17f) {                            // Latin Extended-A pairs
        bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17e);
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17f) return c;
        if (c == 0x178) return 0xff;
        if (oddCapitals) return (c & 1) ? c + 1 : c;
        return c | 1;
    }
    if (c >= 0x391 && c <= 0x3ab && c != 0x3a2) return c + 32;  // Greek
    if (c >= 0x410 && c <= 0x42f) return c + 32;                // Cyrillic
    if (c >= 0x400 && c <= 0x40f) return c + 80;
    return c;
}

int compareJetText(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[j]);
        if ((x | y) < 0x80) {
            // ASCII: fold and compare bytes.
            if (x >= 'A' && x <= 'Z') x += 32;
            if (y >= 'A' && y <= 'Z') y += 32;
            if (x != y) return x < y ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        uint32_t p = foldCodePoint(nextCodePoint(a, i));
        uint32_t q = foldCodePoint(nextCodePoint(b, j));
        if (p != q) return p < q ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace tavrix::engine::sql
