// A grid printed as text columns, and the date line of the printed headers.
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

#include "print/GridCells.h"
#include "print/PrintText.h"
#include "support/RecordingPrintBackend.h"
#include "ui/Grid.h"
#include "ui/Printer.h"

namespace tavrix::testing {
namespace {

// One printed line: where each piece starts and its text.
using Pieces = std::vector<std::pair<double, QString>>;

// Rounds each column to three decimals so values converted from printer units compare exactly:
// 4.9999996 becomes round(4999.9996) / 1000 = 5. The text and the order of the pieces are kept.
Pieces PiecesOf(const PrintedLine& line) {
    Pieces pieces;
    // Columns come back from printer units: compare them to a thousandth.
    for (const PlacedText& piece : line.pieces)
        pieces.emplace_back(std::round(piece.column * 1000) / 1000, piece.text);
    return pieces;
}

// name labels the failure through SCOPED_TRACE. cells fills the grid row by row, heading row
// first. lines holds the pieces expected on each printed line of the single page, in order.
struct ColumnRuleCase {
    const char* name;
    Cells cells;
    std::vector<Pieces> lines;
};

// Column 0 starts at 2. Each later column starts at the previous start plus the widest text of
// that column plus one. In the first case, "22" is 2 wide, so 2 + 2 + 1 = 5, and "Apple" gives 5 +
// 5 + 1 = 11. In the second case, "1" gives 2 + 1 + 1 = 4, and the ten W's give 4 + 10 + 1 = 15.
TEST(PrintText, ColumnsStartOneCharacterBehindTheWidestTextOfTheColumnBefore) {
    const std::vector<ColumnRuleCase> cases = {
        {"widths from every row, the heading's included; an empty cell prints nothing",
         {{"#", "Name", "Qty"}, {"1", "Apple", "10"}, {"22", "Kiwi", ""}},
         {{{2, "#"}, {5, "Name"}, {11, "Qty"}},
          {},
          {{2, "1"}, {5, "Apple"}, {11, "10"}},
          {{2, "22"}, {5, "Kiwi"}}}},
        {"a cell wider in print than its characters pushes the next onto the following line",
         {{"#", "Name", "Size"}, {"1", "WWWWWWWWWW", "5"}},
         {{{2, "#"}, {4, "Name"}, {15, "Size"}}, {}, {{2, "1"}, {4, "WWWWWWWWWW"}}, {{15, "5"}}}},
        {"all cells empty: one empty line per row and the one after the heading row",
         {{"", ""}, {"", ""}, {"", ""}},
         {{}, {}, {}, {}}},
    };
    // Every case gets its own grid, backend and printer, so no line of one case reaches the next.
    for (const ColumnRuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Grid grid;
        Fill(grid, c.cells);
        auto backend = std::make_shared<RecordingPrintBackend>();
        ui::Printer printer(backend);
        print::PrintText(grid, printer);
        // The document is ended before the backend is read. The checks then expect exactly one
        // document holding exactly one page.
        printer.endDocument();
        ASSERT_EQ(backend->documents().size(), 1u);
        const auto& pages = backend->documents()[0].pages;
        ASSERT_EQ(pages.size(), 1u);
        std::vector<Pieces> printed;
        for (const PrintedLine& line : pages[0].lines) printed.push_back(PiecesOf(line));
        EXPECT_EQ(printed, c.lines);
    }
}

// The German default locale shows that the line keeps its fixed form. The hour runs on a 12-hour
// clock: 14:07 gives "02:07 PM", 0:05 gives "12:05 AM" and noon gives "12:00 PM". Seconds are
// dropped, so 09:59:59 prints as "09:59".
TEST(PrintDateLine, TwelveHourClockWithEnglishMonthWhateverTheLocale) {
    // The user's locale must not change month names or the AM/PM marker.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::vector<std::pair<QDateTime, QString>> cases = {
        {QDateTime(QDate(1997, 3, 5), QTime(14, 7)), "05 Mar 1997 02:07 PM"},
        {QDateTime(QDate(2026, 12, 31), QTime(0, 5)), "31 Dec 2026 12:05 AM"},
        {QDateTime(QDate(2001, 5, 19), QTime(12, 0)), "19 May 2001 12:00 PM"},
        {QDateTime(QDate(2001, 10, 1), QTime(9, 59, 59)), "01 Oct 2001 09:59 AM"},
    };
    for (const auto& [when, expected] : cases) EXPECT_EQ(print::PrintDateLine(when), expected);
    // EXPECT_EQ does not return on failure, so the saved locale is restored even when a case
    // fails.
    QLocale::setDefault(saved);
}

}  // namespace
}  // namespace tavrix::testing
