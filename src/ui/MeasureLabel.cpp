/*
 * Keeps a caption measured in pixels and twips by TextMeasure, measuring again when the caption or
 * the widget's font changes. Only a shown label resizes to the measurement; showEvent fits a label
 * whose caption or font changed while it was hidden. Painting uses CellLayout with the measuring
 * font, as grid cells do.
 */
#include "ui/MeasureLabel.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

#include "ui/CellText.h"
#include "ui/Twips.h"

namespace tavrix::ui {

// measure_ starts with the widget's font; later font changes reach it through changeEvent.
MeasureLabel::MeasureLabel(QWidget* parent) : QWidget(parent), measure_(font()) {}

void MeasureLabel::setCaption(const QString& caption) {
    caption_ = caption;
    measureCaption();
    // A hidden label only needs its width; the geometry follows when it is shown.
    if (isVisible()) fitToCaption();
}

QSize MeasureLabel::sizeHint() const {
    // Both sides are rounded up so the caption is never cut: 52.2 pixels wide gives 53.
    return {static_cast<int>(std::ceil(widthPixels_)),
            static_cast<int>(std::ceil(QFontMetricsF(measure_.font()).height()))};
}

void MeasureLabel::measureCaption() {
    widthPixels_ = measure_.widthPixels(caption_);
    widthTwips_ = measure_.toTwips(widthPixels_);
}

void MeasureLabel::fitToCaption() {
    resize(sizeHint());
    update();
}

void MeasureLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // measure_ takes the new font before measuring, or Width would still report the old font's
        // width.
        measure_.setFont(font());
        measureCaption();
        if (isVisible()) fitToCaption();
    }
    // The base class still sees every event, font change or not.
    QWidget::changeEvent(event);
}

void MeasureLabel::showEvent(QShowEvent* event) {
    fitToCaption();
    QWidget::showEvent(event);
}

void MeasureLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    CellLayout(caption_, measure_.font()).draw(painter, rect(), Qt::AlignLeft);
}

}  // namespace tavrix::ui
