#pragma once
// Where a Printer's output goes: a real printer or a PDF file (QPrinterBackend), or a recording
// that tests read back. Positions are in the backend's own units; lines count from 0 on each
// page. The Printer decides where text goes; a backend only puts it there.

#include <QFont>
#include <QString>
#include <QStringList>
#include <limits>

namespace tavrix::ui {

class PrintBackend {
  public:
    virtual ~PrintBackend() = default;

    virtual QFont font() const = 0;
    virtual void setFont(const QFont& font) = 0;
    // The unit of print columns: the average character width of the current font.
    virtual qreal averageCharWidth() const = 0;
    virtual qreal textWidth(const QString& text) const = 0;
    virtual int linesPerPage() const = 0;
    // How wide a line may be; text that would run past it goes on on the next line.
    virtual qreal lineWidth() const { return std::numeric_limits<qreal>::infinity(); }

    virtual void beginDocument() = 0;
    virtual void beginPage() = 0;
    virtual void placeText(int line, qreal x, const QString& text) = 0;
    // linesUsed counts the page's lines, empty ones included.
    virtual void endPage(int linesUsed) = 0;
    virtual void endDocument() = 0;
    // The files the documents went to so far, in order; none for a printer.
    virtual QStringList filesWritten() const { return {}; }
};

}  // namespace tavrix::ui
