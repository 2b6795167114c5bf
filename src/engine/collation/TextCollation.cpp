#include "engine/collation/TextCollation.h"

#include <algorithm>
#include <utility>

#include "engine/collation/SortWeights.h"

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

namespace {

// Reads a text as its sort units: the primary weight and accent of each character that
// counts at the first level, two for an expansion, primary 0 at the end.
class SortUnits {
  public:
    explicit SortUnits(std::string_view text) : text_(text) {}

    struct Unit {
        uint32_t primary;
        Accent accent;
    };

    Unit next() {
        if (pending_.primary) return std::exchange(pending_, Unit{0, Accent::None});
        while (at_ < text_.size()) {
            auto c = static_cast<unsigned char>(text_[at_]);
            if (c < 0x80) {
                ++at_;
                if (uint32_t w = kAsciiPrimary[c]) return {w, Accent::None};
                ignored_ = true;
                continue;
            }
            CharacterWeights w = weightsBeyondAscii(foldCodePoint(nextCodePoint(text_, at_)));
            if (w.units == 0) {
                ignored_ = true;
                continue;
            }
            if (w.units == 2) pending_ = {w.primary[1], w.accent};
            return {w.primary[0], w.accent};
        }
        return {0, Accent::None};
    }

    // Whether a character ignored at the first level was passed.
    bool ignoredAny() const { return ignored_; }

  private:
    std::string_view text_;
    size_t at_ = 0;
    Unit pending_{0, Accent::None};
    bool ignored_ = false;
};

// Reads the characters the first level ignores, each with the number of sort units before
// it.
class IgnoredCharacters {
  public:
    explicit IgnoredCharacters(std::string_view text) : text_(text) {}

    struct Ignored {
        bool end;
        size_t position;
        uint32_t code;
    };

    Ignored next() {
        while (at_ < text_.size()) {
            uint32_t c = foldCodePoint(nextCodePoint(text_, at_));
            uint8_t units = c < 0x80 ? (kAsciiPrimary[c] ? 1 : 0) : weightsBeyondAscii(c).units;
            if (units == 0) return {false, position_, c};
            position_ += units;
        }
        return {true, position_, 0};
    }

  private:
    std::string_view text_;
    size_t at_ = 0;
    size_t position_ = 0;
};

int sign(bool less) { return less ? -1 : 1; }

int compareIgnored(std::string_view a, std::string_view b) {
    IgnoredCharacters x(a), y(b);
    for (;;) {
        auto p = x.next();
        auto q = y.next();
        if (p.end || q.end) return p.end == q.end ? 0 : sign(p.end);
        if (p.position != q.position) return sign(p.position < q.position);
        if (p.code != q.code) return sign(p.code < q.code);
    }
}

// The last level: the folded code points one by one, so that only texts equal but for case
// compare equal.
int compareFolded(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        uint32_t p = foldCodePoint(nextCodePoint(a, i));
        uint32_t q = foldCodePoint(nextCodePoint(b, j));
        if (p != q) return sign(p < q);
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

// The length of the common start of two texts that ends after an ASCII character: both
// texts read as the same characters up to there, and every level compares what follows
// alone.
size_t commonStart(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    size_t same = 0, boundary = 0;
    while (same < n && a[same] == b[same]) {
        if (static_cast<unsigned char>(a[same]) < 0x80) boundary = same + 1;
        ++same;
    }
    return boundary;
}

}  // namespace

int compareJetText(std::string_view a, std::string_view b) {
    size_t start = commonStart(a, b);
    // ASCII without ignored characters, nearly all text, is decided by the table alone; a
    // stretch of equal weights there is the same letters but for case.
    for (; start < a.size() && start < b.size(); ++start) {
        auto c = static_cast<unsigned char>(a[start]), d = static_cast<unsigned char>(b[start]);
        if ((c | d) >= 0x80) break;
        uint32_t p = kAsciiPrimary[c], q = kAsciiPrimary[d];
        if (p == 0 || q == 0) break;
        if (p != q) return sign(p < q);
    }
    a.remove_prefix(start);
    b.remove_prefix(start);
    SortUnits x(a), y(b);
    int accents = 0;
    for (;;) {
        auto p = x.next();
        auto q = y.next();
        if (p.primary != q.primary) return sign(p.primary < q.primary);
        if (p.primary == 0) break;
        if (accents == 0 && p.accent != q.accent) accents = sign(p.accent < q.accent);
    }
    if (accents) return accents;
    if (x.ignoredAny() || y.ignoredAny())
        if (int ignored = compareIgnored(a, b)) return ignored;
    return compareFolded(a, b);
}

}  // namespace tavrix::engine::sql
