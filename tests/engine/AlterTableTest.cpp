// ALTER TABLE keeps the table's definition in the catalogue right: its fields in order with
// their types, sizes and attributes, its creation date kept and its LastUpdated moved.
#include <chrono>
#include <thread>

#include "EngineTestSupport.h"

namespace tavrix::engine::testing {
namespace {

std::vector<std::string> fieldNames(TableDef& table) {
    std::vector<std::string> names;
    for (int i = 0; i < table.Fields().Count(); ++i) names.push_back(table.Fields().Item(i).Name());
    return names;
}

TEST_F(EngineTest, AlterTableKeepsTheTableDefRight) {
    db->Execute("CREATE TABLE t (id LONG, old TEXT(10), keep MEMO)");
    db->Execute("INSERT INTO t (id) VALUES (1)");
    Date created = db->TableDefs().Item("t").DateCreated();
    Date updated = db->TableDefs().Item("t").LastUpdated();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    db->Execute("ALTER TABLE t ADD COLUMN code TEXT(8) NOT NULL");
    db->Execute("ALTER TABLE t ADD num COUNTER CONSTRAINT byNum UNIQUE");
    db->Execute("ALTER TABLE t DROP COLUMN old");
    db->TableDefs().Refresh();
    TableDef& t = db->TableDefs().Item("t");
    EXPECT_EQ(fieldNames(t), (std::vector<std::string>{"id", "keep", "code", "num"}));
    Field& code = t.Fields().Item("code");
    EXPECT_EQ(code.Type(), JetType::Text);
    EXPECT_EQ(code.Size(), 8);
    EXPECT_EQ(code.Attributes() & ~kFieldUpdatable, kFieldVariable);
    Field& num = t.Fields().Item("num");
    EXPECT_EQ(num.Type(), JetType::Long);
    EXPECT_EQ(num.Attributes() & ~kFieldUpdatable, kFieldFixed | kFieldAutoIncrement);
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.DateCreated(), created);
    EXPECT_GT(t.LastUpdated().days, updated.days);
    EXPECT_EQ(rows(*db, "SELECT id, num FROM t"),
              (std::vector<std::vector<std::string>>{{"1", "1"}}));
}

TEST_F(EngineTest, DroppingACounterKeyKeepsTheTableDef) {
    // The key is built into the stored table, so dropping it makes the table again.
    db->Execute("CREATE TABLE t (id COUNTER CONSTRAINT pk PRIMARY KEY, note TEXT(10))");
    db->Execute("INSERT INTO t (note) VALUES ('a')");
    Date created = db->TableDefs().Item("t").DateCreated();
    db->Execute("ALTER TABLE t DROP CONSTRAINT pk");
    db->TableDefs().Refresh();
    TableDef& t = db->TableDefs().Item("t");
    EXPECT_EQ(fieldNames(t), (std::vector<std::string>{"id", "note"}));
    EXPECT_EQ(t.Fields().Item("id").Attributes() & ~kFieldUpdatable,
              kFieldFixed | kFieldAutoIncrement);
    EXPECT_EQ(t.Fields().Item("note").Size(), 10);
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.DateCreated(), created);
}

TEST_F(EngineTest, AFailedAlterTableChangesNothing) {
    db->Execute("CREATE TABLE t (id LONG, code TEXT(5))");
    db->Execute("CREATE INDEX byCode ON t (code)");
    expectEngineError(3280, [&] { db->Execute("ALTER TABLE t DROP COLUMN code"); });
    db->TableDefs().Refresh();
    EXPECT_EQ(fieldNames(db->TableDefs().Item("t")), (std::vector<std::string>{"id", "code"}));
}

}  // namespace
}  // namespace tavrix::engine::testing
