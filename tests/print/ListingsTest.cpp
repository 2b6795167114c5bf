// PRINT ... of the main window: the print selection dialog and its stored selection, the
// printer dialog, and the four listings, each a print job of its own in the fixed order.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>

#include "catalogue/CatalogueFixture.h"
#include "print/GridCells.h"
#include "print/frmPrint.h"
#include "shared/PanelLabel.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"

namespace tavrix::testing {
namespace {

// Matches the third line of every listing, such as 05 Jan 1995 01:45 PM: a two-digit day, an
// English month abbreviation, a four-digit year and a two-digit hour with AM or PM.
const QRegularExpression kDateLine(
    QStringLiteral("^\\d\\d (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d{4} "
                   "\\d\\d:\\d\\d (AM|PM)$"));

void SelectRow(ui::Grid& grid, int row) {
    grid.setSelEndRow(row);
    grid.setSelStartRow(row);
}

// These names index the boxes array in box(), so their order must match it.
enum Box { QdList, Sql, TblList, ColList };

class ListingsTest : public CatalogueFixture {
  protected:
    // The QueryDef grid selects Customers (row 2) and the tables grid Orders (row 1); the listing
    // headers below expect these names.
    void SetUp() override {
        CatalogueFixture::SetUp();
        openInLabel();
        Fill(*form.grdQDefs,
             {{"#", "Name", "Type"}, {"1", "Big orders", "SELECT"}, {"2", "Customers", "SELECT"}});
        Fill(*form.grdTables, {{"#", "Table Name"}, {"1", "Orders"}, {"2", "customers"}});
        Fill(*form.grdColumns, {{"#", "Column Name"}, {"1", "id"}, {"2", "amount"}});
        SelectRow(*form.grdQDefs, 2);
        SelectRow(*form.grdTables, 1);
        // A template rather than the selected QueryDef's SQL.
        form.txtSQL->setText(QStringLiteral("SELECT *\nFROM Orders"));
    }

    shared::AppState& state() { return program.State(); }

