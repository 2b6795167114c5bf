// The JETTEXT order and Like patterns on their own, beyond what the query tests reach.
#include <gtest/gtest.h>

#include "engine/sql/LikePattern.h"
#include "engine/sql/TextCollation.h"

namespace tavrix::engine::sql {
namespace {

int sign(int v) { return (v > 0) - (v < 0); }

TEST(TextCollationTest, ComparesCaseInsensitivelyBeyondAscii) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"abc", "ABC", 0},
        {"abc", "abd", -1},
        {"ab", "abc", -1},
        {"Zebra", "apple", 1},
        {"", "", 0},
        {"a_b", "aab", -1},
        {"ÉCOLE", "école", 0},
        {"Ärger", "ärger", 0},
        {"ŁÓDŹ", "łódź", 0},
        {"ΑΘΗΝΑ", "αθηνα", 0},
        {"МОСКВА", "москва", 0},
        {"Ёж", "ёж", 0},
        {"straße", "STRASSE", 1},
        {"z", "é", -1},
        {"\xff\xfe", "\xff\xfe", 0},
        {"a\xc3", "a\xc3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(sign(compareJetText(c.a, c.b)), c.order);
        EXPECT_EQ(sign(compareJetText(c.b, c.a)), -c.order);
    }
}

TEST(LikePatternTest, MatchesJetWildcards) {
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    };
    const Case cases[] = {
        {"*", "", true},
        {"*", "anything", true},
        {"a*", "ABC", true},
        {"*c", "abc", true},
        {"a*c", "ac", true},
        {"a*c", "acb", false},
        {"?", "", false},
        {"?b", "éb", true},
        {"#", "7", true},
        {"#", "x", false},
        {"[a-c]x", "Bx", true},
        {"[!a-c]x", "bx", false},
        {"[!a-c]x", "dx", true},
        {"[*]", "*", true},
        {"[*]", "a", false},
        {"a[?]b", "a?b", true},
        {"[#]", "#", true},
        {"a%", "abc", false},
        {"a%", "a%", true},
        {"a_c", "abc", false},
        {"[]ab", "ab", true},
        {"[abc", "[abc", true},
        {"*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"É*", "école", true},
        {"*[!é]", "é", false},  // a * gives back whole characters, never half of one
        {"*?b", "ééb", true},
        {"[à-ÿ]", "Ü", true},
        {"a-b", "a-b", true},
        {"[a-]", "-", true},
        {"[!]", "!", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " Like " + c.pattern);
        EXPECT_EQ(LikePattern(c.pattern).matches(c.text), c.matches);
    }
}

}  // namespace
}  // namespace tavrix::engine::sql
