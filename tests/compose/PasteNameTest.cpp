// Pasting table and column names into the SQL window: the four ways in, the comma, prefix and
// bracket rules, the caret behind the pasted text, and the check boxes handing the focus back.
// The grids are filled directly: pasting reads nothing but their cells and selections.

#include <QCheckBox>
#include <QPushButton>

#include "catalogue/CatalogueFixture.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"

namespace tavrix::testing {
namespace {

// The four ways to paste: two command buttons and a double click on either grid.
enum class Way { PasteTbl, TableDblClick, PasteCol, ColumnDblClick };

class PasteNameTest : public CatalogueFixture {
  protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        // The third table name's punctuation is never bracketed. The third column is the
        // single-space placeholder a table without fields shows.
        fill(tables(), {"Orders", "Order Details", "a-b.c#1"});
        fill(columns(), {"Qty", "Unit Price", " "});
        // Nothing here loads a database, so the paste buttons are enabled by hand.
        form.cmdPasteTbl->setEnabled(true);
        form.cmdPasteCol->setEnabled(true);
    }
    // Row 0 is left as the heading and each name goes into column 1, which pasting reads. Example:
    // three names give four rows, with names in rows 1 to 3. An empty list leaves the heading
    // alone.
    static void fill(ui::Grid& grid, const QStringList& names) {
        grid.setRows(static_cast<int>(names.size()) + 1);
        for (int row = 1; row < grid.Rows(); ++row) {
            grid.setRow(row);
            grid.setCol(1);
            grid.setText(names[row - 1]);
        }
    }
    static void select(ui::Grid& grid, int row) {
        grid.setSelEndRow(row);
        grid.setSelStartRow(row);
    }
    void paste(Way way) {
        switch (way) {
            case Way::PasteTbl:
                form.cmdPasteTbl->click();
                break;
            case Way::TableDblClick:
                emit tables().DblClick();
                break;
            case Way::PasteCol:
                form.cmdPasteCol->click();
                break;
            case Way::ColumnDblClick:
                emit columns().DblClick();
                break;
        }
    }
    // The text and the caret (after a bar) as the user sees them.
    QString shown() {
        const shared::TextBox& box = *form.txtSQL;
        // A paste must leave no selection, only a caret.
        EXPECT_EQ(box.SelLength(), 0);
        // Example: "SELECT Orders" with the caret at 13 becomes "SELECT Orders|".
        return box.Text().insert(box.SelStart(), QLatin1Char('|'));
    }
    ui::Grid& tables() { return *form.grdTables; }
    ui::Grid& columns() { return *form.grdColumns; }
};

// One paste: the way in, the rows selected in each grid, and the check boxes ticked first.
struct PasteCase {
    const char* name;
    Way way;
    int tableRow;
    int columnRow;
    // Pointers to the form's members, so each case can name its boxes before any form exists.
    std::vector<QCheckBox * app::frmMain::*> ticked;
    const char* expected;  // '|' marks the caret
};

class PasteCases : public PasteNameTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteCases, PastesBehindASpaceAndPutsTheCaretBehindThePaste) {
    const PasteCase& c = GetParam();
    // Applies each member pointer to this test's form and ticks that box.
    for (auto box : c.ticked) (form.*box)->setChecked(true);
    select(tables(), c.tableRow);
    select(columns(), c.columnRow);
    form.txtSQL->setText(QStringLiteral("SELECT"));
    // The caret sits at the end of "SELECT", so the paste must bring its own leading space.
    form.txtSQL->setSelStart(6);
    // Focus is moved away first, so the check below proves the paste hands it back to the SQL
    // window.
    form.cmdSelDB->setFocus();
    paste(c.way);

    EXPECT_EQ(shown(), c.expected);
    EXPECT_EQ(form.focusWidget(), form.txtSQL);
    EXPECT_TRUE(platform.calls().empty());
}

const auto kTableComma = &app::frmMain::chkTableComma;
const auto kColumnComma = &app::frmMain::chkColumnComma;
const auto kPrefix = &app::frmMain::chkTblPrefix;

