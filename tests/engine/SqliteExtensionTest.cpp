// libtavrix_sqlite on a plain SQLite connection that never saw the engine: the SQL the engine
// emits for Jet queries, run there with the extension loaded, gives the rows the engine gives.

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

#include "EngineTestSupport.h"
#include "engine/storage/StorageForm.h"

namespace tavrix::engine::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Fixture that fills People through the engine, then opens the same file on a second, raw SQLite
// connection (plain), so the engine's emitted SQL can be run with nothing of the engine in
// between.
class SqliteExtensionTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The rows hold names equal but for case ('Alpha', 'alpha'), a non-ASCII name, a Null in
        // each of Name, Born and Pay, and both YesNo values, which the queries below compare on.
        for (const char* sql : {
                 "CREATE TABLE People (ID LONG, Name TEXT(30), Born DATETIME, Pay CURRENCY, "
                 "Active YESNO)",
                 "INSERT INTO People VALUES (1, 'beta', #3/15/1990#, 1200.5, True)",
                 "INSERT INTO People VALUES (2, 'Alpha', #12/1/1985 14:30#, 800, False)",
                 "INSERT INTO People VALUES (3, 'alpha', #7/4/2001#, Null, True)",
                 "INSERT INTO People VALUES (4, 'Émile', #1/31/1979#, 99.99, False)",
                 "INSERT INTO People VALUES (5, Null, Null, 0, True)",
             })
            db->Execute(sql);
        // Opened after the inserts, so the plain connection reads what the engine wrote; READWRITE
        // without CREATE needs the file to exist already.
        ASSERT_EQ(sqlite3_open_v2(path().c_str(), &plain, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        // This only allows a later load; tests that never call loadExtension run the emitted SQL
        // without the extension's functions.
        sqlite3_enable_load_extension(plain, 1);
    }
    void TearDown() override { sqlite3_close(plain); }

    // Loads the built module by its path, as any program would.
    void loadExtension() {
        char* error = nullptr;
        // On failure SQLite's message, if it gave one, is printed with the assertion.
        ASSERT_EQ(sqlite3_load_extension(plain, TAVRIX_SQLITE_EXTENSION_PATH, nullptr, &error),
                  SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
    }

    // The rows of the engine's emitted SQL read on the plain connection, each value read back
    // as its field's Jet type and shown as the engine shows it. Parameters bind as ?1, ?2, ...
    Rows plainRows(const std::string& jetSql, const std::vector<Value>& storedParameters = {}) {
        // The engine query serves twice: its Emitted() text is what the plain connection runs, and
        // its recordset gives the Jet type of each output field, which the raw SQLite values do
        // not carry.
        auto query = db->CreateQueryDef("", jetSql);
        EmittedSql emitted = query->Emitted();
        // Only the first statement is run below, so more than one would not be compared.
        EXPECT_EQ(emitted.statements.size(), 1u);
        std::vector<JetType> types;
        // storedParameters needs at least as many values as the query declares; it is indexed
        // without a check.
        for (int i = 0; i < query->Parameters().Count(); ++i)
            query->Parameters().Item(i).SetValue(storedParameters[static_cast<size_t>(i)]);
        // The engine runs the query here only so the field types can be read; its rows are not
        // used.
        auto recordset = query->OpenRecordset();
        for (const Field& field : recordset->Fields().items()) types.push_back(field.Type());

        sqlite3_stmt* statement = nullptr;
        // A statement that cannot be prepared is reported and yields no rows, which then differs
        // from the engine's non-empty expectation.
        if (sqlite3_prepare_v2(plain, emitted.statements[0].c_str(), -1, &statement, nullptr) !=
            SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(plain) << "\n" << emitted.statements[0];
            return {};
        }
        // Every parameter binds as a double, its storage form, at position i + 1 because SQLite
        // numbers parameters from 1.
        for (size_t i = 0; i < storedParameters.size(); ++i)
            sqlite3_bind_double(statement, static_cast<int>(i + 1), storedParameters[i].asDouble());
        Rows rows;
        int step;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (size_t i = 0; i < types.size(); ++i) {
                // Columns are read by the recordset's field order, each turned back into a Value
                // of that field's Jet type; a Null shows as "<Null>", apart from empty text.
                Value value = columnValue(statement, static_cast<int>(i), types[i]);
                row.push_back(value.isNull() ? "<Null>" : valueToText(value));
            }
            rows.push_back(row);
        }
        // The loop stops on anything but SQLITE_ROW; anything but SQLITE_DONE is an error in the
        // middle of the result.
        EXPECT_EQ(step, SQLITE_DONE) << sqlite3_errmsg(plain);
        sqlite3_finalize(statement);
        return rows;
    }

    // The reference side: the same Jet SQL run through the engine, its parameters set by position.
    Rows engineRows(const std::string& jetSql, const std::vector<Value>& parameters = {}) {
        auto query = db->CreateQueryDef("", jetSql);
        for (size_t i = 0; i < parameters.size(); ++i)
            query->Parameters().Item(static_cast<int>(i)).SetValue(parameters[i]);
        return readAll(*query->OpenRecordset());
    }

    sqlite3* plain = nullptr;
};

// Without the extension, preparing the emitted SQL fails, and SQLite's message names JETTEXT.
TEST_F(SqliteExtensionTest, EmittedSqlRefusedWithoutTheExtension) {
    auto query = db->CreateQueryDef("", "SELECT Name FROM People ORDER BY Name");
    sqlite3_stmt* statement = nullptr;
    EXPECT_NE(
        sqlite3_prepare_v2(plain, query->Emitted().statements[0].c_str(), -1, &statement, nullptr),
        SQLITE_OK);
    EXPECT_NE(std::string(sqlite3_errmsg(plain)).find("JETTEXT"), std::string::npos);
    sqlite3_finalize(statement);
}

