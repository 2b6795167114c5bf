#include "ui/QPrinterBackend.h"

#include <QFileInfo>
#include <QPrinter>

#include "ui/UiError.h"

namespace tavrix::ui {

namespace {
constexpr int kErrPrinter = 482;  // the classic "printer error"
}

QPrinterBackend::QPrinterBackend(std::unique_ptr<QPrinter> printer)
    : printer_(std::move(printer)), font_(QFont()), firstOutputFile_(printer_->outputFileName()) {}

QPrinterBackend::~QPrinterBackend() {
    if (painter_.isActive()) painter_.end();
}

QFontMetricsF QPrinterBackend::metrics() const { return QFontMetricsF(font_, printer_.get()); }

void QPrinterBackend::setFont(const QFont& font) {
    font_ = font;
    if (painter_.isActive()) painter_.setFont(QFont(font_, printer_.get()));
}

qreal QPrinterBackend::averageCharWidth() const { return metrics().averageCharWidth(); }
qreal QPrinterBackend::textWidth(const QString& text) const {
    return metrics().horizontalAdvance(text);
}

int QPrinterBackend::linesPerPage() const {
    const qreal pageHeight =
        printer_->pageLayout().paintRectPixels(printer_->resolution()).height();
    return std::max(1, static_cast<int>(pageHeight / metrics().lineSpacing()));
}

void QPrinterBackend::beginDocument() {
    ++documents_;
    if (documents_ > 1 && !firstOutputFile_.isEmpty()) {
        const QFileInfo first(firstOutputFile_);
        printer_->setOutputFileName(first.path() + '/' + first.completeBaseName() + '-' +
                                    QString::number(documents_) + '.' + first.suffix());
    }
    if (!painter_.begin(printer_.get())) {
        throw UiError(kErrPrinter, "The printer could not start the document", "Tavrix.Printer");
    }
    painter_.setFont(QFont(font_, printer_.get()));
    pagesInDocument_ = 0;
}

void QPrinterBackend::beginPage() {
    // QPainter::begin opened the first page already.
    if (pagesInDocument_++ > 0 && !printer_->newPage()) {
        throw UiError(kErrPrinter, "The printer could not start a new page", "Tavrix.Printer");
    }
}

void QPrinterBackend::placeText(int line, qreal x, const QString& text) {
    const QFontMetricsF fm = metrics();
    painter_.drawText(QPointF(x, line * fm.lineSpacing() + fm.ascent()), text);
}

void QPrinterBackend::endPage(int) {}

void QPrinterBackend::endDocument() { painter_.end(); }

}  // namespace tavrix::ui
