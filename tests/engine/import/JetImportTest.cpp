// Importing the real Jet files into databases of ours, checked through the engine's object
// API against the model the reader gives (which its own tests check against the files):
// every table, field, row, key, index, relationship and saved query, and an import that
// fails leaving nothing behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "EngineTestSupport.h"
#include "JetTestFiles.h"
#include "engine/import/JetDatabaseWriter.h"
#include "engine/import/JetImport.h"

namespace tavrix::engine::jet::test {
namespace {

namespace fs = std::filesystem;
using engine::testing::expectEngineError;
using engine::testing::TempFolder;

// Where one file was imported to and the report its import returned, so tests can open the result
// and read the report without importing again.
struct Imported {
    std::string path;
    ImportReport report;
};

// Each file is imported once per test run, into a folder that goes with the run.
const Imported& imported(const std::string& name) {
    // Both statics live until the program ends, so the folder and every imported file stay for all
    // tests of the run; each import lands in the folder under its source file's name.
    static TempFolder folder;
    static std::map<std::string, Imported> cache;
    auto found = cache.find(name);
    if (found == cache.end()) {
        const std::string path = folder.file(name);
        // The import runs only on the first request for a name; if it throws, nothing is cached
        // and a later request tries again.
        found = cache.emplace(name, Imported{path, importJetDatabase(jetFile(name), path)}).first;
    }
    return found->second;
}

// Sorted because directory_iterator gives no order, so the tests visit the files in the same order
// every run.
std::vector<std::string> everyTestFile() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(jetFolder()))
        if (entry.path().extension() == ".mdb") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class JetImport : public ::testing::Test {
  protected:
    // Opens the cached import of the file through workspace 0, importing it first if this run has
    // not yet done so.
    std::unique_ptr<Database> open(const std::string& name) {
        return engine_.Workspaces(0).OpenDatabase(imported(name).path);
    }
    Workspace& workspace() { return engine_.Workspaces(0); }

    // Reads every row through SQL, keeping the values in the order of the recordset's fields; the
    // brackets let table names such as Table, a reserved word, pass.
    static std::vector<std::vector<Value>> rowsOf(Database& database, const std::string& table) {
        auto recordset = database.OpenRecordset("SELECT * FROM [" + table + "]");
        std::vector<std::vector<Value>> rows;
        for (; !recordset->Eof(); recordset->MoveNext()) {
            std::vector<Value> row;
            for (const Field& field : recordset->Fields().items()) row.push_back(field.Value());
            rows.push_back(std::move(row));
        }
        return rows;
    }

    DBEngine engine_;
};

// Tables are looked up by name but fields by position, so the import must keep each table's column
// order as well as names, types, sizes and attributes.
TEST_F(JetImport, EveryFileBringsOverItsTablesFieldsAndDates) {
    for (const std::string& name : everyTestFile()) {
        SCOPED_TRACE(name);
        const JetDatabase& source = database(name);
        auto target = open(name);
        EXPECT_EQ(imported(name).report.tables.size(), source.tables.size());
        for (const JetTable& table : source.tables) {
            SCOPED_TRACE(table.name);
            TableDef& def = target->TableDefs().Item(table.name);
            EXPECT_EQ(def.Name(), table.name);
            // RecordCount must equal the reader's count of live rows.
            EXPECT_EQ(def.RecordCount(), static_cast<int64_t>(table.rows.size()));
            EXPECT_EQ(def.DateCreated(), table.created);
            EXPECT_EQ(def.LastUpdated(), table.updated);
            ASSERT_EQ(def.Fields().Count(), static_cast<int>(table.columns.size()));
            for (size_t c = 0; c < table.columns.size(); ++c) {
                const JetColumn& column = table.columns[c];
                const Field& field = def.Fields().Item(static_cast<int>(c));
                SCOPED_TRACE(column.name);
                EXPECT_EQ(field.Name(), column.name);
                EXPECT_EQ(field.Type(), column.type);
                EXPECT_EQ(field.Size(), column.size);
                EXPECT_EQ(field.Attributes(), column.attributes);
            }
        }
    }
}

// rowsOf and the reader's rows are compared as whole vectors of Value, so every cell of a row must
// match.
TEST_F(JetImport, EveryRowComesOverValueForValue) {
    for (const std::string& name : everyTestFile()) {
        SCOPED_TRACE(name);
        auto target = open(name);
        for (const JetTable& table : database(name).tables) {
            SCOPED_TRACE(table.name);
            auto rows = rowsOf(*target, table.name);
            ASSERT_EQ(rows.size(), table.rows.size());
            // Row order is not kept by either side, so each source row takes its match.
            for (const auto& expected : table.rows) {
                // Erasing the match means two equal source rows need two equal imported rows;
                // without it both could match the same one.
                auto match = std::find(rows.begin(), rows.end(), expected);
                ASSERT_NE(match, rows.end()) << "a source row has no equal in the import";
                rows.erase(match);
            }
        }
    }
}

// Each statement runs in a transaction rolled back right after, so no case changes the cached file
// for the cases and tests that follow.
TEST_F(JetImport, KeysIndexesAndRelationshipsAreEnforced) {
    struct Case {
        const char* file;
        const char* sql;
        int error;  // 0: the statement is accepted
    };
    const Case cases[] = {
        // Table1: primary key id; otherfk1 references Table2.id, otherfk2 Table3.id.
        {"indexTestV1997.mdb", "INSERT INTO Table1 SELECT * FROM Table1", 3022},
        {"indexTestV2000.mdb", "INSERT INTO Table1 SELECT * FROM Table1", 3022},
        // The foreign keys given: left out, they would take their default 0, which no record has.
        {"indexTestV2000.mdb", "INSERT INTO Table1 (id, otherfk1, otherfk2) VALUES (Null, 2, 13)",
         3058},
        {"indexTestV1997.mdb", "INSERT INTO Table1 (id, otherfk1) VALUES (9, 12345)", 3201},
        {"indexTestV2000.mdb", "INSERT INTO Table1 (id, otherfk2) VALUES (9, 12345)", 3201},
        {"indexTestV2000.mdb", "DELETE FROM Table3 WHERE id = 10", 3200},
        {"indexTestV2000.mdb", "INSERT INTO Table1 (id, otherfk1, otherfk2) VALUES (9, 2, 13)", 0},
        // Table2Table1 cascades deletes, Table3Table1 updates (tested below); each refuses the
        // other.
        {"indexTestV1997.mdb", "UPDATE Table2 SET id = id + 100", 3200},
        // A unique index over (data1, data2); a key with a Null in it is never a duplicate.
        {"testIndexPropertiesV2000.mdb",
         "INSERT INTO TableUnique2_temp (row, data1, data2) VALUES ('x', 'stuff', 13)", 3022},
        {"testIndexPropertiesV2000.mdb",
         "INSERT INTO TableUnique2_temp (row, data1, data2) VALUES ('x', 'more', Null)", 0},
        // Every field of users is required.
        {"fixedTextTestV2000.mdb", "INSERT INTO users (i_user_id, c_user_login) VALUES (77, 'x')",
         3162},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.sql);
        // Each case opens its own connection to the cached import.
        auto target = open(c.file);
        workspace().BeginTrans();
        if (c.error)
            expectEngineError(c.error, [&] { target->Execute(c.sql); });
        else
            target->Execute(c.sql);
        workspace().Rollback();
    }
}

