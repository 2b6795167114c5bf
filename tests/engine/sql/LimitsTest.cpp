// Hostile input: deep nesting, long chains and odd bytes end in clear errors or compile,
// never in a crash.
#include <gtest/gtest.h>

#include <string>

#include "SqlTestDatabase.h"

namespace tavrix::engine::sql::testing {
namespace {

TEST(LimitsTest, RunawayNestingIsRefusedAsTooComplex) {
    MemoryCatalogue catalogue;
    EXPECT_EQ(errorNumber("SELECT " + std::string(100000, '(') + "1", catalogue), 3360);
    EXPECT_EQ(errorNumber("SELECT " + std::string(100000, '-') + "1", catalogue), 3360);
    std::string nots;
    for (int i = 0; i < 5000; ++i) nots += "Not ";
    EXPECT_EQ(errorNumber("SELECT " + nots + "1", catalogue), 3360);
    std::string chain = "SELECT 1";
    for (int i = 0; i < 5000; ++i) chain += " + 1";
    EXPECT_EQ(errorNumber(chain, catalogue), 3360);
    std::string joins = "SELECT * FROM " + std::string(5000, '(') + "t";
    EXPECT_EQ(errorNumber(joins, catalogue), 3360);
}

TEST(LimitsTest, ModestDepthStillCompilesAndRuns) {
    SqlTestDatabase db;
    std::string nested = std::string(50, '(') + "1" + std::string(50, ')');
    std::string chain = "SELECT " + nested;
    for (int i = 0; i < 300; ++i) chain += " + 1";
    EXPECT_EQ(db.run(chain), std::vector<std::string>{"301"});
    // Long chains of one operator are written flat, within SQLite's parser depth.
    std::string ors = "SELECT Count(*) FROM t WHERE n = 0";
    std::string concatenation = "SELECT 'a'";
    for (int i = 1; i < 300; ++i) {
        ors += " Or n = " + std::to_string(i);
        concatenation += " & Null";
    }
    db.run("CREATE TABLE t (n LONG)");
    db.run("INSERT INTO t VALUES (299)");
    EXPECT_EQ(db.run(ors), std::vector<std::string>{"1"});
    EXPECT_EQ(db.run(concatenation), std::vector<std::string>{"a"});
    std::string list = "SELECT 5 In (0";
    for (int i = 1; i < 5000; ++i) list += ", " + std::to_string(i);
    EXPECT_EQ(db.run(list + ")"), std::vector<std::string>{"-1"});
}

TEST(LimitsTest, SubqueriesNestOnlySoDeep) {
    SqlTestDatabase db;
    std::string chain = "1";
    for (int i = 1; i < 100; ++i) chain += " + 1";
    auto nested = [&chain](int depth) {
        std::string e = "0";
        for (int i = 0; i < depth; ++i) e = "(SELECT " + chain + " + " + e + ")";
        return "SELECT " + e;
    };
    EXPECT_EQ(db.run(nested(8)), std::vector<std::string>{"800"});
    EXPECT_EQ(errorNumber(nested(9), db.catalogue), 3360);
    for (const char* odd : {"SELECT (SELECT)", "SELECT Exists (SELECT 1", "SELECT 1 = ALL (SELECT",
                            "SELECT 1 In (SELECT 1 UNION SELECT 1, 2)", "SELECT Exists 1",
                            "SELECT 1 > Some (SELECT 1) (SELECT 2)"})
        EXPECT_NE(errorNumber(odd, db.catalogue), 0) << odd;
}

// Every kind of subquery nests to the compiler's limit and still runs: what is emitted for
// each level must stay within the depth SQLite's parser takes.
TEST(LimitsTest, EveryKindOfSubqueryRunsNestedToTheLimit) {
    SqlTestDatabase db;
    db.run("CREATE TABLE t (n LONG)");
    for (int i = 1; i <= 10; ++i) db.run("INSERT INTO t VALUES (" + std::to_string(i) + ")");
    struct Case {
        const char* innermost;
        const char* level;  // % stands for the next level in
        const char* outermost;
        const char* expected;
    };
    const Case cases[] = {
        {"1", "(SELECT n + 1 FROM t WHERE n = %)", "SELECT % FROM t WHERE n = 1", "9"},
        {"1", "(SELECT DISTINCT n + 1 FROM t WHERE n = %)", "SELECT %", "9"},
        {"SELECT Max(n) FROM t", "SELECT Max(n) FROM t WHERE n < (%)", "%", "2"},
        {"SELECT n FROM t WHERE n = 3", "SELECT n FROM t WHERE n In (%)", "%", "3"},
        {"SELECT n FROM t WHERE n = 3", "SELECT n FROM t AS x WHERE Exists (%) AND n = 3", "%",
         "3"},
        {"SELECT n FROM t WHERE n >= 9", "SELECT n FROM t WHERE n >= All (%)", "%", "10"},
        {"SELECT n FROM t WHERE n = 1", "SELECT n FROM t WHERE n <= Any (%)", "%", "1"},
        {"SELECT n FROM t", "SELECT Min(n) AS n FROM (%) AS d", "%", "1"},
    };
    auto substitute = [](std::string pattern, const std::string& inner) {
        return pattern.replace(pattern.find('%'), 1, inner);
    };
    for (const Case& c : cases) {
        std::string sql = c.innermost;
        for (int depth = 0; depth < 8; ++depth) sql = substitute(c.level, sql);
        sql = substitute(c.outermost, sql);
        EXPECT_EQ(db.run(sql), std::vector<std::string>{c.expected}) << sql;
    }
}

TEST(LimitsTest, OddBytesAndHugeNumbersAreSyntaxErrors) {
    MemoryCatalogue catalogue;
    EXPECT_EQ(errorNumber(std::string("SELECT 'a\0b'", 13), catalogue), 3075);
    EXPECT_EQ(errorNumber(std::string("SELECT [a\0b]", 12), catalogue), 3126);
    EXPECT_EQ(errorNumber(std::string("SELECT 1\0", 9), catalogue), 3075);
    EXPECT_EQ(errorNumber("SELECT 99999999999999999999999999999 + 1", catalogue), 0);
    EXPECT_EQ(errorNumber("SELECT 1" + std::string(400, '0'), catalogue), 3075);
    EXPECT_EQ(errorNumber("SELECT \xff\xfe", catalogue), 0);  // an odd name is a parameter
    EXPECT_EQ(errorNumber("SELECT @x", catalogue), 3075);
}

}  // namespace
}  // namespace tavrix::engine::sql::testing