    // dynamic_cast to a reference throws std::bad_cast if the shown widget is not a frmPrint.
    static print::frmPrint& dialog(QWidget& form) { return dynamic_cast<print::frmPrint&>(form); }
    static QCheckBox& box(print::frmPrint& d, Box which) {
        QCheckBox* boxes[] = {d.cbxQdList, d.cbxSql, d.cbxTblList, d.cbxColList};
        return *boxes[which];
    }
    // The print selection dialog ticks these boxes, in this order, and clicks OK.
    void expectSelection(std::initializer_list<Box> boxes) {
        // A copy: the list's own array is gone once this returns.
        platform.expectModal([ticks = std::vector<Box>(boxes)](QWidget& form) {
            print::frmPrint& d = dialog(form);
            for (Box which : ticks) box(d, which).click();
            d.cmdOK->click();
        });
    }
    // QAbstractButton::click does nothing on a disabled button, so the button is enabled first.
    void clickPrint() {
        form.cmdPrint->setEnabled(true);
        form.cmdPrint->click();
    }
    // Reduces the recorded platform calls to their kinds so the order of dialogs shown can be
    // compared.
    std::vector<CallKind> callKinds() const {
        std::vector<CallKind> kinds;
        for (const RecordedCall& call : platform.calls()) kinds.push_back(call.kind);
        return kinds;
    }
};

TEST_F(ListingsTest, TheTickedListingsComeOutInTheFixedOrderEachAJobOfItsOwn) {
    // The boxes are ticked in reverse, yet the documents come out in the fixed order: QueryDef,
    // SQL, table and column listings.
    expectSelection({ColList, TblList, Sql, QdList});
    auto printed = platform.expectPrinter();
    clickPrint();

    const QString database = QStringLiteral("Database: ") + dbPath;
    const std::vector<std::pair<QStringList, QStringList>> listings = {
        {{database, "QueryDef Listing"},
         {"#NameType", "", "1Big ordersSELECT", "2CustomersSELECT"}},
        {{"QueryDef: Customers", database}, {"SELECT *", "FROM Orders"}},
        {{database, "Table Listing"}, {"#Table Name", "", "1Orders", "2customers"}},
        {{database, "Column Listing for Orders table"}, {"#Column Name", "", "1id", "2amount"}},
    };
    ASSERT_EQ(printed->documents().size(), listings.size());
    for (std::size_t i = 0; i < listings.size(); ++i) {
        SCOPED_TRACE(i);
        const PrintedDocument& document = printed->documents()[i];
        EXPECT_TRUE(document.ended);
        EXPECT_EQ(document.pages.size(), 1u);
        const QStringList lines = document.lineTexts();
        const auto& [header, body] = listings[i];
        // Each page holds two header lines, the date line, three blank lines and then the body,
        // hence 6 + body lines; grid rows print as their cell texts joined, with a blank line
        // after the headings.
        ASSERT_EQ(lines.size(), 6 + body.size()) << lines.join('|').toStdString();
        EXPECT_EQ(lines.mid(0, 2), header);
        EXPECT_TRUE(lines[2].contains(kDateLine)) << lines[2].toStdString();
        EXPECT_EQ(lines.mid(3, 3), (QStringList{"", "", ""}));
        EXPECT_EQ(lines.mid(6), body);
    }
    EXPECT_FALSE(state().PrintCancelled);
    EXPECT_EQ((std::vector<int16_t>{state().PrintQdList, state().PrintSql, state().PrintTblList,
                                    state().PrintColList}),
              (std::vector<int16_t>{1, 1, 1, 1}));
}

TEST_F(ListingsTest, APrinterFailureEndsTheCommandSilentlyBeforeTheListingsLeft) {
    expectSelection({QdList, Sql, TblList, ColList});
    auto printed = platform.expectPrinter();
    // Index 1 is the second job, the SQL listing, which fails at its first page.
    printed->failAtFirstPageOf(1);
    form.grdQDefs->setFocus();
    clickPrint();
    // Nothing is reported (the script expects no message box); the SQL listing's job stays as
    // the failure left it, and the table and column listings are not printed.
    EXPECT_EQ(callKinds(), (std::vector<CallKind>{CallKind::Modal, CallKind::Printer}));
    ASSERT_EQ(printed->documents().size(), 2u);
    EXPECT_TRUE(printed->documents()[0].ended);
    EXPECT_FALSE(printed->documents()[1].ended);
    EXPECT_TRUE(printed->documents()[1].pages.empty());
    // Focus is put on the QueryDef grid before the command and must end on the SQL window.
    EXPECT_EQ(form.focusWidget(), form.txtSQL);
}

TEST_F(ListingsTest, ListingsPrintedToFilesAreNamedInTheMessagePanel) {
    expectSelection({QdList, TblList});
    auto printed = platform.expectPrinter();
    // Only two jobs print, so the first two of the three file names are used and named in order.
    printed->printToFiles({"/out/listing.pdf", "/out/listing-3.pdf", "/out/listing-4.pdf"});
    clickPrint();
    EXPECT_EQ(form.pnlMsg->Caption(), "Listings written to /out/listing.pdf, /out/listing-3.pdf");
}

TEST_F(ListingsTest, OkWithNoBoxTickedShowsThePrinterDialogAndPrintsNothing) {
    // An empty selection still reaches the printer dialog but starts no document.
    expectSelection({});
    auto printed = platform.expectPrinter();
    clickPrint();
    EXPECT_TRUE(printed->documents().empty());
    EXPECT_EQ(callKinds(), (std::vector<CallKind>{CallKind::Modal, CallKind::Printer}));
}

TEST_F(ListingsTest, CancelInThePrinterDialogPrintsNothingAndKeepsTheSelection) {
    expectSelection({QdList, ColList});
    platform.expectPrinterCancel();
    clickPrint();
    // Nothing is reported: the script expects no message box.
    EXPECT_EQ(callKinds(), (std::vector<CallKind>{CallKind::Modal, CallKind::Printer}));
    EXPECT_FALSE(state().PrintCancelled);
    EXPECT_EQ(state().PrintQdList, 1);
    EXPECT_EQ(state().PrintColList, 1);
}

// The first round ends in a printer cancel, yet the second showing starts from that round's OK.
// Toggling boxes and then pressing Cancel keeps the selection at 1, 0, 1, 0 and sets
// PrintCancelled.
TEST_F(ListingsTest, TheDialogStartsFromTheLastOkAndCancelKeepsIt) {
    expectSelection({QdList, TblList});
    platform.expectPrinterCancel();
    clickPrint();

    platform.expectModal([](QWidget& form) {
        print::frmPrint& d = dialog(form);
        // The expected title ends with a space.
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Tavrix Print "));
        const std::vector<bool> shown = {d.cbxQdList->isChecked(), d.cbxSql->isChecked(),
                                         d.cbxTblList->isChecked(), d.cbxColList->isChecked()};
        EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
        d.cbxQdList->click();
        d.cbxColList->click();
        d.cmdCancel->click();
    });
    clickPrint();  // no printer dialog follows
    EXPECT_TRUE(state().PrintCancelled);
    EXPECT_EQ((std::vector<int16_t>{state().PrintQdList, state().PrintSql, state().PrintTblList,
                                    state().PrintColList}),
              (std::vector<int16_t>{1, 0, 1, 0}));
}

TEST_F(ListingsTest, ClosingTheDialogByItsFrameBeforeAnyOkPrintsNothing) {
    // Closing by the frame counts as a cancel, and the ticked SQL box is not kept.
    platform.expectModal([](QWidget& form) {
        dialog(form).cbxSql->click();
        form.close();
    });
    clickPrint();
    EXPECT_EQ(callKinds(), (std::vector<CallKind>{CallKind::Modal}));
    EXPECT_TRUE(state().PrintCancelled);
    EXPECT_EQ(state().PrintSql, 0);
}

TEST_F(ListingsTest, HelpOpensThePrintTopic) {
    platform.expectModal([](QWidget& form) {
        print::frmPrint& d = dialog(form);
        d.cmdHelp->click();
        d.cmdCancel->click();
    });
    // Registered after the modal script because the help call comes from inside the dialog, after
    // the modal call; the expected topic is 30.
    platform.expectHelp();
    clickPrint();
    ASSERT_EQ(platform.calls().size(), 2u);
    const auto& help = std::get<ui::HelpRequest>(platform.calls()[1].request);
    EXPECT_EQ(help.topic, 30);
    EXPECT_EQ(help.helpFile, state().HelpFile);
}

}  // namespace
}  // namespace tavrix::testing
