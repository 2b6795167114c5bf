// Reading the real Jet 3 and Jet 4 files: which tables each holds, their
// columns, rows and values, indexes and relationships.

#include <gtest/gtest.h>

#include <filesystem>

#include "JetTestFiles.h"

namespace tavrix::engine::jet::test {
namespace {

// Walks the .mdb files actually in the folder rather than the map, so a newly added file without
// an entry fails the assertion below, and a listed file that is absent is caught by the count
// comparison at the end.
TEST(JetFileReader, EveryTestFileReadsWithItsTablesAndQueries) {
    // Only the two query files expect saved queries and every other file expects zero, so a reader
    // that counted system or hidden objects as queries fails here.
    const std::map<std::string, std::pair<size_t, size_t>> expected = {
        // file: {user tables, saved queries}
        {"compIndexTestV1997.mdb", {1, 0}},
        {"compIndexTestV2000.mdb", {1, 0}},
        {"delColTestV1997.mdb", {1, 0}},
        {"delColTestV2000.mdb", {1, 0}},
        {"delTestV1997.mdb", {1, 0}},
        {"delTestV2000.mdb", {1, 0}},
        {"fixedNumericTestV2000.mdb", {1, 0}},
        {"fixedTextTestV2000.mdb", {1, 0}},
        {"indexTestV1997.mdb", {3, 0}},
        {"indexTestV2000.mdb", {3, 0}},
        {"overflowTestV1997.mdb", {1, 0}},
        {"overflowTestV2000.mdb", {1, 0}},
        {"queryTest.mdb", {3, 9}},
        {"queryTestV1997.mdb", {3, 9}},
        {"test2V1997.mdb", {1, 0}},
        {"test2V2000.mdb", {1, 0}},
        {"testIndexCodesV1997.mdb", {29, 0}},
        {"testIndexPropertiesV2000.mdb", {6, 0}},
        {"testUnicodeCompV2003.mdb", {1, 0}},
        {"testV1997.mdb", {4, 0}},
        {"testV2000.mdb", {4, 0}},
    };
    // Counts only the .mdb files visited, for the closing comparison with expected.size().
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(jetFolder())) {
        if (entry.path().extension() != ".mdb") continue;
        const std::string name = entry.path().filename().string();
        // Tags every failure raised in this iteration with the file name, since all files share
        // one test body.
        SCOPED_TRACE(name);
        ++files;
        const JetDatabase& db = database(name);
        // ASSERT_TRUE returns from the whole test on failure, which also keeps expected.at from
        // throwing for a name the map lacks.
        ASSERT_TRUE(expected.count(name)) << "a test file without expectations";
        EXPECT_EQ(db.tables.size(), expected.at(name).first);
        EXPECT_EQ(db.queries.size(), expected.at(name).second);
        // The format is judged from the name alone: "V1997" means Jet 3, and every other name,
        // including queryTest.mdb and the V2003 file, means Jet 4.
        EXPECT_EQ(db.format,
                  name.find("V1997") != std::string::npos ? JetFormat::Jet3 : JetFormat::Jet4);
        for (const auto& t : db.tables) {
            // rfind(prefix, 0) returns 0 only when the name starts with "MSys", so this checks
            // that system tables never reach db.tables.
            EXPECT_NE(t.name.rfind("MSys", 0), 0u) << "system table " << t.name;
            // A loose lower bound rather than an exact date: it catches a creation date read as a
            // small or negative day count without pinning each table's value.
            EXPECT_GT(t.created.days, 30000) << t.name;
            // Every row must hold one value per column, nulls included; ASSERT ends the whole test
            // at the first row whose width differs.
            for (const auto& r : t.rows) ASSERT_EQ(r.size(), t.columns.size()) << t.name;
        }
    }
    EXPECT_EQ(files, expected.size());
}

// One expected table shape: the file and table to look up, and how many columns and live rows it
// must have.
struct ShapeCase {
    const char* file;
    const char* table;
    size_t columns;
    size_t rows;
};

// Table2 of the testV files has 89 columns and no rows, so the definition must be read even when a
// table holds no data; the delete and overflow files check that row counts include only live rows.
TEST(JetFileReader, TablesHaveTheirColumnsAndLiveRows) {
    const ShapeCase cases[] = {
        {"testV1997.mdb", "Table1", 9, 2},
        {"testV2000.mdb", "Table1", 9, 2},
        {"testV1997.mdb", "Table2", 89, 0},
        {"testV2000.mdb", "Table2", 89, 0},
        {"test2V1997.mdb", "MSP_PROJECTS", 74, 1},
        {"test2V2000.mdb", "MSP_PROJECTS", 74, 1},
        {"testIndexCodesV1997.mdb", "Table1", 2, 275},
        {"compIndexTestV1997.mdb", "Table1", 3, 512},
        {"compIndexTestV2000.mdb", "Table1", 3, 512},
        {"delColTestV1997.mdb", "Table1", 4, 2},
        {"delColTestV2000.mdb", "Table1", 4, 2},
        {"delTestV1997.mdb", "Table", 2, 2},
        {"delTestV2000.mdb", "Table", 2, 2},
        {"overflowTestV1997.mdb", "Table1", 9, 7},
        {"overflowTestV2000.mdb", "Table1", 9, 7},
        {"fixedNumericTestV2000.mdb", "test", 7, 1},
        {"fixedTextTestV2000.mdb", "users", 10, 2},
        {"testUnicodeCompV2003.mdb", "Table", 2, 8},
        {"indexTestV2000.mdb", "Table3", 2, 4},
        {"testIndexPropertiesV2000.mdb", "TableIgnoreNulls2", 3, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.table);
        const JetTable& t = table(database(c.file), c.table);
        EXPECT_EQ(t.columns.size(), c.columns);
        EXPECT_EQ(t.rows.size(), c.rows);
    }
}

// Expected metadata for one column: attributes is the raw flag word as stored, while required is
// given separately and checked on its own.
struct ColumnCase {
    const char* file;
    const char* table;
    const char* column;
    JetType type;
    int size;
    int32_t attributes;
    bool required;
};

TEST(JetFileReader, ColumnsKeepTypeSizeAndAttributes) {
    // Memo columns report size 0 rather than a length, and the counter cases differ from the plain
    // Long cases only in their attributes, 17 against 33.
    const ColumnCase cases[] = {
        {"testV1997.mdb", "Table1", "A", JetType::Text, 50, 34, false},
        {"testV2000.mdb", "Table1", "B", JetType::Text, 100, 34, false},  // Jet 4 keeps bytes
        {"testV1997.mdb", "Table1", "C", JetType::Byte, 1, 33, false},
        {"testV2000.mdb", "Table1", "D", JetType::Integer, 2, 33, false},
        {"testV1997.mdb", "Table1", "E", JetType::Long, 4, 33, false},
        {"testV1997.mdb", "Table1", "F", JetType::Double, 8, 33, false},
        {"testV1997.mdb", "Table1", "G", JetType::Date, 8, 33, false},
        {"testV2000.mdb", "Table1", "H", JetType::Currency, 8, 33, false},
        {"testV1997.mdb", "Table1", "I", JetType::Boolean, 1, 33, false},
        {"testV1997.mdb", "Table3", "a", JetType::Long, 4, 17, false},  // counter
        {"testUnicodeCompV2003.mdb", "Table", "ID", JetType::Long, 4, 17, false},
        {"testV2000.mdb", "Table4", "data", JetType::Guid, 16, 33, false},
        {"testIndexCodesV1997.mdb", "Table5", "data", JetType::Single, 4, 33, false},
        {"test2V1997.mdb", "MSP_PROJECTS", "PROJ_PROP_AUTHOR", JetType::Memo, 0, 34, false},
        {"test2V2000.mdb", "MSP_PROJECTS", "PROJ_PROJECT", JetType::Text, 203, 34, false},
        {"fixedTextTestV2000.mdb", "users", "c_flag_", JetType::Text, 1, 33, true},  // fixed length
        {"fixedTextTestV2000.mdb", "users", "i_user_id", JetType::Long, 4, 33, true},
        {"fixedNumericTestV2000.mdb", "test", "col2", JetType::Double, 8, 33, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.table + "." + c.column);
        const JetTable& t = table(database(c.file), c.table);
        const JetColumn& column = t.columns[columnIndex(t, c.column)];
        EXPECT_EQ(column.type, c.type);
        EXPECT_EQ(column.size, c.size);
        EXPECT_EQ(column.attributes, c.attributes);
        // The reader's autoIncrement flag must agree with the kFieldAutoIncrement bit of the raw
        // attributes: 17 has it set, 33 does not.
        EXPECT_EQ(column.autoIncrement, (c.attributes & kFieldAutoIncrement) != 0);
        EXPECT_EQ(column.required, c.required);
    }
    // The default is kept as its expression text; this uses the Jet 3 copy of Table4, while the
    // type case above used the Jet 4 copy.
    const JetTable& guids = table(database("testV1997.mdb"), "Table4");
    EXPECT_EQ(guids.columns[columnIndex(guids, "data")].defaultValue, "GenGUID()");
    // The fixed numeric column is reported as Double above, yet it still carries its stored type
    // code, precision and scale, so the file's own type is not lost.
    const JetTable& numeric = table(database("fixedNumericTestV2000.mdb"), "test");
    const JetColumn& decimal = numeric.columns[columnIndex(numeric, "col2")];
    EXPECT_EQ(decimal.fileTypeCode, 0x10);
    EXPECT_EQ(decimal.precision, 18);
    EXPECT_EQ(decimal.scale, 0);
}

// Each case names a row by the text in one of its columns, keyColumn equal to key, and a column of
// that row whose Value must equal expected, so no case depends on row order.
struct ValueCase {
    const char* file;
    const char* table;
    const char* keyColumn;
    const char* key;
    const char* column;
    Value expected;
};

TEST(JetFileReader, ValuesAreReadExactly) {
    // The Table1 cases alternate between the Jet 3 and Jet 4 files, so the basic types are decoded
    // from both formats; the later cases cover nulls, byte 255, a negative currency and a stored
    // single space that must not be trimmed to empty.
    const ValueCase cases[] = {
        {"testV1997.mdb", "Table1", "A", "abcdefg", "B", Value::text("hijklmnop")},
        {"testV2000.mdb", "Table1", "A", "abcdefg", "C", Value::byte(2)},
        {"testV1997.mdb", "Table1", "A", "abcdefg", "D", Value::integer(222)},
        {"testV2000.mdb", "Table1", "A", "abcdefg", "E", Value::longValue(333333333)},
        {"testV1997.mdb", "Table1", "A", "abcdefg", "F", Value::doubleValue(444.555)},
        {"testV2000.mdb", "Table1", "A", "abcdefg", "G", Value::date(Date{27293})},
        {"testV1997.mdb", "Table1", "A", "abcdefg", "H", Value::currency(Currency{35000})},
        {"testV2000.mdb", "Table1", "A", "abcdefg", "I", Value::boolean(true)},
        {"testV1997.mdb", "Table1", "A", "a", "I", Value::boolean(false)},
        // dates before 1899-12-30 keep their stored double, the time still a positive fraction
        {"testIndexCodesV1997.mdb", "Table6", "name", "row14", "data",
         Value::date(Date{-94.430034722222217})},
        {"testIndexCodesV1997.mdb", "Table6", "name", "row11", "data",
         Value::date(Date{804983.34586805559})},
        {"testIndexCodesV1997.mdb", "Table6", "name", "row12", "data", Value::null()},
        {"testIndexCodesV1997.mdb", "Table8", "name", "row16", "data",
         Value::currency(Currency{-85409824234500})},
        {"testIndexCodesV1997.mdb", "Table8", "name", "row5", "data", Value::null()},
        {"testIndexCodesV1997.mdb", "Table9", "name", "row3", "data", Value::byte(255)},
        {"testIndexCodesV1997.mdb", "Table5", "name", "row14", "data", Value::single(-94.43f)},
        {"testIndexCodesV1997.mdb", "Table13", "name", "row0", "data",
         Value::guid("{8E39276A-BCA8-4AC4-891E-49911D8438DD}")},
        // Jet 3 text is code page 1252: row N holds "AA", the character U+N, "AA" (the
        // writer stored "?" for those of U+0080-U+009F that 1252 lacks)
        {"testIndexCodesV1997.mdb", "Table1", "name", "row65", "data", Value::text("AAAAA")},
        {"testIndexCodesV1997.mdb", "Table1", "name", "row128", "data", Value::text("AA?AA")},
        {"testIndexCodesV1997.mdb", "Table1", "name", "row129", "data", Value::text("AA\u0081AA")},
        {"testIndexCodesV1997.mdb", "Table1", "name", "row163", "data", Value::text("AA\u00a3AA")},
        {"testIndexCodesV1997.mdb", "Table1", "name", "row200", "data", Value::text("AA\u00c8AA")},
        {"testIndexCodesV1997.mdb", "Table1", "name", "row255", "data", Value::text("AA\u00ffAA")},
        {"fixedNumericTestV2000.mdb", "test", "col1", "some data", "col5", Value::doubleValue(4)},
        {"fixedNumericTestV2000.mdb", "test", "col1", "some data", "col6", Value::doubleValue(-1)},
        {"fixedTextTestV2000.mdb", "users", "c_user_login", "admin", "c_flag_", Value::text("N")},
        {"fixedTextTestV2000.mdb", "users", "c_user_login", "CORE USER", "c_user_pwd",
         Value::text(" ")},
        {"overflowTestV2000.mdb", "Table1", "data3", "row3col3", "data9", Value::text("row3col9")},
        {"overflowTestV2000.mdb", "Table1", "data3", "row5col2", "data1", Value::null()},
        {"delColTestV2000.mdb", "Table1", "data", "bar", "id2", Value::longValue(5)},
        {"test2V2000.mdb", "MSP_PROJECTS", "PROJ_NAME", "Project1", "PROJ_OPT_CURRENCY_SYMBOL",
         Value::text("\u00a3")},
        {"test2V1997.mdb", "MSP_PROJECTS", "PROJ_NAME", "Project1", "PROJ_INFO_CURRENT_DATE",
         Value::date(Date{38751.333333333336})},
    };
    // The key is part of the trace because many cases share one file, table and column.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.table + " " + c.key + " " + c.column);
        EXPECT_EQ(cell(table(database(c.file), c.table), c.keyColumn, c.key, c.column), c.expected);
    }
}

