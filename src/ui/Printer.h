#pragma once
// Printer: line-and-column text printing on a PrintBackend.
// - print() puts text at the current position and leaves the line open; line breaks inside
//   the text end lines.
// - moveToColumn(n) goes to print column n; columns count from 1 in units of the font's average
//   character width. When the position already stands past that column, printing goes on at
//   that column on the next line.
// - Text that would run past the end of the line is broken there and goes on at column 1 of
//   the next line, so nothing is cut off at the paper's edge.
// - A page that fills up ends by itself; newPage() ends the current one.
// - endDocument() closes the job. Pages are begun only when something is printed on them, so a
//   page end directly before the document's end adds no blank page.

#include <QFont>
#include <memory>

#include "ui/FontMembers.h"
#include "ui/PrintBackend.h"

namespace tavrix::ui {

class Printer : public FontMembers<Printer> {
  public:
    explicit Printer(std::shared_ptr<PrintBackend> backend);

    QFont font() const { return backend_->font(); }
    void setFont(const QFont& font) { backend_->setFont(font); }

    void print(const QString& text);
    void moveToColumn(int column);
    void endLine();
    void newPage();
    void endDocument();

  private:
    void placeSegment(const QString& segment);
    qsizetype charactersThatFit(const QString& text) const;
    void ensurePage();
    void endPageIfOpen();

    std::shared_ptr<PrintBackend> backend_;
    bool inDocument_ = false;
    bool onPage_ = false;
    bool lineHasText_ = false;
    int line_ = 0;
    qreal x_ = 0;
};

}  // namespace tavrix::ui
