/*
 * Records a print job as documents of pages of lines, each line holding the texts placed on it
 * with their start columns. beginDocument and beginPage add a new document or page at the end, and
 * placeText and endPage work on the last page of the last document, so a page must be begun before
 * text is placed. Widths come from QFontMetricsF on the current font. A test can make one chosen
 * document throw a printer error as its first page begins.
 */
#include "support/RecordingPrintBackend.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "ui/UiError.h"

namespace tavrix::testing {

QString PrintedLine::text() const {
    QString joined;
    for (const PlacedText& piece : pieces) joined += piece.text;
    return joined;
}

QStringList PrintedDocument::lineTexts() const {
    QStringList lines;
    for (const PrintedPage& page : pages)
        for (const PrintedLine& line : page.lines) lines << line.text();
    return lines;
}

RecordingPrintBackend::RecordingPrintBackend(int linesPerPage)
    : linesPerPage_(linesPerPage), font_(QStringLiteral("DejaVu Sans"), 10) {}

qreal RecordingPrintBackend::averageCharWidth() const {
    return QFontMetricsF(font_).averageCharWidth();
}

qreal RecordingPrintBackend::textWidth(const QString& text) const {
    return QFontMetricsF(font_).horizontalAdvance(text);
}

void RecordingPrintBackend::beginDocument() { documents_.emplace_back(); }

void RecordingPrintBackend::beginPage() {
    EXPECT_FALSE(documents_.empty()) << "page begun outside a document";
    // Throws only while the chosen document is the last one begun and still has no page, so that
    // document ends up with no pages.
    if (documents_.size() == failingDocument_ + 1 && documents_.back().pages.empty())
        throw ui::UiError(ui::kErrPrinter, "The printer could not start a new page",
                          "Tavrix.Printer");
    documents_.back().pages.emplace_back();
}

PrintedPage& RecordingPrintBackend::page() { return documents_.back().pages.back(); }

void RecordingPrintBackend::placeText(int line, qreal x, const QString& text) {
    EXPECT_LT(line, linesPerPage_) << "text placed below the page";
    auto& lines = page().lines;
    // A line index past the current end adds empty lines up to it, so skipped lines keep their
    // place.
    if (lines.size() <= static_cast<std::size_t>(line))
        lines.resize(static_cast<std::size_t>(line) + 1);
    // Turns x into a print column: an x of three average character widths gives column 4.
    lines[static_cast<std::size_t>(line)].pieces.push_back({1.0 + x / averageCharWidth(), text});
}

void RecordingPrintBackend::endPage(int linesUsed) {
    auto& lines = page().lines;
    // Pads with empty lines, so blank lines at the foot of a page count like printed ones; never
    // shrinks the page.
    if (lines.size() < static_cast<std::size_t>(linesUsed))
        lines.resize(static_cast<std::size_t>(linesUsed));
}

void RecordingPrintBackend::endDocument() { documents_.back().ended = true; }

}  // namespace tavrix::testing
