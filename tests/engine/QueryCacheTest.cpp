// Compiles and prepared statements are reused between runs; these tests change the catalogue
// and the schema every way it can change under a Database object and check that nothing
// compiled against the old state is used afterwards.

#include <sys/wait.h>
#include <unistd.h>

#include "EngineTestSupport.h"

namespace tavrix::engine::testing {
namespace {

// Where a change is made, as seen from `db`.
enum class Changer { ThisDatabase, OtherDatabaseObject, OtherEngine, OtherProcess };

// Tests loop over this array, so each check runs once for every place a change can come from.
const Changer kEveryChanger[] = {Changer::ThisDatabase, Changer::OtherDatabaseObject,
                                 Changer::OtherEngine, Changer::OtherProcess};

// Gives the label SCOPED_TRACE adds to failures, so a failing iteration shows which changer was in
// use.
const char* changerName(Changer changer) {
    switch (changer) {
        case Changer::ThisDatabase:
            return "this Database";
        case Changer::OtherDatabaseObject:
            return "another Database object";
        case Changer::OtherEngine:
            return "another DBEngine";
        case Changer::OtherProcess:
            return "another process";
    }
    // Reached only by a value outside the four enumerators; it keeps every path returning a
    // string.
    return "";
}

class QueryCacheTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        db->Execute("CREATE TABLE t (a LONG, b LONG)");
        db->Execute("INSERT INTO t VALUES (1, 10)");
        db->Execute("INSERT INTO t VALUES (2, 20)");
    }

    // Runs `change` against the file from the place `changer` names; every case except
    // ThisDatabase works through a Database other than `db`, so `db` learns of the change only
    // from the file.
    void changeFrom(Changer changer, const std::function<void(Database&)>& change) {
        switch (changer) {
            case Changer::ThisDatabase:
                change(*db);
                return;
            case Changer::OtherDatabaseObject:
                change(*reopen());
                return;
            case Changer::OtherEngine: {
                // The engine and its database are destroyed when this block ends, before `db` is
                // used again.
                DBEngine other;
                change(*other.Workspaces(0).OpenDatabase(path()));
                return;
            }
            case Changer::OtherProcess: {
                // The child makes the change in its own process; any exception becomes exit status
                // 1.
                pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    int status = 0;
                    try {
                        DBEngine other;
                        change(*other.Workspaces(0).OpenDatabase(path()));
                    } catch (...) {
                        status = 1;
                    }
                    ::_exit(status);
                }
                int status = 0;
                // The parent waits for the child and requires a normal exit with status 0, so a
                // failed change in the child fails the test; an ASSERT here returns only from
                // changeFrom.
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                return;
            }
        }
    }

    static std::vector<std::string> fieldNames(Recordset& recordset) {
        std::vector<std::string> names;
        for (const Field& field : recordset.Fields().items()) names.push_back(field.Name());
        return names;
    }
    static std::vector<std::string> parameterNames(QueryDef& query) {
        std::vector<std::string> names;
        for (const Parameter& parameter : query.Parameters().items())
            names.push_back(parameter.Name());
        return names;
    }
};

TEST_F(QueryCacheTest, AQueryOnAChangedSavedQueryInheritsItsNewParameters) {
    for (Changer changer : kEveryChanger) {
        SCOPED_TRACE(changerName(changer));
        // Queries from earlier iterations stay in the file, so each changer gets its own names
        // such as inner0 and outer0.
        std::string suffix = std::to_string(static_cast<int>(changer));
        std::string inner = "inner" + suffix;
        db->CreateQueryDef(inner, "SELECT a FROM t WHERE a >= [low]");
        db->CreateQueryDef("outer" + suffix, "SELECT * FROM " + inner);
        // The outer query has no parameters of its own and takes [low] from the saved query it
        // reads.
        EXPECT_EQ(parameterNames(db->QueryDefs().Item("outer" + suffix)),
                  std::vector<std::string>{"low"});

        changeFrom(changer, [&](Database& database) {
            database.QueryDefs().Item(inner).SetSQL("SELECT a, b FROM t WHERE b <= [high]");
        });

        // Refresh makes `db` reread the saved queries, including a change made from another
        // object, engine or process.
        db->QueryDefs().Refresh();
        QueryDef& outer = db->QueryDefs().Item("outer" + suffix);
        EXPECT_EQ(parameterNames(outer), std::vector<std::string>{"high"});
        // With high = 15 the inner query keeps b <= 15, so only the row (1, 10) is returned.
        outer.Parameters().Item("high").SetValue(Value::longValue(15));
        EXPECT_EQ(readAll(*outer.OpenRecordset()),
                  (std::vector<std::vector<std::string>>{{"1", "10"}}));
    }
}

