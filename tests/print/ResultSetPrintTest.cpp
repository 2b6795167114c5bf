// PRINT of the select results window on a grid that holds only its heading row: the header
// with the SQL text as it stands, the heading line and the empty line after it.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "print/PrintResultSet.h"
#include "support/ScriptedPlatform.h"
#include "ui/Grid.h"

namespace tavrix::testing {
namespace {

TEST(PrintResultSet, HeadingRowOnlyPrintsTheHeaderTheHeadingAndOneEmptyLine) {
    const QString db = QStringLiteral("C:\\DATA\\SHOP.MDB");
    struct Case {
        QString sql;
        QStringList afterDateLine;
    };
    const std::vector<Case> cases = {
        {"SELECT name\r\nFROM items",
         {"", "Query:", "", "SELECT name", "FROM items", "", "", "#name", ""}},
        // A text that ends with a line break gives one more empty line before the grid.
        {"SELECT name FROM items\n",
         {"", "Query:", "", "SELECT name FROM items", "", "", "", "#name", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        ScriptedPlatform platform;
        ui::Grid grid;
        grid.setCols(2);
        grid.setRows(1);
        grid.setCol(1);
        grid.setText(QStringLiteral("name"));
        grid.setCol(0);
        grid.setText(QStringLiteral("#"));
        auto printed = platform.expectPrinter();
        print::PrintResultSet(platform, db, c.sql, grid);

        ASSERT_EQ(printed->documents().size(), 1u);
        EXPECT_TRUE(printed->documents()[0].ended);
        const QStringList lines = printed->documents()[0].lineTexts();
        ASSERT_EQ(lines.size(), 2 + c.afterDateLine.size());
        EXPECT_EQ(lines[0], QStringLiteral("Database: ") + db);
        EXPECT_TRUE(lines[1].contains(QRegularExpression(
            QStringLiteral("^\\d\\d [A-Z][a-z][a-z] \\d{4} \\d\\d:\\d\\d [AP]M$"))));
        EXPECT_EQ(lines.mid(2), c.afterDateLine);
    }
}

}  // namespace
}  // namespace tavrix::testing
