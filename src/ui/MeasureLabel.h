#pragma once
// MeasureLabel: a label that sizes itself to its caption, used to measure texts the way a grid
// cell shows them. Width() is the caption's width in twips in the label's font, exactly the
// width a Grid with the same font gives the same text (both go through TextMeasure/CellText).
// Forms keep it hidden and copy a grid's font onto it before measuring.

#include <QWidget>

#include "ui/FontMembers.h"
#include "ui/TextMeasure.h"

namespace tavrix::ui {

class MeasureLabel : public QWidget, public FontMembers<MeasureLabel> {
    Q_OBJECT
  public:
    explicit MeasureLabel(QWidget* parent = nullptr);

    const QString& Caption() const { return caption_; }
    void setCaption(const QString& caption);

    // The caption's width in twips, unrounded.
    double Width() const { return widthTwips_; }
    // The width text would give as the caption, in twips, measured without making it the
    // caption: for measuring many texts in a row.
    double widthOf(QStringView text) const { return measure_.toTwips(measure_.widthPixels(text)); }
    QSize sizeHint() const override;

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void measureCaption();
    void fitToCaption();

    QString caption_;
    TextMeasure measure_;
    qreal widthPixels_ = 0;
    double widthTwips_ = 0;
};

}  // namespace tavrix::ui
