#include "ui/QPrinterBackend.h"

#include <QFileInfo>
#include <QPrinter>

#include "ui/UiError.h"

namespace tavrix::ui {

namespace {

// A PDF file has no unprintable border, and its default margins put the text almost on the
// sheet's edge; a printed listing keeps at least half an inch free on every side.
void GiveSheetMargins(QPrinter& printer) {
    constexpr qreal kMinimumMargin = 36;  // points
    const QMarginsF m = printer.pageLayout().margins(QPageLayout::Point);
    printer.setPageMargins(
        QMarginsF(std::max(m.left(), kMinimumMargin), std::max(m.top(), kMinimumMargin),
                  std::max(m.right(), kMinimumMargin), std::max(m.bottom(), kMinimumMargin)),
        QPageLayout::Point);
}

// Listings lay grids out in columns counted in average character widths, so the printer's
// own font is a fixed-pitch one: every cell then takes exactly its characters' room. At 7
// points a portrait sheet holds about 120 characters, the width of a QueryDef listing.
QFont DefaultPrinterFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(7);
    return font;
}
}  // namespace

QPrinterBackend::QPrinterBackend(std::unique_ptr<QPrinter> printer)
    : printer_(std::move(printer)),
      font_(DefaultPrinterFont()),
      firstOutputFile_(printer_->outputFileName()) {
    if (printer_->outputFormat() == QPrinter::PdfFormat) GiveSheetMargins(*printer_);
}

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
    return std::max(1, static_cast<int>(paintRect().height() / metrics().lineSpacing()));
}

qreal QPrinterBackend::lineWidth() const { return paintRect().width(); }

QRect QPrinterBackend::paintRect() const {
    return printer_->pageLayout().paintRectPixels(printer_->resolution());
}

QString QPrinterBackend::nextFreeFileName() {
    const QFileInfo first(firstOutputFile_);
    QString name;
    do {
        name = first.path() + '/' + first.completeBaseName() + '-' +
               QString::number(nextNumber_++) + '.' + first.suffix();
    } while (QFileInfo::exists(name));
    return name;
}

void QPrinterBackend::beginDocument() {
    if (!firstOutputFile_.isEmpty() && !filesWritten_.isEmpty())
        printer_->setOutputFileName(nextFreeFileName());
    if (!painter_.begin(printer_.get())) {
        throw UiError(kErrPrinter, "The printer could not start the document", "Tavrix.Printer");
    }
    if (!firstOutputFile_.isEmpty()) filesWritten_ << printer_->outputFileName();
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
