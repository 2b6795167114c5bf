// Line-and-column printing on the recording backend, and PDF files through QPrinter.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include "support/RecordingPrintBackend.h"
#include "ui/Printer.h"
#include "ui/QPrinterBackend.h"

namespace tavrix::ui {
namespace {

using testing::PrintedLine;
using testing::RecordingPrintBackend;

// Each test gets a new recording backend shared with its Printer, so the test reads exactly what
// the printer sent. The tests below rely on its argument as four lines per page.
class PrinterTest : public ::testing::Test {
  protected:
    std::shared_ptr<RecordingPrintBackend> backend = std::make_shared<RecordingPrintBackend>(4);
    Printer printer{backend};

    // Uses at() throughout, so a page, line or document that was never produced fails the test
    // with an exception and not an out-of-range read.
    const PrintedLine& line(std::size_t page, std::size_t index, std::size_t document = 0) {
        return backend->documents().at(document).pages.at(page).lines.at(index);
    }
};

// Columns count from 1 in units of the font's average character width. "ef" starts where "cd"
// ends: 10 plus the width of "cd" in average characters, which the test holds between 10 and 14.
TEST_F(PrinterTest, MoveToColumnPlacesTextAtThatColumn) {
    printer.moveToColumn(2);
    printer.print("ab");
    printer.moveToColumn(10);
    printer.print("cd");
    printer.print("ef");  // goes on right behind
    printer.endLine();
    printer.endDocument();
    const PrintedLine& first = line(0, 0);
    ASSERT_EQ(first.pieces.size(), 3u);
    EXPECT_DOUBLE_EQ(first.pieces[0].column, 2.0);
    EXPECT_DOUBLE_EQ(first.pieces[1].column, 10.0);
    EXPECT_GT(first.pieces[2].column, 10.0);
    EXPECT_LT(first.pieces[2].column, 14.0);
}

// "WWWWWWWW" starts at column 2 and reaches past column 10, because W is wider than average.
// Moving to a column already passed ends the line, and "next" starts at column 10 of a new line.
TEST_F(PrinterTest, PastTheColumnContinuesAtThatColumnOnTheNextLine) {
    printer.moveToColumn(2);
    printer.print("WWWWWWWW");  // wider than eight average characters
    printer.moveToColumn(10);
    printer.print("next");
    printer.endDocument();
    ASSERT_EQ(backend->documents()[0].pages[0].lines.size(), 2u);
    EXPECT_EQ(line(0, 0).text(), "WWWWWWWW");
    ASSERT_EQ(line(0, 1).pieces.size(), 1u);
    EXPECT_EQ(line(0, 1).pieces[0].text, "next");
    EXPECT_DOUBLE_EQ(line(0, 1).pieces[0].column, 10.0);
}

// Moving to the column already reached counts as not passed, so no line break is added.
TEST_F(PrinterTest, StandingExactlyAtTheColumnStaysOnTheLine) {
    printer.moveToColumn(5);
    printer.moveToColumn(5);
    printer.print("x");
    printer.endDocument();
    ASSERT_EQ(backend->documents()[0].pages[0].lines.size(), 1u);
    EXPECT_DOUBLE_EQ(line(0, 0).pieces[0].column, 5.0);
}

// CR LF and LF each end a line, and "\n\n" yields one empty line, so the text gives four lines.
// The first endLine ends "SELECT 1"; the second writes an empty fifth line, which goes onto page
// two.
TEST_F(PrinterTest, LineBreaksInATextEndLinesAndEmptyLinesCount) {
    printer.print("Database: X\r\nQuery:\n\nSELECT 1");
    printer.endLine();
    printer.endLine();
    printer.endDocument();
    const auto& page = backend->documents()[0].pages[0];
    ASSERT_EQ(page.lines.size(), 6u - 2u) << "four lines fill the first page";
    EXPECT_EQ(line(0, 0).text(), "Database: X");
    EXPECT_EQ(line(0, 1).text(), "Query:");
    EXPECT_EQ(line(0, 2).text(), "");
    EXPECT_EQ(line(0, 3).text(), "SELECT 1");
    ASSERT_EQ(backend->documents()[0].pages.size(), 2u) << "the last empty line opens page two";
    EXPECT_EQ(backend->documents()[0].pages[1].lines.size(), 1u);
}

// The line is 12 average characters wide. Text printed from column 9 must wrap without losing any
// characters, and a move to column 30, past the line's end, continues at column 1 of the next
// line.
TEST_F(PrinterTest, TextPastTheLinesEndGoesOnAtColumnOneOfTheNextLine) {
    const qreal average = backend->averageCharWidth();
    backend->setLineWidth(12 * average);
    printer.moveToColumn(9);
    printer.print("overflowing text");
    printer.moveToColumn(30);  // past the line's end altogether
    printer.print("x");
    printer.endDocument();
    QString printed;
    std::vector<double> starts;
    for (const auto& page : backend->documents().at(0).pages)
        for (const PrintedLine& printedLine : page.lines)
            for (const auto& piece : printedLine.pieces) {
                printed += piece.text;
                starts.push_back(piece.column);
                // A piece's last column is its start minus 1 plus its width in average characters;
                // every piece must end by column 12. The 1e-9 allows for floating-point error.
                EXPECT_LE(piece.column - 1 + backend->textWidth(piece.text) / average, 12.0 + 1e-9)
                    << piece.text.toStdString();
            }
    EXPECT_EQ(printed, "overflowing textx") << "nothing is lost";
    ASSERT_GE(starts.size(), 3u);
    EXPECT_DOUBLE_EQ(starts.front(), 9.0);
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_DOUBLE_EQ(starts[i], 1.0);
}

TEST_F(PrinterTest, LongDocumentsRunOverPagesWithoutATrailingBlankPage) {
    // Eight lines at four per page fill exactly two pages.
    for (int i = 1; i <= 8; ++i) {  // exactly two full pages of four lines
        printer.print(QString::number(i));
        printer.endLine();
    }
    printer.newPage();  // a page end directly before the end adds no page
    printer.endDocument();
    const auto& document = backend->documents().at(0);
    // ended shows that endDocument reached the backend for this document.
    EXPECT_TRUE(document.ended);
    ASSERT_EQ(document.pages.size(), 2u);
    EXPECT_EQ(line(1, 0).text(), "5");
    EXPECT_EQ(line(1, 3).text(), "8");
}

// After endDocument, the next print opens a second document. That job's newPage just before
// endDocument leaves it with one page.
TEST_F(PrinterTest, NewPageAndSeparateDocuments) {
    printer.print("first");
    printer.newPage();
    printer.print("second page");
    printer.endDocument();
    printer.print("another job");
    printer.newPage();
    printer.endDocument();
    ASSERT_EQ(backend->documents().size(), 2u);
    EXPECT_EQ(backend->documents()[0].pages.size(), 2u);
    EXPECT_EQ(line(1, 0).text(), "second page");
    EXPECT_EQ(backend->documents()[1].pages.size(), 1u);
    EXPECT_EQ(line(0, 0, 1).text(), "another job");
}

// Font setters pass through to the backend, and the average character width used for columns
// follows the size.
TEST_F(PrinterTest, ColumnsFollowTheFontsAverageWidth) {
    printer.setFontSize(20.0f);
    printer.setFontBold(true);
    EXPECT_TRUE(backend->font().bold());
    const qreal wide = backend->averageCharWidth();
    printer.setFontSize(8.0f);
    EXPECT_LT(backend->averageCharWidth(), wide);
}

// The first document is written to the given file name and each later one to a numbered name that
// skips existing files. listing-2.pdf already exists, so the second and third documents become
// listing-3.pdf and listing-4.pdf, and the existing file keeps its contents.
TEST(QPrinterBackend, PrintsEachDocumentToItsOwnPdfAndOverwritesNoOtherFile) {
    QTemporaryDir dir;
    QFile older(dir.filePath("listing-2.pdf"));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("an earlier listing");
    older.close();

    auto qprinter = std::make_unique<QPrinter>();
    qprinter->setOutputFormat(QPrinter::PdfFormat);
    qprinter->setOutputFileName(dir.filePath("listing.pdf"));
    auto backend = std::make_shared<QPrinterBackend>(std::move(qprinter));
    Printer printer(backend);
    for (const char* title : {"QueryDef Listing", "SQL", "Table Listing"}) {
        printer.print(title);
        printer.endLine();
        printer.newPage();
        printer.print("page two");
        printer.endDocument();
    }
    EXPECT_EQ(backend->filesWritten(),
              QStringList({dir.filePath("listing.pdf"), dir.filePath("listing-3.pdf"),
                           dir.filePath("listing-4.pdf")}));
    for (const QString& written : backend->filesWritten()) EXPECT_GT(QFileInfo(written).size(), 0);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), "an earlier listing");
}

}  // namespace
}  // namespace tavrix::ui