TEST_F(QueryCacheTest, ATableDroppedAndMadeAgainIsReadWithItsNewColumns) {
    for (Changer changer : kEveryChanger) {
        SCOPED_TRACE(changerName(changer));
        EXPECT_EQ(fieldNames(*db->OpenRecordset("SELECT * FROM t")),
                  (std::vector<std::string>{"a", "b"}));

        // Same table name, other columns: a compile kept for the old t would give a and b here.
        changeFrom(changer, [](Database& database) {
            database.Execute("DROP TABLE t");
            database.Execute("CREATE TABLE t (x TEXT(10), y LONG, z LONG)");
            database.Execute("INSERT INTO t VALUES ('new', 2, 3)");
        });

        EXPECT_EQ(fieldNames(*db->OpenRecordset("SELECT * FROM t")),
                  (std::vector<std::string>{"x", "y", "z"}));
        EXPECT_EQ(rows(*db, "SELECT * FROM t"),
                  (std::vector<std::vector<std::string>>{{"new", "2", "3"}}));

        // Brings t back to its starting shape and row, so the next changer begins from the same
        // state.
        changeFrom(changer, [](Database& database) {
            database.Execute("DROP TABLE t");
            database.Execute("CREATE TABLE t (a LONG, b LONG)");
            database.Execute("INSERT INTO t VALUES (1, 10)");
        });
        EXPECT_EQ(rows(*db, "SELECT * FROM t"),
                  (std::vector<std::vector<std::string>>{{"1", "10"}}));
    }
}

// The drop, the new table and the new saved query all happen inside one transaction and must all
// be undone by the rollback.
TEST_F(QueryCacheTest, ARollbackTakesBackWhatWasCompiledInTheTransaction) {
    workspace().BeginTrans();
    db->Execute("DROP TABLE t");
    db->Execute("CREATE TABLE t (x LONG)");
    db->CreateQueryDef("q", "SELECT x FROM t WHERE x = [wanted]");
    EXPECT_EQ(fieldNames(*db->OpenRecordset("SELECT * FROM t")), std::vector<std::string>{"x"});
    EXPECT_EQ(db->QueryDefs().Item("q").Parameters().Count(), 1);
    workspace().Rollback();

    EXPECT_EQ(fieldNames(*db->OpenRecordset("SELECT * FROM t")),
              (std::vector<std::string>{"a", "b"}));
    // The query q created in the transaction no longer exists, so selecting from it fails.
    expectEngineError(3078, [&] { db->OpenRecordset("SELECT * FROM q"); });

    // The same names again after the rollback, with other shapes: the schema version is
    // back where it was before the transaction, so it alone could not tell them apart.
    db->Execute("CREATE TABLE u (y TEXT(5))");
    EXPECT_EQ(fieldNames(*db->OpenRecordset("SELECT * FROM u")), std::vector<std::string>{"y"});
}

// INSERT ... VALUES rows that differ only in their literals share one compile (the shape).
TEST_F(QueryCacheTest, ARowOfACompiledShapeIsCompiledAgainForAChangedTable) {
    for (Changer changer : kEveryChanger) {
        SCOPED_TRACE(changerName(changer));
        // This compiles the INSERT shape while a is still LONG.
        db->Execute("INSERT INTO t (a, b) VALUES (3, 30)");

        changeFrom(changer, [](Database& database) {
            database.Execute("DROP TABLE t");
            database.Execute("CREATE TABLE t (a TEXT(2), b LONG)");
        });

        db->Execute("INSERT INTO t (a, b) VALUES (4, 40)");
        // After t is made again with a as TEXT(2), the shape must be compiled again: 123 has three
        // characters and is refused, while 4 above fits.
        expectEngineError(3163, [&] { db->Execute("INSERT INTO t (a, b) VALUES (123, 50)"); });
        // Only the row inserted after the change remains, because dropping t removed the earlier
        // ones.
        EXPECT_EQ(rows(*db, "SELECT a, b FROM t"),
                  (std::vector<std::vector<std::string>>{{"4", "40"}}));

        // Puts a back as LONG so the next iteration's first insert matches the starting shape.
        changeFrom(changer, [](Database& database) {
            database.Execute("DROP TABLE t");
            database.Execute("CREATE TABLE t (a LONG, b LONG)");
        });
    }
}