// Values are compared as text from valueToText, so expected ids are written as "1", "2" and so on.
TEST_F(JetImport, RelationshipsKeepTheirCascades) {
    auto firstColumn = [](Database& database, const std::string& sql) {
        std::vector<std::string> values;
        for (auto rs = database.OpenRecordset(sql); !rs->Eof(); rs->MoveNext())
            values.push_back(valueToText(rs->Fields().Item(0).Value()));
        return values;
    };
    using Texts = std::vector<std::string>;
    for (const char* name : {"indexTestV1997.mdb", "indexTestV2000.mdb"}) {
        SCOPED_TRACE(name);
        // No note may name a relationship, so each came over without a complaint.
        for (const JetImportNote& note : imported(name).report.notes)
            for (const JetRelationship& relationship : database(name).relationships)
                EXPECT_NE(note.object, relationship.name) << note.reason;
        auto target = open(name);
        workspace().BeginTrans();
        // Table3Table1 cascades updates: Table1's records 1 and 2 refer to Table3's 11.
        target->Execute("UPDATE Table3 SET id = 111 WHERE id = 11");
        // ORDER BY fixes the order for the comparison.
        EXPECT_EQ(firstColumn(*target, "SELECT id FROM Table1 WHERE otherfk2 = 111 ORDER BY id"),
                  (Texts{"1", "2"}));
        // Table2Table1 cascades deletes: they go with Table2's record 1.
        target->Execute("DELETE FROM Table2 WHERE id = 1");
        // Only the Table2 record counts as affected, not the Table1 records the cascade removes.
        EXPECT_EQ(target->RecordsAffected(), 1);
        // The update above is still in effect in this transaction; records 1 and 2 are gone with
        // Table2's record 1, leaving 0 and 3.
        EXPECT_EQ(firstColumn(*target, "SELECT id FROM Table1 ORDER BY id"), (Texts{"0", "3"}));
        workspace().Rollback();
    }
}

