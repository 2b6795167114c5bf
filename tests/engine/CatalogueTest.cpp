// QueryDefs and TableDefs: the catalogue kept inside the file.

#include <thread>

#include "EngineTestSupport.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::testing {
namespace {

std::vector<std::string> queryNames(Database& database) {
    std::vector<std::string> names;
    for (int i = 0; i < database.QueryDefs().Count(); ++i)
        names.push_back(database.QueryDefs().Item(i).Name());
    return names;
}

TEST_F(EngineTest, SavesQueryDefsAtOnceAndListsThemInNameOrder) {
    db->Execute("CREATE TABLE Orders (id LONG, customer TEXT(50))");
    db->CreateQueryDef("b orders", "SELECT * FROM Orders");
    db->CreateQueryDef("A orders", "DELETE FROM Orders");
    db->CreateQueryDef("c", "UPDATE Orders SET customer = 'x'");
    EXPECT_EQ(queryNames(*db), (std::vector<std::string>{"A orders", "b orders", "c"}));

    auto other = reopen();
    EXPECT_EQ(queryNames(*other), (std::vector<std::string>{"A orders", "b orders", "c"}));
    QueryDef& select = other->QueryDefs().Item("B ORDERS");
    EXPECT_EQ(select.Name(), "b orders");
    EXPECT_EQ(select.SQL(), "SELECT * FROM Orders");
    EXPECT_EQ(select.Type(), QueryType::Select);
    EXPECT_TRUE(select.ReturnsRecords());
    EXPECT_TRUE(select.Updatable());
    EXPECT_EQ(select.DateCreated(), select.LastUpdated());
    EXPECT_GT(select.DateCreated().days, 40000);  // a date of this century
    EXPECT_EQ(other->QueryDefs().Item("A orders").Type(), QueryType::Delete);
    EXPECT_FALSE(other->QueryDefs().Item("A orders").ReturnsRecords());
    EXPECT_EQ(other->QueryDefs().Item("c").Type(), QueryType::Update);
}

TEST_F(EngineTest, RefusesTakenNamesAndSqlThatDoesNotParse) {
    db->Execute("CREATE TABLE Orders (id LONG)");
    db->CreateQueryDef("Totals", "SELECT * FROM Orders");
    EXPECT_EQ(expectEngineError(3012, [&] { db->CreateQueryDef("TOTALS", "SELECT 1 FROM Orders"); })
                  .source(),
              kSourceDatabase);
    expectEngineError(3012, [&] { db->CreateQueryDef("orders", "SELECT * FROM Orders"); });
    expectEngineError(3125, [&] { db->CreateQueryDef("a[b]", "SELECT * FROM Orders"); });
    EngineError parse =
        expectEngineError(3129, [&] { db->CreateQueryDef("bad", "SELEKT * FROM Orders"); });
    EXPECT_GE(parse.position(), 0);
    EXPECT_EQ(queryNames(*db), (std::vector<std::string>{"Totals"}));
}

TEST_F(EngineTest, DeletesQueryDefsFromTheFile) {
    db->Execute("CREATE TABLE t (id LONG)");
    db->CreateQueryDef("q1", "SELECT * FROM t");
    db->CreateQueryDef("q2", "SELECT * FROM t");
    EXPECT_EQ(db->QueryDefs().Count(), 2);
    db->QueryDefs().Delete("Q1");
    EXPECT_EQ(queryNames(*db), (std::vector<std::string>{"q2"}));
    EXPECT_EQ(queryNames(*reopen()), (std::vector<std::string>{"q2"}));
    expectEngineError(3265, [&] { db->QueryDefs().Delete("q1"); });
    expectEngineError(3265, [&] { db->QueryDefs().Item("q1"); });
    expectEngineError(3265, [&] { db->QueryDefs().Item(5); });
}

TEST_F(EngineTest, SettingSqlReparsesSavesAndMovesLastUpdated) {
    db->Execute("CREATE TABLE t (id LONG)");
    db->CreateQueryDef("q", "SELECT * FROM t");
    QueryDef& query = db->QueryDefs().Item("q");
    Date created = query.DateCreated();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    query.SetSQL("DELETE FROM t");
    EXPECT_EQ(query.Type(), QueryType::Delete);
    EXPECT_GT(query.LastUpdated().days, created.days);
    EXPECT_EQ(query.DateCreated(), created);

    expectEngineError(3129, [&] { query.SetSQL("nonsense"); });
    EXPECT_EQ(query.SQL(), "DELETE FROM t");

    auto reopened = reopen();
    QueryDef& stored = reopened->QueryDefs().Item("q");
    EXPECT_EQ(stored.SQL(), "DELETE FROM t");
    EXPECT_EQ(stored.Type(), QueryType::Delete);
    EXPECT_EQ(stored.LastUpdated(), query.LastUpdated());
}

TEST_F(EngineTest, TemporaryQueryDefsAreNotSaved) {
    db->Execute("CREATE TABLE t (id LONG)");
    auto temporary = db->CreateQueryDef("", "SELECT * FROM t");
    EXPECT_EQ(temporary->Name(), "");
    EXPECT_EQ(db->QueryDefs().Count(), 0);
    temporary->SetSQL("DELETE FROM t");
    EXPECT_EQ(db->QueryDefs().Count(), 0);
}

TEST_F(EngineTest, DescribesTablesWithTheirJetFields) {
    db->Execute(
        "CREATE TABLE People (id COUNTER, name TEXT(40), born DATETIME, paid CURRENCY, active BIT, "
        "notes MEMO, score SINGLE, rank SHORT)");
    db->Execute("INSERT INTO People (name) VALUES ('Ann')");
    db->Execute("INSERT INTO People (name) VALUES ('Bob')");

    TableDef& people = db->TableDefs().Item("people");
    EXPECT_EQ(people.Name(), "People");
    EXPECT_EQ(people.Attributes(), 0);
    EXPECT_EQ(people.RecordCount(), 2);
    EXPECT_LE(people.DateCreated().days, people.LastUpdated().days);

    struct Expected {
        const char* name;
        JetType type;
        int32_t size;
        int32_t attributes;
    };
    const Expected fields[] = {
        {"id", JetType::Long, 4, kFieldFixed | kFieldAutoIncrement},
        {"name", JetType::Text, 40, kFieldVariable},
        {"born", JetType::Date, 8, kFieldFixed},
        {"paid", JetType::Currency, 8, kFieldFixed},
        {"active", JetType::Boolean, 1, kFieldFixed},
        {"notes", JetType::Memo, 0, kFieldVariable},
        {"score", JetType::Single, 4, kFieldFixed},
        {"rank", JetType::Integer, 2, kFieldFixed},
    };
    ASSERT_EQ(people.Fields().Count(), 8);
    for (int i = 0; i < 8; ++i) {
        Field& field = people.Fields().Item(i);
        EXPECT_EQ(field.Name(), fields[i].name);
        EXPECT_EQ(field.Type(), fields[i].type) << fields[i].name;
        EXPECT_EQ(field.Size(), fields[i].size) << fields[i].name;
        EXPECT_EQ(field.Attributes() & ~kFieldUpdatable, fields[i].attributes) << fields[i].name;
    }
    EXPECT_EQ(people.Fields().Item("NAME").Size(), 40);
}

TEST_F(EngineTest, ListsTablesInNameOrderWithTheCatalogueAsSystemObjects) {
    db->Execute("CREATE TABLE zeta (id LONG)");
    db->Execute("CREATE TABLE Alpha (id LONG)");
    std::vector<std::string> user;
    int system = 0;
    TableDefCollection& tables = db->TableDefs();
    for (int i = 0; i < tables.Count(); ++i) {
        TableDef& table = tables.Item(i);
        if (table.Attributes() == kTableSystemObject) {
            ++system;
            EXPECT_GT(table.Fields().Count(), 0) << table.Name();
        } else {
            user.push_back(table.Name());
        }
        if (i > 0) {
            EXPECT_LT(compareIgnoreCase(tables.Item(i - 1).Name(), table.Name()), 0);
        }
    }
    EXPECT_EQ(user, (std::vector<std::string>{"Alpha", "zeta"}));
    EXPECT_EQ(system, 3);

    db->Execute("DROP TABLE zeta");
    tables.Refresh();
    expectEngineError(3265, [&] { tables.Item("zeta"); });
    expectEngineError(3012, [&] { db->CreateQueryDef("ALPHA", "SELECT * FROM Alpha"); });
}

TEST_F(EngineTest, MovesATablesLastUpdatedWhenItsDataChanges) {
    db->Execute("CREATE TABLE t (id LONG)");
    Date before = db->TableDefs().Item("t").LastUpdated();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    db->Execute("INSERT INTO t VALUES (1)");
    db->TableDefs().Refresh();
    EXPECT_GT(db->TableDefs().Item("t").LastUpdated().days, before.days);
}

TEST_F(EngineTest, SelectIntoRecordsTheNewTable) {
    db->Execute("CREATE TABLE src (id LONG, name TEXT(20))");
    db->Execute("INSERT INTO src VALUES (1, 'a')");
    db->Execute("SELECT id, name INTO copy FROM src");
    EXPECT_EQ(db->RecordsAffected(), 1);
    TableDef& copy = db->TableDefs().Item("copy");
    EXPECT_EQ(copy.RecordCount(), 1);
    EXPECT_EQ(copy.Fields().Item("name").Type(), JetType::Text);
    EXPECT_EQ(copy.Fields().Item("name").Size(), 20);
}

}  // namespace
}  // namespace tavrix::engine::testing