// Rows are checked by position, so this also pins the order in which the reader returns the
// surviving rows "z" and "v".
TEST(JetFileReader, DeletedRowsAreSkippedAndMovedRowsReadInPlace) {
    for (const char* file : {"delTestV1997.mdb", "delTestV2000.mdb"}) {
        const JetTable& t = table(database(file), "Table");
        ASSERT_EQ(t.rows.size(), 2u) << file;
        EXPECT_EQ(t.rows[0][0], Value::text("z")) << file;
        EXPECT_EQ(t.rows[1][0], Value::text("v")) << file;
    }
    const JetTable& moved = table(database("overflowTestV2000.mdb"), "Table1");
    ASSERT_EQ(moved.rows.size(), 7u);
    // Column 1 of the third row, the row whose key value is row3col3 in the value cases above.
    EXPECT_EQ(moved.rows[2][1], Value::text("row3col3"));  // its slot points to another page
}

// The whole single row is compared between the two formats, so memo and OLE values must decode
// identically from Jet 3 and Jet 4.
TEST(JetFileReader, MemoAndOleValuesAreWholeAndAlikeInBothFormats) {
    const JetTable& jet3 = table(database("test2V1997.mdb"), "MSP_PROJECTS");
    const JetTable& jet4 = table(database("test2V2000.mdb"), "MSP_PROJECTS");
    ASSERT_EQ(jet3.rows.size(), 1u);
    ASSERT_EQ(jet4.rows.size(), 1u);
    EXPECT_EQ(jet3.rows[0], jet4.rows[0]);

    const Value& memo = jet3.rows[0][columnIndex(jet3, "PROJ_PROP_AUTHOR")];
    ASSERT_EQ(memo.type(), JetType::Memo);
    // The length and the prefix together show the memo is assembled whole, not only its first
    // stored part.
    EXPECT_EQ(memo.asString().size(), 348u);
    EXPECT_EQ(memo.asString().rfind("Jon Iles this is a a vawesrasoih", 0), 0u);

    // The OLE column is taken as the last column, and its value as the last cell of the row, so
    // the two back() calls must line up.
    const JetColumn& oleColumn = jet3.columns.back();
    EXPECT_EQ(oleColumn.type, JetType::LongBinary);
    const Value& ole = jet3.rows[0].back();
    ASSERT_EQ(ole.type(), JetType::LongBinary);
    EXPECT_EQ(ole.asBytes().size(), 22970u);
    // More than zero zero-bytes shows the binary value was not cut short at its first zero as a C
    // string would be.
    EXPECT_GT(std::count(ole.asBytes().begin(), ole.asBytes().end(), 0), 0) << "zero bytes kept";
}

