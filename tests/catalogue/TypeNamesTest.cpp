// The names the catalogue grids show for the engine's codes, and which tables are listed.

#include <gtest/gtest.h>

#include "catalogue/QueryDefGrid.h"
#include "catalogue/TableGrids.h"
#include "engine/base/JetType.h"
#include "shared/FieldTypeName.h"

namespace tavrix::testing {
namespace {

// Pairs an engine code with the text a grid is expected to show for it.
struct NameCase {
    int code;
    const char* name;
};

// Codes are matched by exact value: 112 lies between listed codes, and 1, -1 and 255 are off them,
// and all give OTHER.
TEST(QueryDefTypeName, NamesEachQueryTypeAndOtherForTheRest) {
    const NameCase cases[] = {
        {0, "SELECT"},     {16, "CROSSTAB"}, {32, "DELETE"},  {48, "UPDATE"},  {64, "APPEND"},
        {80, "MAKETABLE"}, {96, "DDL"},      {128, "SET OP"}, {240, "ACTION"}, {112, "OTHER"},
        {1, "OTHER"},      {-1, "OTHER"},    {255, "OTHER"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(catalogue::QueryDefTypeName(c.code), c.name) << c.code;
    }
}

// 0, 9, 13 and 15 sit among or next to the named codes and still give OTHER.
TEST(FieldTypeName, NamesEachFieldTypeAndOtherForTheRest) {
    const NameCase cases[] = {
        {8, "DATETIME"},    {10, "TEXT"},    {12, "MEMO"},  {1, "BOOLEAN"}, {3, "INTEGER"},
        {4, "LONG"},        {5, "CURRENCY"}, {6, "SINGLE"}, {7, "DOUBLE"},  {2, "BYTE"},
        {11, "LONGBINARY"}, {9, "OTHER"},    {15, "OTHER"}, {0, "OTHER"},   {13, "OTHER"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(shared::FieldTypeName(c.code), c.name) << c.code;
    }
}

TEST(IsListedTable, LeavesOutSystemAndHiddenTablesOnly) {
    struct Case {
        int32_t attributes;
        bool listed;
    };
    // Both attached flags alone keep a table listed, while the high bit, the system flag or hidden
    // removes it. Hidden wins over attached.
    const Case cases[] = {
        {0, true},
        {engine::kTableAttached, true},
        {engine::kTableAttachedOdbc, true},
        {engine::kTableSystemObject, false},
        {2, false},  // either bit of the system-object flag
        {static_cast<int32_t>(0x80000000u), false},
        {engine::kTableHidden, false},
        {engine::kTableAttached | engine::kTableHidden, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(catalogue::IsListedTable(c.attributes), c.listed) << std::hex << c.attributes;
    }
}

}  // namespace
}  // namespace tavrix::testing
