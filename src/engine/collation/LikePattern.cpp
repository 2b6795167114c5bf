/*
 * Compiles a Like pattern once into a list of elements, with literals and set bounds already
 * case-folded, so that each call to matches only walks the text. matches handles * itself with a
 * single backtrack point and passes every other non-literal element to matchesOne.
 */
#include "engine/collation/LikePattern.h"

#include "engine/collation/TextCollation.h"

namespace tavrix::engine::sql {

LikePattern::LikePattern(std::string_view pattern) {
    size_t at = 0;
    while (at < pattern.size()) {
        uint32_t c = nextCodePoint(pattern, at);
        Element e;
        if (c == '*') {
            // A run of * collapses into one element, so "a**b" compiles to a, *, b.
            if (!elements_.empty() && elements_.back().kind == Element::Kind::AnyRun) continue;
            e.kind = Element::Kind::AnyRun;
        } else if (c == '?') {
            e.kind = Element::Kind::AnyOne;
        } else if (c == '#') {
            e.kind = Element::Kind::Digit;
        } else if (c == '[' && pattern.find(']', at) != std::string_view::npos) {
            size_t close = pattern.find(']', at);
            std::string_view inside = pattern.substr(at, close - at);
            at = close + 1;
            if (inside.empty()) continue;  // [] matches the empty string
            e.kind = Element::Kind::Set;
            size_t i = 0;
            // The size check makes "[!]" a set holding '!', not an empty negated set.
            if (inside.size() > 1 && inside[0] == '!') {
                e.negated = true;
                i = 1;
            }
            while (i < inside.size()) {
                uint32_t low = foldCodePoint(nextCodePoint(inside, i));
                uint32_t high = low;
                // A '-' as the last character stays literal: "[a-]" gives the ranges a–a and -–-.
                if (i + 1 < inside.size() && inside[i] == '-') {
                    ++i;
                    high = foldCodePoint(nextCodePoint(inside, i));
                }
                e.ranges.emplace_back(low, high);
            }
        } else {
            e.code = foldCodePoint(c);
        }
        elements_.push_back(std::move(e));
    }
}

// Sets fold the character and test every inclusive range, then flip the answer when negated.
// AnyRun never reaches this code, since matches deals with it first.
bool LikePattern::matchesOne(const Element& e, uint32_t c) const {
    switch (e.kind) {
        case Element::Kind::AnyOne:
            return true;
        case Element::Kind::Digit:
            return c >= '0' && c <= '9';
        case Element::Kind::Literal:
            return foldCodePoint(c) == e.code;
        case Element::Kind::Set: {
            uint32_t folded = foldCodePoint(c);
            bool inSet = false;
            for (const auto& [low, high] : e.ranges)
                inSet = inSet || (folded >= low && folded <= high);
            return inSet != e.negated;
        }
        case Element::Kind::AnyRun:
            return false;
    }
    return false;
}

bool LikePattern::matches(std::string_view text) const {
    // The classic wildcard walk over byte offsets, decoding as it goes: on a mismatch, go
    // back to the last * and let it take one more character. Nothing is allocated per row.
    size_t p = 0, s = 0;
    // SIZE_MAX marks that no * has been passed yet, so a mismatch fails at once.
    size_t starP = SIZE_MAX, starS = 0;
    while (s < text.size()) {
        if (p < elements_.size() && elements_[p].kind == Element::Kind::AnyRun) {
            if (p + 1 == elements_.size()) return true;  // a final * takes the rest
            starP = p++;
            starS = s;
            continue;
        }
        size_t next = s;
        uint32_t c = nextCodePoint(text, next);
        // Literals, the most common element, are decided here without a call.
        bool match = p < elements_.size() && (elements_[p].kind == Element::Kind::Literal
                                                  ? foldCodePoint(c) == elements_[p].code
                                                  : matchesOne(elements_[p], c));
        if (match) {
            ++p;
            s = next;
        } else if (starP != SIZE_MAX) {
            // The star takes one more code point, and the element after it is retried. For "a*c"
            // against "abc", the c fails on b, the star takes b, and the c matches at s=2.
            p = starP + 1;
            nextCodePoint(text, starS);
            s = starS;
        } else {
            return false;
        }
    }
    while (p < elements_.size() && elements_[p].kind == Element::Kind::AnyRun) ++p;
    return p == elements_.size();
}

}  // namespace tavrix::engine::sql
