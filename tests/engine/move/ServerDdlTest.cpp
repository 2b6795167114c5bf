// The server statements a moved table is made with, and its rows in COPY's text form.
#include <gtest/gtest.h>

#include "engine/base/EngineError.h"
#include "engine/move/CopyText.h"
#include "engine/move/ServerDdl.h"

namespace tavrix::engine::move {
namespace {

// Size and attributes are 0 unless given.
sql::ColumnDef column(std::string name, JetType type, int32_t size = 0, bool required = false,
                      int32_t attributes = 0) {
    sql::ColumnDef c;
    c.name = std::move(name);
    c.type = type;
    c.size = size;
    c.required = required;
    c.attributes = attributes;
    return c;
}

MovedTable orders() {
    MovedTable table;
    table.shape.name = "Order Lines";
    table.shape.columns = {
        column("ID", JetType::Long, 4, true, kFieldAutoIncrement),
        column("Item \"x\"", JetType::Text, 40, true),
        column("Price", JetType::Currency),
        column("Shipped", JetType::Date),
        column("Paid", JetType::Boolean),
        column("Qty", JetType::Byte),
        column("Notes", JetType::Memo),
        column("Scan", JetType::LongBinary),
        column("Weight", JetType::Single),
        column("Order", JetType::Long, 4, true),
    };
    table.indexes = {{"PrimaryKey", {"ID"}, true, true},
                     {"ItemOnce", {"Item \"x\""}, true, false},
                     {"ByShipped", {"Shipped", "Paid"}, false, false}};
    table.references = {{"LinesOfOrder", {"Order"}, "Orders", {"OrderID"}, false, true}};
    return table;
}

TEST(ServerDdlTest, MakesTheTableWithTypesThatReadBackAsItsOwn) {
    // Types map as Long with auto-increment to serial, Text(40) to varchar(40), Currency to
    // numeric(19,4), Byte to smallint and Single to real. Names are double-quoted, with an inner
    // quote doubled. The primary key goes into CREATE TABLE and so is absent from createIndexSql.
    EXPECT_EQ(createTableSql(orders()),
              "CREATE TABLE \"Order Lines\" (\"ID\" serial NOT NULL, \"Item \"\"x\"\"\" "
              "varchar(40) NOT NULL, \"Price\" numeric(19,4), \"Shipped\" timestamp, \"Paid\" "
              "boolean, \"Qty\" smallint, \"Notes\" text, \"Scan\" bytea, \"Weight\" real, "
              "\"Order\" integer NOT NULL, PRIMARY KEY (\"ID\"))");
    // Each index name is prefixed by the table name and an underscore.
    EXPECT_EQ(createIndexSql(orders()),
              (std::vector<std::string>{
                  "CREATE UNIQUE INDEX \"Order Lines_ItemOnce\" ON \"Order Lines\" (\"Item "
                  "\"\"x\"\"\")",
                  "CREATE INDEX \"Order Lines_ByShipped\" ON \"Order Lines\" (\"Shipped\", "
                  "\"Paid\")"}));
    // Only cascadeDeletes is set on this reference, so only ON DELETE CASCADE is written.
    EXPECT_EQ(addReferenceSql(orders()),
              std::vector<std::string>{
                  "ALTER TABLE \"Order Lines\" ADD CONSTRAINT \"LinesOfOrder\" FOREIGN KEY "
                  "(\"Order\") REFERENCES \"Orders\" (\"OrderID\") ON DELETE CASCADE"});
    // setval with false makes the next serial value MAX(ID)+1, or 1 when the table is empty, so
    // moved rows keep their IDs without clashing.
    EXPECT_EQ(
        advanceSequenceSql(orders()),
        std::vector<std::string>{"SELECT setval(pg_get_serial_sequence('\"Order Lines\"', 'ID'), "
                                 "COALESCE(MAX(\"ID\"), 0) + 1, false) FROM \"Order Lines\""});
}

TEST(ServerDdlTest, RefusesWhatTheServerCannotHoldAsItIs) {
    MovedTable withGuid = orders();
    withGuid.shape.columns.push_back(column("Key", JetType::Guid));
    try {
        createTableSql(withGuid);
        FAIL() << "a Guid field was moved";
    } catch (const EngineError& error) {
        EXPECT_EQ(error.number(), 3259);
        // The description names the refused field as 'Order Lines.Key'.
        EXPECT_NE(error.description().find("'Order Lines.Key'"), std::string::npos);
    }
    MovedTable longName = orders();
    longName.shape.name = std::string(64, 'n');
    // The table name is 64 characters, one more than a PostgreSQL identifier holds.
    EXPECT_THROW(createTableSql(longName), EngineError);
}

TEST(ServerDdlTest, IndexNamesTooLongForTheServerAreNumbered) {
    MovedTable table = orders();
    // 60 characters plus "_ItemOnce" exceeds 63, so the index is named by number: the table name
    // plus "_1", 62 characters.
    table.shape.name = std::string(60, 't');
    // Keeps only ID and Item "x", the column the index needs.
    table.shape.columns.resize(2);
    table.indexes = {{"ItemOnce", {"Item \"x\""}, true, false}};
    EXPECT_EQ(createIndexSql(table).front(), "CREATE UNIQUE INDEX \"" + std::string(60, 't') +
                                                 "_1\" ON \"" + std::string(60, 't') +
                                                 "\" (\"Item \"\"x\"\"\")");
}

// Cases in COPY text form: Null is \N and Booleans are t and f. Currency is scaled by 10000, so
// 12345 is 1.2345 and INT64_MIN prints in full. Doubles take 17 significant digits and Singles 9.
// Date 35504.4375 is 1997-03-15 10:30:00, since 0.4375 of a day is 10.5 hours. Tab, backslash,
// newline and CR are escaped. A bytea hex value's backslash is doubled, so the server reads
// \x00ab10.
TEST(CopyTextTest, WritesEachValueAsTheServerReadsItBack) {
    const struct {
        Value value;
        std::string field;
    } cases[] = {
        {Value::null(), "\\N"},
        {Value::boolean(true), "t"},
        {Value::boolean(false), "f"},
        {Value::longValue(-42), "-42"},
        {Value::currency({12345}), "1.2345"},
        {Value::currency({-5}), "-0.0005"},
        {Value::currency({INT64_MIN}), "-922337203685477.5808"},
        {Value::doubleValue(0.1), "0.10000000000000001"},
        {Value::single(0.1f), "0.100000001"},
        {Value::date({35504.4375}), "1997-03-15 10:30:00"},
        {Value::text("tab\there\\ and\nnew line\r"), "tab\\there\\\\ and\\nnew line\\r"},
        {Value::binary({0x00, 0xAB, 0x10}), "\\\\x00ab10"},
    };
    for (const auto& c : cases) {
        std::string row;
        appendCopyField(row, c.value);
        EXPECT_EQ(row, c.field) << valueToText(c.value);
    }
}

}  // namespace
}  // namespace tavrix::engine::move
