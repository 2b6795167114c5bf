#pragma once
// Prints on a QPrinter: a real printer or a PDF file, as chosen in the printer dialog. Each
// document is a print job of its own; for a PDF file the first goes to the file chosen and each
// later one to the first free name of "<name>-2.pdf", "<name>-3.pdf", ..., so that no document
// overwrites another, nor a file the user did not choose.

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
    QStringList filesWritten() const override { return filesWritten_; }

  private:
    QFontMetricsF metrics() const;
    QRect paintRect() const;
    // The first "<name>-<n>.<suffix>" beside the chosen file, n counting on from the last used,
    // that names no file yet.
    QString nextFreeFileName();

    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    QFont font_;
    QString firstOutputFile_;
    QStringList filesWritten_;
    int nextNumber_ = 2;
    int pagesInDocument_ = 0;
};

}  // namespace tavrix::ui
