#pragma once
// Prints on a QPrinter: a real printer or a PDF file, as chosen in the printer dialog. Each
// document is a print job of its own; for a PDF file the second and later documents go to
// "<name>-2.pdf", "<name>-3.pdf", ... so that no document overwrites another.

#include <QPainter>
#include <memory>

#include "ui/PrintBackend.h"

class QPrinter;

namespace tavrix::ui {

class QPrinterBackend : public PrintBackend {
  public:
    explicit QPrinterBackend(std::unique_ptr<QPrinter> printer);
    ~QPrinterBackend() override;

    QFont font() const override { return font_; }
    void setFont(const QFont& font) override;
    qreal averageCharWidth() const override;
    qreal textWidth(const QString& text) const override;
    int linesPerPage() const override;
    qreal lineWidth() const override;

    void beginDocument() override;
    void beginPage() override;
    void placeText(int line, qreal x, const QString& text) override;
    void endPage(int linesUsed) override;
    void endDocument() override;

  private:
    QFontMetricsF metrics() const;
    QRect paintRect() const;

    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    QFont font_;
    QString firstOutputFile_;
    int documents_ = 0;
    int pagesInDocument_ = 0;
};

}  // namespace tavrix::ui
