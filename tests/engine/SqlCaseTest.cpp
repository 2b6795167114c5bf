// Runs the SQL case files (cases/*.sqlcase) through the object API end to end, with the
// reader and runner `tavrix-sql --cases` uses (the format is described in SqlCaseFile.h).

#include <algorithm>
#include <fstream>

#include "EngineTestSupport.h"
#include "engine/cases/SqlCaseFile.h"
#include "support/TestFiles.h"

namespace tavrix::engine::testing {
namespace {

TEST(SqlCases, EveryCaseFileRuns) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(
             tavrix::testing::existingTestFile(TAVRIX_ENGINE_CASES_DIR)))
        if (entry.path().extension() == ".sqlcase") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        auto sqlCases = cases::readCaseFile(file);
        EXPECT_FALSE(sqlCases.empty()) << file;
        for (const cases::SqlCase& c : sqlCases) {
            SCOPED_TRACE(c.file + ":" + std::to_string(c.line) + " " + c.name);
            for (const std::string& failure : cases::runCase(c)) ADD_FAILURE() << failure;
        }
    }
}

// The reader keeps multi-line SQL, comments out of the expectations, and the table cells.
TEST(SqlCases, ReaderReadsEverySection) {
    TempFolder folder;
    std::string path = folder.file("one.sqlcase");
    std::ofstream(path) << "# a comment\n"
                           "=== first\n"
                           "setup:\n"
                           "CREATE TABLE t (a LONG)\n"
                           "# not a statement\n"
                           "sql: SELECT a\n"
                           "FROM t\n"
                           "params:\n"
                           "p = 1/2/2003\n"
                           "types: 4 | 10\n"
                           "rows in any order:\n"
                           "a | b\n"
                           "1 |\n"
                           "=== second\n"
                           "sql: DELETE FROM t\n"
                           "affected: 3\n"
                           "error: 3464\n";
    auto read = cases::readCaseFile(path);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].line, 2);
    EXPECT_EQ(read[0].setup, std::vector<std::string>{"CREATE TABLE t (a LONG)"});
    EXPECT_EQ(read[0].sql, "SELECT a\nFROM t");
    EXPECT_EQ(read[0].params.at(0), std::make_pair(std::string("p"), std::string("1/2/2003")));
    EXPECT_EQ(read[0].types, (std::vector<int>{4, 10}));
    EXPECT_TRUE(read[0].anyOrder);
    EXPECT_EQ(*read[0].rows, (cases::Table{{"a", "b"}, {"1", ""}}));
    EXPECT_EQ(read[1].affected, 3);
    EXPECT_EQ(read[1].error, 3464);
}

TEST(SqlCases, ReaderRefusesABadNumberAMisspeltKeyAndAMissingFile) {
    TempFolder folder;
    for (const char* text : {"=== bad\nsql: SELECT 1\nerror: 34x\n",
                             "=== misspelt\nsql: SELECT 1\ntype: 0\neror: 3075\n"}) {
        std::string path = folder.file("bad.sqlcase");
        std::ofstream(path) << text;
        EXPECT_THROW(cases::readCaseFile(path), std::runtime_error) << text;
    }
    EXPECT_THROW(cases::readCaseFile(folder.file("missing.sqlcase")), std::runtime_error);
}

// The runner reports each way a case fails, and nothing for one that passes.
TEST(SqlCases, RunnerReportsWhatDiffers) {
    cases::SqlCase c;
    c.setup = {"CREATE TABLE t (a LONG)", "INSERT INTO t VALUES (1)"};
    c.sql = "SELECT a FROM t";
    c.rows = cases::Table{{"a"}, {"1"}};
    EXPECT_TRUE(cases::runCase(c).empty());

    c.rows = cases::Table{{"a"}, {"2"}};
    c.types = {10};
    EXPECT_EQ(cases::runCase(c).size(), 2u);  // the types and the rows

    c.types.clear();
    c.rows.reset();
    c.error = 3464;
    ASSERT_EQ(cases::runCase(c).size(), 1u);  // ran instead of failing

    c.sql = "SELECT nosuch( FROM t";
    auto failures = cases::runCase(c);
    ASSERT_EQ(failures.size(), 1u);  // failed with another number
    EXPECT_NE(failures[0].find("expected error 3464"), std::string::npos) << failures[0];

    // A setup statement failing with the expected number is no pass: the SQL never ran.
    c.setup.push_back("INSERT INTO t VALUES ('x')");
    c.sql = "SELECT a FROM t";
    failures = cases::runCase(c);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("setup statement failed"), std::string::npos) << failures[0];
}

// Expectations that cannot apply are reported, and an empty rows block is compared safely.
TEST(SqlCases, RunnerRefusesExpectationsThatCannotApply) {
    cases::SqlCase c;
    c.setup = {"CREATE TABLE t (a LONG)"};
    c.sql = "SELECT a FROM t";
    c.affected = 0;
    EXPECT_EQ(cases::runCase(c).size(), 1u);

    c.affected.reset();
    c.rows = cases::Table{};
    c.anyOrder = true;
    EXPECT_EQ(cases::runCase(c).size(), 1u);  // the header "a" is missing from the case

    c.sql = "DELETE FROM t";
    c.rows.reset();
    c.types = {4};
    EXPECT_EQ(cases::runCase(c).size(), 1u);
}

}  // namespace
}  // namespace tavrix::engine::testing
