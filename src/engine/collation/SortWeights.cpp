#include "engine/collation/SortWeights.h"

#include <array>
#include <string_view>

namespace tavrix::engine::sql {

namespace {

constexpr uint32_t kSymbol = 1u << 24;
constexpr uint32_t kDigit = 2u << 24;
constexpr uint32_t kLetter = 3u << 24;
constexpr uint32_t kBeyondAscii = 0x100;  // added to a code point beyond ASCII

// The ASCII symbols in their sort order: tab and line breaks, the space, punctuation, then
// the signs of arithmetic and comparison. The hyphen and the apostrophe are not among them:
// the first level ignores them, so "co-op" sorts beside "coop".
constexpr std::string_view kAsciiSymbolOrder = "\t\n\v\f\r !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";

constexpr std::array<uint32_t, 128> asciiPrimary() {
    std::array<uint32_t, 128> weights{};
    for (size_t i = 0; i < kAsciiSymbolOrder.size(); ++i)
        weights[static_cast<unsigned char>(kAsciiSymbolOrder[i])] = kSymbol + 1 + i;
    for (char c = '0'; c <= '9'; ++c) weights[c] = kDigit + (c - '0');
    for (char c = 'a'; c <= 'z'; ++c) weights[c] = weights[c - 'a' + 'A'] = kLetter + (c - 'a');
    return weights;
}

// The Latin letters with accents, ligatures and variants, after folding: each with the
// ASCII letter (two for a ligature) it sorts as at the first level.
struct AccentedLetters {
    Accent accent;
    std::string_view letters;
    std::string_view bases;
};
constexpr AccentedLetters kAccentedLetters[] = {
    {Accent::Acute, "áéíóúýćĺńŕśź", "aeiouyclnrsz"},
    {Accent::Grave, "àèìòù", "aeiou"},
    {Accent::Breve, "ăĕğĭŏŭ", "aegiou"},
    {Accent::Circumflex, "âêîôûĉĝĥĵŝŵŷ", "aeioucghjswy"},
    {Accent::Caron, "čďěľňřšťž", "cdelnrstz"},
    {Accent::Ring, "åů", "au"},
    {Accent::Diaeresis, "äëïöüÿ", "aeiouy"},
    {Accent::DoubleAcute, "őű", "ou"},
    {Accent::Tilde, "ãñõĩũ", "anoiu"},
    {Accent::Dot, "ċėġİżŀ", "cegizl"},
    {Accent::Stroke, "đðħłøŧ", "ddhlot"},
    {Accent::Cedilla, "çģķļņŗşţ", "cgklnrst"},
    {Accent::Ogonek, "ąęįų", "aeiu"},
    {Accent::Macron, "āēīōū", "aeiou"},
    {Accent::Other, "ıŉſ", "ins"},
    {Accent::Ligature, "ßæœĳ", "ssaeoeij"},
};

struct Decomposition {
    char first = 0;  // 0: not a Latin letter with an accent
    char second = 0;
    Accent accent = Accent::None;
};
constexpr uint32_t kDecomposedBelow = 0x180;  // the end of Latin Extended-A

// Every letter of the table above takes two bytes in UTF-8.
constexpr std::array<Decomposition, kDecomposedBelow> decompositions() {
    std::array<Decomposition, kDecomposedBelow> table{};
    for (const AccentedLetters& group : kAccentedLetters) {
        size_t base = 0;
        for (size_t at = 0; at + 1 < group.letters.size(); at += 2) {
            uint32_t c = (static_cast<unsigned char>(group.letters[at]) & 0x1fu) << 6 |
                         (static_cast<unsigned char>(group.letters[at + 1]) & 0x3fu);
            Decomposition& d = table[c];
            d.first = group.bases[base++];
            if (group.accent == Accent::Ligature) d.second = group.bases[base++];
            d.accent = group.accent;
        }
    }
    return table;
}

constinit const std::array<Decomposition, kDecomposedBelow> kDecompositions = decompositions();

CharacterWeights single(uint32_t primary, Accent accent = Accent::None) {
    CharacterWeights w;
    w.primary[0] = primary;
    w.units = 1;
    w.accent = accent;
    return w;
}

CharacterWeights asAscii(char c, Accent accent) {
    return single(kAsciiPrimary[static_cast<unsigned char>(c)], accent);
}

// Ignored at the first level beyond ASCII (where the table gives 0 for the hyphen, the
// apostrophe and control characters): C1 controls, the soft hyphen, combining accents,
// zero-width characters, the typographic hyphens and apostrophe.
bool ignorable(uint32_t c) {
    return c < 0xa0 || c == 0xad || (c >= 0x300 && c <= 0x36f) || (c >= 0x200b && c <= 0x200f) ||
           c == 0x2010 || c == 0x2011 || c == 0x2019 || c == 0xfeff;
}

bool symbol(uint32_t c) {
    return c < 0xc0 || c == 0xd7 || c == 0xf7 || (c >= 0x2000 && c < 0x2c00) ||
           (c >= 0x3000 && c < 0x3040);
}

}  // namespace

constinit const std::array<uint32_t, 128> kAsciiPrimary = asciiPrimary();

CharacterWeights weightsBeyondAscii(uint32_t c) {
    if (c == kSortsLast) return single(UINT32_MAX);
    if (ignorable(c)) return {};
    switch (c) {
        case 0xa0:
            return asAscii(' ', Accent::Other);  // the no-break space
        case 0xaa:
            return asAscii('a', Accent::Other);  // ª
        case 0xba:
            return asAscii('o', Accent::Other);  // º
        case 0xb9:
            return asAscii('1', Accent::Other);  // ¹
        case 0xb2:
            return asAscii('2', Accent::Other);  // ²
        case 0xb3:
            return asAscii('3', Accent::Other);  // ³
        case 0xb5:
            return single(kLetter + kBeyondAscii + 0x3bc, Accent::Other);  // µ as μ
        default:
            break;
    }
    if (symbol(c)) return single(kSymbol + kBeyondAscii + c);
    if (c < kDecomposedBelow && kDecompositions[c].first) {
        const Decomposition& d = kDecompositions[c];
        CharacterWeights w = asAscii(d.first, d.accent);
        if (d.second) {
            w.primary[1] = kAsciiPrimary[static_cast<unsigned char>(d.second)];
            w.units = 2;
        }
        return w;
    }
    return single(kLetter + kBeyondAscii + c);  // Greek, Cyrillic, ... after the Latin letters
}

}  // namespace tavrix::engine::sql