// Rows 0 to 4 have ids 1 to 5 and texts in several scripts; rows 5 and 6 are checked separately
// after the loop.
TEST(JetFileReader, CompressedUnicodeTextIsDecoded) {
    const JetTable& t = table(database("testUnicodeCompV2003.mdb"), "Table");
    const char* expected[] = {"only ascii chars", "\u00e4\u00e4kk\u00f6si\u00e4",
                              "\u041c\u0438\u0440",
                              "\u03f0\u03b1\u1f76 \u03c4\u1f79\u03c4' \u1f10\u03b3\u1f7c "
                              "\u039a\u1f7b\u03f0\u03bb\u03c9\u03c0\u03b1",
                              "\u6f22\u5b57\u4eee\u540d\u4ea4\u3058\u308a\u6587"};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        // i + 1 is cast to int32_t to build the same Long value the reader gives for the ID
        // column.
        EXPECT_EQ(t.rows[i][0], Value::longValue(static_cast<int32_t>(i + 1)));
        EXPECT_EQ(t.rows[i][1], Value::text(expected[i]));
    }
    EXPECT_EQ(t.rows[6][1], Value::text("\u00fcmlaut"));
    // The literal is split after \x1d because a hex escape takes every following hex digit, so
    // "\x1d52" would be read as a single escape.
    EXPECT_EQ(t.rows[5][1], Value::text("3L9\x1d"
                                        "52\x02_AB(\u00a5\x05!!V"));
}