TEST_F(SqliteExtensionTest, EmittedQueriesGiveTheEngineRows) {
    loadExtension();
    const char* queries[] = {
        // Jet's text order and case-insensitive comparison
        "SELECT Name FROM People ORDER BY Name, ID",
        "SELECT ID FROM People WHERE Name = 'ALPHA' ORDER BY ID",
        "SELECT ID, Name FROM People WHERE Name < 'b' ORDER BY ID",
        "SELECT DISTINCT Name FROM People WHERE Name Is Not Null",
        // Like, IIf, &, Format and the date functions
        "SELECT ID FROM People WHERE Name Like '[a-c]*' ORDER BY ID",
        "SELECT IIf(Active, 'on', 'off') & '-' & Name AS Label FROM People ORDER BY ID",
        "SELECT Format(Born, 'yyyy-mm-dd hh:nn'), Year(Born), DateAdd('m', 1, Born), "
        "DatePart('ww', Born) FROM People ORDER BY ID",
        "SELECT UCase(Left(Name, 3)), Len(Name), InStr(Name, 'l') FROM People ORDER BY ID",
        // Currency arithmetic, conversions and aggregates
        "SELECT Pay * 3, Pay / 4, IIf(IsNull(Pay), -1, CStr(Pay)) FROM People ORDER BY ID",
        "SELECT Active, Count(*), Sum(Pay), Avg(Pay) FROM People GROUP BY Active",
    };
    // Each query must give the engine at least one row, so two empty results cannot agree
    // unnoticed.
    for (const char* jetSql : queries) {
        SCOPED_TRACE(jetSql);
        Rows expected = engineRows(jetSql);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(plainRows(jetSql), expected);
    }
    // A parameter binds in the storage form of its type: a date as its day number.
    const char* byDate =
        "PARAMETERS [Since] DateTime; SELECT Name FROM People "
        "WHERE Born >= [Since] ORDER BY Born";
    // The text is made a Date first, so both sides get the same Value; on the plain side it binds
    // as its day number.
    Value since = convertValue(Value::text("1/1/1986"), JetType::Date);
    EXPECT_EQ(plainRows(byDate, {since}), engineRows(byDate, {since}));
}

// A Jet error raised while the extension evaluates surfaces as SQLITE_ERROR with a message
// starting "jet:", the Jet number and a colon.
TEST_F(SqliteExtensionTest, JetErrorsLeaveThroughSqliteMessages) {
    loadExtension();
    auto query = db->CreateQueryDef("", "SELECT CLng(Name) FROM People");
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(plain, query->Emitted().statements[0].c_str(), -1, &statement, nullptr),
        SQLITE_OK);
    // Preparing succeeds; the error comes only when a row is evaluated, at the step.
    EXPECT_EQ(sqlite3_step(statement), SQLITE_ERROR);
    EXPECT_EQ(std::string(sqlite3_errmsg(plain)).rfind("jet:3464:", 0), 0u)
        << sqlite3_errmsg(plain);
    sqlite3_finalize(statement);
}

// Python's sqlite3 module, where it can load extensions; skipped where python3 or that ability
// is missing.
TEST_F(SqliteExtensionTest, LoadsIntoPython) {
    // The script exits with 77 when the connection has no enable_load_extension, and writes its
    // names through stdout.buffer as UTF-8 bytes, so 'Émile' arrives the same whatever the locale.
    std::string script = folder.file("load.py");
    FILE* file = std::fopen(script.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fprintf(file,
                 "import sqlite3, sys\n"
                 "c = sqlite3.connect(sys.argv[1])\n"
                 "if not hasattr(c, 'enable_load_extension'): sys.exit(77)\n"
                 "c.enable_load_extension(True)\n"
                 "c.load_extension(sys.argv[2])\n"
                 "names = ','.join(r[0] for r in c.execute(sys.argv[3]))\n"
                 "sys.stdout.buffer.write((names + '\\n').encode('utf-8'))\n");
    std::fclose(file);
    std::string output = folder.file("out.txt");
    // Each argument is put in single quotes for the shell; stdout goes to out.txt and stderr is
    // thrown away.
    std::string command = "python3 '" + script + "' '" + path() + "' '" +
                          TAVRIX_SQLITE_EXTENSION_PATH + "' " +
                          "'SELECT Name FROM People WHERE Name IS NOT NULL ORDER BY Name, ID' > '" +
                          output + "' 2>/dev/null";
    int status = std::system(command.c_str());
    // A status that is no normal exit, 77 from the script, or 127 from the shell for a command not
    // found all skip.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 77 || WEXITSTATUS(status) == 127)
        GTEST_SKIP() << "no python3 that loads SQLite extensions";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    char line[256] = {};
    FILE* result = std::fopen(output.c_str(), "r");
    ASSERT_NE(result, nullptr);
    // Only the first output line is read, at most 255 bytes, which holds the four names.
    ASSERT_NE(std::fgets(line, sizeof line, result), nullptr);
    std::fclose(result);
    // 'Alpha' (ID 2) before 'alpha' (ID 3) shows the two compare equal and ID breaks the tie;
    // 'Émile' comes after 'beta'.
    EXPECT_EQ(std::string(line), "Alpha,alpha,beta,Émile\n");
}

}  // namespace
}  // namespace tavrix::engine::testing