INSTANTIATE_TEST_SUITE_P(
    Cases, PasteCases,
    ::testing::Values(
        PasteCase{"Table", Way::PasteTbl, 1, 1, {}, "SELECT Orders|"},
        PasteCase{"TableWithSpaceAndComma",
                  Way::PasteTbl,
                  2,
                  1,
                  {kTableComma},
                  "SELECT [Order Details],|"},
        PasteCase{"ColumnWithPrefixAndComma",
                  Way::PasteCol,
                  2,
                  1,
                  {kPrefix, kColumnComma},
                  "SELECT [Order Details].Qty,|"},
        PasteCase{"ColumnWithSpaceAndPrefix",
                  Way::PasteCol,
                  1,
                  2,
                  {kPrefix},
                  "SELECT Orders.[Unit Price]|"},
        PasteCase{"TableDoubleClick",
                  Way::TableDblClick,
                  2,
                  1,
                  {kTableComma},
                  "SELECT [Order Details],|"},
        PasteCase{"ColumnDoubleClick",
                  Way::ColumnDblClick,
                  1,
                  2,
                  {kPrefix, kColumnComma},
                  "SELECT Orders.[Unit Price],|"},
        PasteCase{"PunctuationIsNotBracketed", Way::PasteTbl, 3, 1, {}, "SELECT a-b.c#1|"},
        PasteCase{"TableNeverTakesPrefixOrColumnComma",
                  Way::PasteTbl,
                  1,
                  1,
                  {kPrefix, kColumnComma},
                  "SELECT Orders|"},
        PasteCase{"ColumnTakesOnlyItsOwnComma", Way::PasteCol, 1, 1, {kTableComma}, "SELECT Qty|"},
        PasteCase{"PlaceholderOfATableWithoutFields", Way::PasteCol, 1, 3, {}, "SELECT [ ]|"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PasteNameTest, ASelectionIsReplacedAndLineBreaksCountAsTwo) {
    form.txtSQL->setText(QStringLiteral("SELECT x\r\nFROM y WHERE"));
    // "SELECT x" takes offsets 0 to 7 and CR LF takes 8 and 9, so "FROM " takes 10 to 14 and "y"
    // sits at 15. The line break counts as two.
    form.txtSQL->setSelStart(15);  // "y"
    form.txtSQL->setSelLength(1);
    select(tables(), 2);
    paste(Way::PasteTbl);

    // The y is replaced, the paste adds its own space after the one already there, and the caret
    // follows the pasted name.
    EXPECT_EQ(shown(), "SELECT x\r\nFROM  [Order Details]| WHERE");
}

TEST_F(PasteNameTest, TwoPastesInARowIntoAnEmptyWindowEachBringTheirSpace) {
    for (bool comma : {false, true}) {
        form.chkTableComma->setChecked(comma);
        form.txtSQL->setText(QString());
        select(tables(), 1);
        paste(Way::PasteTbl);
        select(tables(), 3);
        paste(Way::PasteTbl);

        // Each paste into the window starts with a space, even the first into empty text; with the
        // table comma ticked, each name is followed by a comma.
        EXPECT_EQ(shown(), comma ? " Orders, a-b.c#1,|" : " Orders a-b.c#1|");
    }
}

TEST_F(PasteNameTest, ThePrefixComesFromTheTableGridsSelectionNotTheColumnsTable) {
    // The column grid still shows Orders' columns; the table selection moved by the keyboard.
    form.chkTblPrefix->setChecked(true);
    // The table grid's selection is Orders' neighbour, row 3, while the column grid still holds
    // Orders' columns; the prefix follows the table grid.
    select(tables(), 3);
    select(columns(), 1);
    form.txtSQL->setText(QString());
    paste(Way::PasteCol);

    EXPECT_EQ(shown(), " a-b.c#1.Qty|");
}

TEST_F(PasteNameTest, AGridWithoutBodyRowsPastesNothing) {
    // Only the heading row stays, so no way in finds a body row to paste.
    fill(tables(), {});
    fill(columns(), {});
    form.chkTblPrefix->setChecked(true);
    form.txtSQL->setText(QStringLiteral("SELECT"));
    for (Way way : {Way::PasteTbl, Way::TableDblClick, Way::PasteCol, Way::ColumnDblClick}) {
        paste(way);
    }

    EXPECT_EQ(form.txtSQL->Text(), "SELECT");
    // No way in showed a message or a dialog.
    EXPECT_TRUE(platform.calls().empty());
}

// Each box starts unticked, so one click ticks it, and the focus then returns to the SQL window.
TEST_F(PasteNameTest, APasteCheckBoxChangesAndHandsTheFocusBackToTheSqlWindow) {
    for (QCheckBox* box : {form.chkTableComma, form.chkColumnComma, form.chkTblPrefix}) {
        form.cmdSelDB->setFocus();
        box->click();
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
        EXPECT_EQ(form.focusWidget(), form.txtSQL) << box->objectName().toStdString();
    }
}

}  // namespace
}  // namespace tavrix::testing