TEST_F(JetImport, EveryIndexIsMadeUnderItsOwnName) {
    for (const std::string& name : everyTestFile()) {
        SCOPED_TRACE(name);
        const Imported& done = imported(name);
        auto target = open(name);
        for (const JetTable& table : database(name).tables) {
            for (const JetIndex& index : table.indexes) {
                // Primary and foreign indexes are skipped here; the key and relationship tests
                // cover them.
                if (index.primary || index.foreign) continue;
                SCOPED_TRACE(table.name + "." + index.name);
                // Found by its name: dropped, or refused because a relationship refers to it
                // (a missing index would be 3371).
                workspace().BeginTrans();
                // Either a successful drop or the one allowed refusal shows an index exists under
                // that name; any other engine error fails the expectation below.
                try {
                    target->Execute("DROP INDEX [" + index.name + "] ON [" + table.name + "]");
                } catch (const EngineError& error) {
                    EXPECT_EQ(error.number(), 3281) << error.description();
                }
                // Rolling back restores a dropped index for the indexes and tests that follow.
                workspace().Rollback();
            }
        }
        // Every source relationship must appear by name in the report's relationship list.
        for (const JetRelationship& relationship : database(name).relationships)
            EXPECT_NE(std::find(done.report.relationships.begin(), done.report.relationships.end(),
                                relationship.name),
                      done.report.relationships.end())
                << relationship.name;
    }
}

// Two of the stored queries are wrong as the files keep them, and the Jet engine refuses
// them too: an aggregate in WHERE, and an UPDATE setting a field of a table it does not name.
int bindError(const std::string& query) {
    // Maps the two queries above to the error number the engine raises when binding them, and
    // every other query to 0, which the caller treats as none.
    if (query == "CrosstabQuery") return 3096;
    if (query == "UpdateQuery") return 3070;
    return 0;
}