// Inside a write transaction the compiled shapes are trusted without a look at the file; the
// transaction's own changes and its rollback must still reach them.
TEST_F(QueryCacheTest, AShapeCompiledInAWriteTransactionFollowsItsChangesAndItsRollback) {
    workspace().BeginTrans();
    db->Execute("INSERT INTO t (a, b) VALUES (3, 30)");
    db->Execute("DROP TABLE t");
    db->Execute("CREATE TABLE t (a TEXT(2), b LONG)");
    // Inside the transaction the TEXT(2) column refuses 123 but takes 12.
    expectEngineError(3163, [&] { db->Execute("INSERT INTO t (a, b) VALUES (123, 40)"); });
    db->Execute("INSERT INTO t (a, b) VALUES (12, 40)");
    workspace().Rollback();

    // After the rollback a is LONG again, so 123 is taken; the row (3, 30) inserted in the
    // transaction is gone too, leaving 1, 2 and 123.
    db->Execute("INSERT INTO t (a, b) VALUES (123, 50)");
    EXPECT_EQ(rows(*db, "SELECT a, b FROM t ORDER BY a"),
              (std::vector<std::vector<std::string>>{{"1", "10"}, {"2", "20"}, {"123", "50"}}));
}

// An index made or dropped in a write transaction keeps what the catalogue answered about the
// tables, but no compile that leant on the table's unique keys.
TEST_F(QueryCacheTest, AnIndexMadeOrDroppedInAWriteTransactionReachesTheCompilesOnItsTable) {
    db->Execute("CREATE TABLE u (a LONG, note TEXT(5))");
    const std::string throughJoin = "UPDATE u INNER JOIN t ON u.a = t.a SET u.note = 'x'";
    workspace().BeginTrans();
    // The join update is refused with 3073 until t has a unique index on a, allowed while the
    // index exists and refused again once it is dropped, all in one transaction.
    expectEngineError(3073, [&] { db->Execute(throughJoin); });
    db->Execute("CREATE UNIQUE INDEX k ON t (a)");
    db->Execute(throughJoin);
    db->Execute("DROP INDEX k ON t");
    expectEngineError(3073, [&] { db->Execute(throughJoin); });
    workspace().CommitTrans();
}

TEST_F(QueryCacheTest, RecordsetsOnTheSameSqlReadIndependently) {
    const std::string sql = "SELECT a FROM t ORDER BY a";
    auto first = db->OpenRecordset(sql);
    auto second = db->OpenRecordset(sql);  // the first still holds its statement
    // Only the second moves, so it reads 2 while the first still reads 1.
    second->MoveNext();
    EXPECT_EQ(valueToText(first->Fields().Item(0).Value()), "1");
    EXPECT_EQ(valueToText(second->Fields().Item(0).Value()), "2");
    first->MoveNext();
    second->MoveNext();
    // The second has passed its last row while the first now stands on 2.
    EXPECT_TRUE(second->Eof());
    EXPECT_EQ(valueToText(first->Fields().Item(0).Value()), "2");

    // Ended half-way, closed, or read to the end: the next run starts from the top.
    first.reset();
    second->Close();
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(rows(*db, sql), (std::vector<std::vector<std::string>>{{"1"}, {"2"}}));
}

TEST_F(QueryCacheTest, ReusedActionStatementsBindEachRunsOwnValues) {
    db->Execute("CREATE TABLE k (id LONG CONSTRAINT pk PRIMARY KEY)");
    auto insert = db->CreateQueryDef("", "PARAMETERS v Long; INSERT INTO k VALUES (v)");
    for (int value : {1, 2}) {
        insert->Parameters().Item("v").SetValue(Value::longValue(value));
        insert->Execute();
    }
    // A failing run leaves the statement reusable.
    expectEngineError(3022, [&] { insert->Execute(); });
    insert->Parameters().Item("v").SetValue(Value::longValue(3));
    insert->Execute();
    EXPECT_EQ(rows(*db, "SELECT id FROM k ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"1"}, {"2"}, {"3"}}));
}

}  // namespace
}  // namespace tavrix::engine::testing