// Renders one index as its name, its columns in key order with DESC where descending, then its
// flags in a fixed order, so one string comparison checks columns, direction and flags together.
std::string describe(const JetIndex& index) {
    std::string out = index.name + ":";
    for (const auto& column : index.columns)
        out += " " + column.column + (column.descending ? " DESC" : "");
    if (index.primary) out += " primary";
    if (index.unique) out += " unique";
    if (index.ignoreNulls) out += " ignore-nulls";
    if (index.required) out += " required";
    if (index.foreign) out += " foreign";
    return out;
}

// Keeps the order of the table's indexes, so the expected lists also pin the order in which the
// reader returns them.
std::vector<std::string> describeIndexes(const char* file, const char* tableName) {
    std::vector<std::string> out;
    for (const auto& index : table(database(file), tableName).indexes)
        out.push_back(describe(index));
    return out;
}

TEST(JetFileReader, IndexesKeepTheirColumnsOrderAndFlags) {
    using List = std::vector<std::string>;
    // Both formats must give the same four Table1 indexes; the foreign ones carry only the foreign
    // flag.
    for (const char* file : {"indexTestV1997.mdb", "indexTestV2000.mdb"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(describeIndexes(file, "Table1"),
                  (List{"id: id", "PrimaryKey: id primary unique required",
                        "Table2Table1: otherfk1 foreign", "Table3Table1: otherfk2 foreign"}));
    }
    // The tables are named for what their data index is; Jet 4 keeps the flags 4 bytes further
    // on than Jet 3.
    EXPECT_EQ(
        describeIndexes("testIndexPropertiesV2000.mdb", "TableIgnoreNulls2"),
        (List{"DataIndex: data1 data2 ignore-nulls", "PrimaryKey: row primary unique required"}));
    // Same shape as TableIgnoreNulls2 but with the unique flag in place of ignore-nulls, so the
    // two flags are told apart.
    EXPECT_EQ(describeIndexes("testIndexPropertiesV2000.mdb", "TableUnique2_temp"),
              (List{"DataIndex: data1 data2 unique", "PrimaryKey: row primary unique required"}));
    // Only the first index is compared here.
    EXPECT_EQ(describeIndexes("testIndexPropertiesV2000.mdb", "TableUnique1_temp")[0],
              "DataIndex: data unique");
    EXPECT_EQ(describeIndexes("test2V1997.mdb", "MSP_PROJECTS")[0],
              "I_MSP_PROJECTS: PROJ_ID unique");
    // This table and the next differ only in which column descends, showing direction is kept per
    // column, not per index.
    EXPECT_EQ(describeIndexes("testIndexCodesV1997.mdb", "Table12_asc_desc")[0],
              "DataIndex: data1 data2 DESC");
    EXPECT_EQ(describeIndexes("testIndexCodesV1997.mdb", "Table12_desc_asc")[0],
              "DataIndex: data1 DESC data2");
    // Two indexes over the same column, told apart only by direction.
    EXPECT_EQ(
        describeIndexes("testIndexCodesV1997.mdb", "Table11"),
        (List{"data: data", "dataDesc: data DESC", "PrimaryKey: id primary unique required"}));
    // deleted columns leave gaps in the column numbers the index refers to
    EXPECT_EQ(describeIndexes("delColTestV2000.mdb", "Table1"), (List{"id: id", "id2: id2"}));
}

// Both relationships sit on Table1 and refer to id; the else branch asserts the name, so any third
// name fails, and each checks its cascades the opposite way round.
TEST(JetFileReader, RelationshipsComeWithTheirColumnsAndRules) {
    for (const char* file : {"indexTestV1997.mdb", "indexTestV2000.mdb"}) {
        SCOPED_TRACE(file);
        const auto& relationships = database(file).relationships;
        ASSERT_EQ(relationships.size(), 2u);
        for (const auto& relation : relationships) {
            EXPECT_EQ(relation.table, "Table1");
            EXPECT_TRUE(relation.enforced());
            ASSERT_EQ(relation.columns.size(), 1u);
            EXPECT_EQ(relation.columns[0].referencedColumn, "id");
            if (relation.name == "Table2Table1") {
                EXPECT_EQ(relation.referencedTable, "Table2");
                EXPECT_EQ(relation.columns[0].column, "otherfk1");
                EXPECT_TRUE(relation.cascadeDeletes());
                EXPECT_FALSE(relation.cascadeUpdates());
            } else {
                EXPECT_EQ(relation.name, "Table3Table1");
                EXPECT_EQ(relation.referencedTable, "Table3");
                EXPECT_EQ(relation.columns[0].column, "otherfk2");
                EXPECT_TRUE(relation.cascadeUpdates());
                EXPECT_FALSE(relation.cascadeDeletes());
            }
        }
    }
    // This file's relationships are only system ones, and none may be returned.
    EXPECT_TRUE(database("testUnicodeCompV2003.mdb").relationships.empty())
        << "system relationships";
}

// notes[0] names its object as table.column.
TEST(JetFileReader, NumericColumnsAreNotedAsBroughtOverAsDouble) {
    const auto& notes = database("fixedNumericTestV2000.mdb").notes;
    ASSERT_EQ(notes.size(), 6u);
    EXPECT_EQ(notes[0].object, "test.col2");
    // A file that needs no notes must give an empty list.
    EXPECT_TRUE(database("testV2000.mdb").notes.empty());
}

}  // namespace
}  // namespace tavrix::engine::jet::test