// Pass-through queries must have no parameters and refuse to execute; the two that do not bind
// must fail on Parameters() and be named in the notes; every other query gets each parameter set
// to the text "x" and runs inside a rolled-back transaction.
TEST_F(JetImport, SavedQueriesKeepTheirTextTypeAndDatesAndRun) {
    for (const char* name : {"queryTestV1997.mdb", "queryTest.mdb"}) {
        SCOPED_TRACE(name);
        auto target = open(name);
        const auto& queries = database(name).queries;
        ASSERT_EQ(target->QueryDefs().Count(), static_cast<int>(queries.size()));
        for (const JetQuery& query : queries) {
            SCOPED_TRACE(query.name);
            QueryDef& def = target->QueryDefs().Item(query.name);
            EXPECT_EQ(def.Name(), query.name);
            EXPECT_EQ(def.SQL(), query.sql);
            EXPECT_EQ(def.Type(), query.type);
            EXPECT_EQ(def.DateCreated(), query.created);
            EXPECT_EQ(def.LastUpdated(), query.updated);
            if (query.type == QueryType::PassThrough) {
                EXPECT_EQ(def.Parameters().Count(), 0);
                expectEngineError(3151, [&] { def.Execute(); });
                continue;
            }
            if (int error = bindError(query.name)) {
                expectEngineError(error, [&] { def.Parameters(); });
                const auto& notes = imported(name).report.notes;
                EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [&](const JetImportNote& n) {
                    return n.object == query.name;
                })) << "the report names the query that does not bind";
                continue;
            }
            for (Parameter& parameter : def.Parameters().items())
                parameter.SetValue(Value::text("x"));
            workspace().BeginTrans();
            if (def.ReturnsRecords())
                EXPECT_NO_THROW(def.OpenRecordset());
            else
                EXPECT_NO_THROW(def.Execute());
            workspace().Rollback();
        }
    }
}

// Shapes the test files do not have, written from a model built here: a counter that is
// not the key, a key with a descending column, a required field and a row the key refuses.
TEST(JetImportWriter, KeepsCountersDescendingKeysAndReportsRefusedRows) {
    // Builds a one-table model by hand and writes it into a new empty database.
    JetTable table;
    table.name = "Parts";
    auto column = [](const char* name, JetType type, int size) {
        JetColumn c;
        c.name = name;
        c.type = type;
        c.size = size;
        return c;
    };
    JetColumn id = column("id", JetType::Long, 4);
    id.autoIncrement = true;
    JetColumn code = column("code", JetType::Text, 8);
    code.required = true;
    JetColumn stamp = column("stamp", JetType::Binary, 4);
    table.columns = {id, code, stamp};
    // The key's only column is code, given as {"code", true}.
    table.indexes = {{"PrimaryKey", {{"code", true}}, true, true, false, true, false}};
    // "a" and "A" differ only in case, and the third row is the one the key refuses, so the key
    // compares text without regard to case.
    table.rows = {
        {Value::longValue(5), Value::text("a"), Value::binary({1, 0, 2}, JetType::Binary)},
        {Value::longValue(7), Value::text("b"), Value()},
        {Value::longValue(9), Value::text("A"), Value()}};
    JetDatabase source;
    source.tables = {table};

    TempFolder folder;
    DBEngine engine;
    Workspace& workspace = engine.Workspaces(0);
    auto target = workspace.CreateDatabase(folder.file("parts.mdb"));
    ImportReport report;
    writeJetDatabase(source, workspace, *target, report);

    ASSERT_EQ(report.tables.size(), 1u);
    // Only two of the three rows are written.
    EXPECT_EQ(report.tables[0].rows, 2);
    EXPECT_EQ(report.tables[0].indexes, 1);
    // Notes come in order: first one on the key index, then one on the refused row, whose reason
    // carries the engine's error number.
    ASSERT_EQ(report.notes.size(), 2u);
    EXPECT_EQ(report.notes[0].object, "Parts.PrimaryKey");
    EXPECT_EQ(report.notes[1].object, "Parts, row 3");
    EXPECT_NE(report.notes[1].reason.find("3022"), std::string::npos) << report.notes[1].reason;

    // The written ids are 5 and 7 and the refused row's 9 does not count, so the counter continues
    // at 8.
    target->Execute("INSERT INTO Parts (code) VALUES ('c')");
    auto added = target->OpenRecordset("SELECT id FROM Parts WHERE code = 'c'");
    EXPECT_EQ(added->Fields().Item(0).Value(), Value::longValue(8));
    // A binary value with a zero byte in the middle comes back whole.
    auto stamped = target->OpenRecordset("SELECT stamp FROM Parts WHERE id = 5");
    EXPECT_EQ(stamped->Fields().Item(0).Value(), Value::binary({1, 0, 2}, JetType::Binary));
    // "B" is refused as a duplicate of the stored "b".
    expectEngineError(3022, [&] { target->Execute("INSERT INTO Parts (code) VALUES ('B')"); });
    // code is required, so a row giving only id is refused.
    expectEngineError(3058, [&] { target->Execute("INSERT INTO Parts (id) VALUES (20)"); });
}

