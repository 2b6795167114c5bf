// The JETTEXT order and Like patterns on their own, beyond what the query tests reach.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>

#include "engine/collation/LikePattern.h"
#include "engine/collation/TextCollation.h"

namespace tavrix::engine::sql {
namespace {

int sign(int v) { return (v > 0) - (v < 0); }

// Texts in the General sort order, each strictly before every later one: symbols, then digits,
// then letters; accents and ligatures sort with their letters and break ties afterwards; the
// hyphen and apostrophe only break ties after the accents.
TEST(TextCollationTest, SortsInTheGeneralOrder) {
    const char* const ordered[] = {
        "",
        "-",
        " x",
        "#tag",
        "~",
        "+",
        "=",
        "10",
        "9",
        "a b",
        "aa",
        "a\xc3",  // an invalid byte reads as the Latin-1 character Ã: a, then a with tilde
        "Aarhus",
        "ab",
        "abc",
        "aeble",
        "Æble",
        "afar",
        "Arhus",
        "Århus",
        "Asker",
        "co",
        "co-",
        "co_op",
        "coat",
        "coop",
        "co'op",
        "co-op",
        "cork",
        "ecole",
        "école",
        "écolé",
        "ezra",
        "oeuvre",
        "Œuvre",
        "ore",
        "øre",
        "orm",
        "resumé",
        "résume",
        "San Francisco",
        "Sandvika",
        "Strasbourg",
        "STRASSE",
        "straße",
        "strasze",
        "went",
        "were",
        "we're",
        "Zurich",
        "Zürich",
        "þorn",
        "αθηνα",
        "ω",
        "москва",
    };
    const size_t n = std::size(ordered);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            SCOPED_TRACE(std::string(ordered[i]) + " vs " + ordered[j]);
            EXPECT_EQ(sign(compareJetText(ordered[i], ordered[j])), i < j ? -1 : (i > j ? 1 : 0));
        }
}

// Equal means equal but for case: accents, ligatures and ignored characters keep texts apart.
TEST(TextCollationTest, EqualOnlyWhenCaseAloneDiffers) {
    const std::pair<const char*, const char*> equal[] = {
        {"abc", "ABC"},         {"ÉCOLE", "école"},       {"Ärger", "ärger"}, {"ŁÓDŹ", "łódź"},
        {"ΑΘΗΝΑ", "αθηνα"},     {"МОСКВА", "москва"},     {"Ёж", "ёж"},       {"Co-Op", "cO-oP"},
        {"STRASSE", "strasse"}, {"\xff\xfe", "\xff\xfe"},
    };
    for (const auto& [a, b] : equal) {
        SCOPED_TRACE(std::string(a) + " vs " + b);
        EXPECT_EQ(compareJetText(a, b), 0);
        EXPECT_EQ(compareJetText(b, a), 0);
    }
    const std::pair<const char*, const char*> distinct[] = {
        {"e", "é"}, {"strasse", "straße"}, {"aeble", "æble"}, {"coop", "co-op"},
        {"ð", "đ"}, {"ab", "a\x01b"},
    };
    for (const auto& [a, b] : distinct) {
        SCOPED_TRACE(std::string(a) + " vs " + b);
        EXPECT_NE(compareJetText(a, b), 0);
        EXPECT_EQ(sign(compareJetText(a, b)), -sign(compareJetText(b, a)));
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
