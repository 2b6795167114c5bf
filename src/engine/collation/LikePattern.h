#pragma once
// Jet's Like patterns: * any run, ? one character, # one digit, [abc], [a-z], [!a-z];
// a special character in brackets stands for itself. Matching is case-insensitive and
// runs in time proportional to text length times pattern length, never exponential.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrix::engine::sql {

class LikePattern {
  public:
    explicit LikePattern(std::string_view pattern);
    bool matches(std::string_view text) const;

  private:
    struct Element {
        enum class Kind { Literal, AnyOne, Digit, Set, AnyRun } kind = Kind::Literal;
        uint32_t code = 0;  // Literal: folded code point
        bool negated = false;
        std::vector<std::pair<uint32_t, uint32_t>> ranges;  // Set: folded, inclusive
    };
    bool matchesOne(const Element& e, uint32_t c) const;
    std::vector<Element> elements_;
};

}  // namespace tavrix::engine::sql
