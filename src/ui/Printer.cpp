/*
 * Lays text out line by line for a PrintBackend: print splits text at line breaks, placeSegment
 * breaks each piece where the line runs out, and endLine, newPage and endDocument close lines,
 * pages and the job. ensurePage begins the document and page only on first output, and
 * endPageIfOpen reports the lines the page used, so nothing reaches the backend until something is
 * printed.
 */
#include "ui/Printer.h"

#include <QRegularExpression>

namespace tavrix::ui {

Printer::Printer(std::shared_ptr<PrintBackend> backend) : backend_(std::move(backend)) {}

void Printer::print(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    // An empty text yields one empty segment: nothing is placed and no page begins.
    const QStringList segments = text.split(lineBreak);
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (i > 0) endLine();
        placeSegment(segments[i]);
    }
}

void Printer::placeSegment(const QString& segment) {
    QString rest = segment;
    while (!rest.isEmpty()) {
        ensurePage();
        const qsizetype fits = charactersThatFit(rest);
        // Zero only when the position stands past column 1, since at x 0 at least one character
        // fits; the rest goes on at the next line's start.
        if (fits == 0) {
            endLine();
            continue;
        }
        const QString piece = rest.left(fits);
        backend_->placeText(line_, x_, piece);
        x_ += backend_->textWidth(piece);
        lineHasText_ = true;
        rest.remove(0, fits);
        if (!rest.isEmpty()) endLine();
    }
}

// How many of text's first characters fit between the print position and the line's end; at
// the start of a line at least one, so a line narrower than a character still makes progress.
qsizetype Printer::charactersThatFit(const QString& text) const {
    const qreal room = backend_->lineWidth() - x_;
    if (backend_->textWidth(text) <= room) return text.size();
    qsizetype fits = 0;
    while (fits < text.size() && backend_->textWidth(text.left(fits + 1)) <= room) ++fits;
    return fits == 0 && x_ == 0 ? 1 : fits;
}

void Printer::moveToColumn(int column) {
    // Columns below 1 count as 1; column 5 starts at 4 average character widths.
    const qreal target = (std::max(column, 1) - 1) * backend_->averageCharWidth();
    if (x_ > target) endLine();
    x_ = target;
}

void Printer::endLine() {
    ensurePage();
    x_ = 0;
    lineHasText_ = false;
    // With 60 lines per page, the 60th endLine makes line_ 60 and ends the page with 60 lines
    // used; the next output begins a new page.
    if (++line_ >= backend_->linesPerPage()) endPageIfOpen();
}

void Printer::newPage() {
    endPageIfOpen();
    x_ = 0;
}

void Printer::endDocument() {
    endPageIfOpen();
    if (inDocument_) backend_->endDocument();
    inDocument_ = false;
    x_ = 0;
}

void Printer::ensurePage() {
    if (!inDocument_) {
        backend_->beginDocument();
        inDocument_ = true;
    }
    if (!onPage_) {
        backend_->beginPage();
        onPage_ = true;
        line_ = 0;
    }
}

void Printer::endPageIfOpen() {
    if (!onPage_) return;
    // A line still open with text on it counts as used.
    backend_->endPage(line_ + (lineHasText_ ? 1 : 0));
    onPage_ = false;
    lineHasText_ = false;
    line_ = 0;
}

}  // namespace tavrix::ui
