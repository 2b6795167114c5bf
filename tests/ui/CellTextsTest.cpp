// The grid's text store: texts stay right across buffers, rewrites, reshaping and the
// rewriting of the buffers that rewrites bring about, and shared texts stay shared.
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "ui/CellTexts.h"

namespace tavrix::ui {
namespace {

void expectTexts(const CellTexts& cells, const std::vector<QString>& expected) {
    ASSERT_EQ(cells.size(), expected.size());
    for (std::size_t cell = 0; cell < expected.size(); ++cell)
        EXPECT_EQ(cells.text(cell), expected[cell]) << cell;
}

TEST(CellTexts, TextsStayRightAcrossBuffersAndLongTexts) {
    CellTexts cells;
    std::vector<QString> expected;
    // Enough texts for several buffers, one longer than a whole buffer among them.
    for (int i = 0; i < 20000; ++i) {
        const QString text =
            i == 7000 ? QString(100000, QLatin1Char('x')) : QStringLiteral("cell %1").arg(i);
        cells.addWritten([&](QString& out) { out.append(text); });
        expected.push_back(text);
    }
    const CellTexts::Span shared = cells.add(u"again");
    cells.add(shared);
    expected.insert(expected.end(), {QStringLiteral("again"), QStringLiteral("again")});
    expectTexts(cells, expected);
    EXPECT_EQ(cells.span(expected.size() - 1), cells.span(expected.size() - 2));
}

TEST(CellTexts, RewritingCellsKeepsEveryTextAndEverySharing) {
    CellTexts cells;
    std::vector<QString> expected;
    for (int i = 0; i < 100; ++i) {
        const CellTexts::Span first = cells.add(QStringLiteral("row %1").arg(i));
        cells.add(first);
        expected.insert(expected.end(), 2, QStringLiteral("row %1").arg(i));
    }
    // Far more rewritten text than kept, so the buffers are written anew on the way.
    for (int round = 0; round < 50; ++round) {
        for (std::size_t cell = 0; cell < 100; cell += 2) {
            expected[cell] = QStringLiteral("round %1 cell %2 ").arg(round).arg(cell).repeated(20);
            cells.set(cell, expected[cell]);
        }
    }
    expectTexts(cells, expected);
    for (std::size_t cell = 100; cell < expected.size(); cell += 2)
        EXPECT_EQ(cells.span(cell), cells.span(cell + 1)) << cell;
}

TEST(CellTexts, ResizeEraseAndReshapeMoveTheRightCells) {
    CellTexts cells;
    for (const char16_t* text : {u"a", u"b", u"c", u"d", u"e", u"f"}) cells.add(text);
    cells.reshape(2, 3, 4);  // rows a b c / d e f gain an empty cell each
    expectTexts(cells, {"a", "b", "c", "", "d", "e", "f", ""});
    cells.reshape(2, 4, 2);
    expectTexts(cells, {"a", "b", "d", "e"});
    cells.erase(0, 2);
    cells.resize(4);
    expectTexts(cells, {"d", "e", "", ""});
}

}  // namespace
}  // namespace tavrix::ui