// A linked table's back-end, a Jet path from another machine, is looked for beside the new file.
TEST(JetImportWriter, AttachesLinkedTablesWhoseBackEndIsADatabaseOfOurs) {
    // The back end is made in the same folder as the front file, under the file name the first
    // link's path ends in.
    TempFolder folder;
    DBEngine engine;
    Workspace& workspace = engine.Workspaces(0);
    workspace.CreateDatabase(folder.file("back.mdb"))
        ->Execute("CREATE TABLE tblOrders (id LONG, amount CURRENCY)");
    JetDatabase source;
    // Only the file name of each link's path is used; gone.mdb does not exist beside the new file.
    source.links = {{"Orders", "C:\\data\\back.mdb", "tblOrders"},
                    {"Lost", "C:\\data\\gone.mdb", "t"}};
    auto target = workspace.CreateDatabase(folder.file("front.mdb"));
    ImportReport report;
    writeJetDatabase(source, workspace, *target, report);

    EXPECT_EQ(report.attached, std::vector<std::string>{"Orders"});
    // The connect string names the back end by file name only, not by the path the link gave.
    EXPECT_EQ(target->TableDefs().Item("Orders").Connect(), ";DATABASE=back.mdb");
    // The linked table's two fields are read from the back end.
    EXPECT_EQ(target->TableDefs().Item("Orders").Fields().Count(), 2);
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_EQ(report.notes[0].object, "Lost");
    // The link whose back end is absent is reported in the notes instead of attached.
    EXPECT_NE(report.notes[0].reason.find("3024"), std::string::npos) << report.notes[0].reason;
}

// The cases are a target that already exists, a source of 5000 'x' bytes, a missing source and a
// target in a missing folder; each must fail with its own number.
TEST(JetImportFailure, LeavesNothingBehindAndNeverReplacesAFile) {
    TempFolder folder;
    const std::string existing = folder.file("existing.mdb");
    std::ofstream(existing) << "the user's own file";
    const std::string notJet = folder.file("notes.mdb");
    std::ofstream(notJet) << std::string(5000, 'x');
    const std::string source = jetFile("delTestV1997.mdb");
    struct Case {
        std::string source, target;
        int error;
    };
    const Case cases[] = {
        {source, existing, 3204},
        {notJet, folder.file("a.mdb"), 3343},
        {folder.file("missing.mdb"), folder.file("b.mdb"), 3024},
        {source, folder.file("no-folder/c.mdb"), 3044},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        expectEngineError(c.error, [&] { importJetDatabase(c.source, c.target); });
        std::vector<std::string> left;
        // The parent of existing is the temporary folder itself, so this lists everything a failed
        // import could have left.
        for (const auto& entry : fs::directory_iterator(fs::path(existing).parent_path()))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        // Only the two files made here may remain after each case.
        EXPECT_EQ(left, (std::vector<std::string>{"existing.mdb", "notes.mdb"}));
    }
    // The existing file is read back whole to show its contents were never replaced.
    std::ifstream in(existing);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's own file");
}

}  // namespace
}  // namespace tavrix::engine::jet::test
