#pragma once
// A print backend that keeps what was printed: documents, their pages, the lines of each page
// and the text placed on each line with the print column it starts at. Measures text in a real
// proportional font, so wide letters take more room than narrow ones as on paper.

#include <QStringList>
#include <limits>
#include <vector>

#include "ui/PrintBackend.h"

namespace tavrix::testing {

struct PlacedText {
    // Print column where the text starts: 1 + x / average character width (fractional when
    // the text follows other text on the line).
    double column;
    QString text;
};

struct PrintedLine {
    std::vector<PlacedText> pieces;
    // The pieces' texts one after the other.
    QString text() const;
};

struct PrintedPage {
    std::vector<PrintedLine> lines;
};

struct PrintedDocument {
    std::vector<PrintedPage> pages;
    bool ended = false;
    // Every line's text, page after page.
    QStringList lineTexts() const;
};

class RecordingPrintBackend : public ui::PrintBackend {
  public:
    explicit RecordingPrintBackend(int linesPerPage = 60);

    const std::vector<PrintedDocument>& documents() const { return documents_; }

    QFont font() const override { return font_; }
    void setFont(const QFont& font) override { font_ = font; }
    qreal averageCharWidth() const override;
    qreal textWidth(const QString& text) const override;
    int linesPerPage() const override { return linesPerPage_; }
    qreal lineWidth() const override { return lineWidth_; }
    void setLineWidth(qreal width) { lineWidth_ = width; }
    // The printer fails (a printer error) when the document with this index, counted from 0,
    // starts its first page: that document is begun and never ended.
    void failAtFirstPageOf(std::size_t document) { failingDocument_ = document; }
    // Prints to files, as to a PDF file: each document begun goes to the next of these.
    void printToFiles(QStringList files) { files_ = std::move(files); }

    void beginDocument() override;
    void beginPage() override;
    void placeText(int line, qreal x, const QString& text) override;
    void endPage(int linesUsed) override;
    void endDocument() override;
    QStringList filesWritten() const override {
        return files_.mid(0, qsizetype(documents_.size()));
    }

  private:
    PrintedPage& page();

    int linesPerPage_;
    qreal lineWidth_ = std::numeric_limits<qreal>::infinity();
    QFont font_;
    std::vector<PrintedDocument> documents_;
    std::size_t failingDocument_ = std::numeric_limits<std::size_t>::max();
    QStringList files_;
};

}  // namespace tavrix::testing
