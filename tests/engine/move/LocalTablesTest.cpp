// Tables made by Jet DDL read back with their keys, indexes and relationships, as a move to a
// server needs them.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/files/DatabaseFile.h"
#include "engine/move/LocalTables.h"
#include "engine/storage/Connection.h"
#include "engine/systables/SystemCatalogue.h"

namespace tavrix::engine::testing {
namespace {

using move::MovedIndex;
using move::MovedReference;

// Each helper opens the source database file again for one call, so a read sees the tables that
// db->Execute has already made.
class LocalTablesTest : public EngineTest {
  protected:
    move::MovedTable read(const std::string& table) {
        OpenedFile file = openDatabaseFile(path(), kSourceDatabase);
        SystemCatalogue catalogue(*file.connection);
        return move::readLocalTable(*file.connection, catalogue, table);
    }
    std::vector<std::string> children(const std::string& table) {
        OpenedFile file = openDatabaseFile(path(), kSourceDatabase);
        return move::tablesReferringTo(*file.connection, table);
    }
};

TEST_F(LocalTablesTest, ReadsKeysIndexesAndRelationshipsBack) {
    db->Execute(
        "CREATE TABLE [Order_s] (OrderID LONG, Region TEXT(4), Who TEXT(20), "
        "CONSTRAINT pk PRIMARY KEY (OrderID, Region))");
    db->Execute(
        "CREATE TABLE [Line \"s\"] (ID COUNTER CONSTRAINT PrimaryKey PRIMARY KEY, "
        "[Order] LONG NOT NULL, Region TEXT(4), Item TEXT(40), Extra COUNTER, "
        "CONSTRAINT LinesOfOrder FOREIGN KEY ([Order], Region) REFERENCES [Order_s] "
        "(OrderID, Region) ON UPDATE CASCADE)");
    db->Execute("CREATE UNIQUE INDEX ItemOnce ON [Line \"s\"] (Item)");
    db->Execute("CREATE INDEX ByOrder ON [Line \"s\"] (Region DESC, [Order])");
    db->Execute("CREATE TABLE Notes (Line LONG REFERENCES [Line \"s\"] (ID) ON DELETE CASCADE)");

    // The lower-case lookup finds Order_s, and the shape returns the name as it was created.
    const move::MovedTable orders = read("order_s");
    EXPECT_EQ(orders.shape.name, "Order_s");
    // MovedIndex is name, columns, unique, primary key; pk is both unique and the primary key.
    EXPECT_EQ(orders.indexes, (std::vector<MovedIndex>{{"pk", {"OrderID", "Region"}, true, true}}));
    EXPECT_TRUE(orders.references.empty());

    const move::MovedTable lines = read("Line \"s\"");
    // The primary key comes first and the other indexes follow by name, not in creation order.
    // ByOrder lists its columns without the DESC.
    EXPECT_EQ(lines.indexes,
              (std::vector<MovedIndex>{{"PrimaryKey", {"ID"}, true, true},
                                       {"ByOrder", {"Region", "Order"}, false, false},
                                       {"ItemOnce", {"Item"}, true, false}}));
    // MovedReference ends with cascadeUpdates then cascadeDeletes: ON UPDATE CASCADE gives true,
    // false.
    EXPECT_EQ(
        lines.references,
        (std::vector<MovedReference>{
            {"LinesOfOrder", {"Order", "Region"}, "Order_s", {"OrderID", "Region"}, true, false}}));
    ASSERT_EQ(lines.shape.columns.size(), 5u);
    // columns[1] is [Order], declared NOT NULL.
    EXPECT_TRUE(lines.shape.columns[1].required);

    const move::MovedTable notes = read("Notes");
    ASSERT_EQ(notes.references.size(), 1u);
    EXPECT_EQ(notes.references[0].referencedTable, "Line \"s\"");
    EXPECT_EQ(notes.references[0].fields, std::vector<std::string>{"Line"});
    EXPECT_TRUE(notes.references[0].cascadeDeletes);
    EXPECT_FALSE(notes.references[0].cascadeUpdates);

    // Lists the tables whose foreign keys point at the given table.
    EXPECT_EQ(children("Order_s"), std::vector<std::string>{"Line \"s\""});
    EXPECT_EQ(children("Line \"s\""), std::vector<std::string>{"Notes"});
    EXPECT_TRUE(children("Notes").empty());
    // An unknown table is refused with 3011.
    expectEngineError(3011, [&] { read("Missing"); });
}

}  // namespace
}  // namespace tavrix::engine::testing
