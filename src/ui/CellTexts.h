#pragma once
// The texts of a grid's cells, kept in a few large buffers: each cell is a span of one. A
// results grid holds over 165,000 cells; a string of its own per cell cost an allocation to
// make each and again to free each when the window closed, where the buffers cost a few. A
// buffer is never grown past its room once full (a new one is started), so no text is ever
// copied to a larger place as the cells come. Cells that show the same text may share one
// span, so a text repeated down a column is kept once.

#include <QString>
#include <QStringView>
#include <vector>

namespace tavrix::ui {

class CellTexts {
  public:
    // Where a cell's text lies: its buffer, and its place there.
    struct Span {
        int buffer = 0;
        qsizetype begin = 0;
        qsizetype size = 0;
        bool operator==(const Span&) const = default;
    };

    CellTexts();

    std::size_t size() const { return spans_.size(); }
    QStringView text(std::size_t cell) const {
        const Span span = spans_[cell];
        return QStringView(buffers_[static_cast<std::size_t>(span.buffer)])
            .mid(span.begin, span.size);
    }
    Span span(std::size_t cell) const { return spans_[cell]; }

    // Room for cells cells, made at once.
    void reserve(std::size_t cells) { spans_.reserve(cells); }

    // Adds a cell showing text; returns its span.
    Span add(QStringView text);
    // Adds a cell whose text write appends to the buffer it is handed; returns its span.
    template <class Write>
    Span addWritten(Write&& write) {
        return add(written(write));
    }
    // Adds a cell showing the text of span, which another cell already shows.
    Span add(Span shared);

    // Gives the cell a text of its own.
    void set(std::size_t cell, QStringView text);
    // Keeps the first count cells, or adds empty cells up to count.
    void resize(std::size_t count);
    // Drops count cells from first on.
    void erase(std::size_t first, std::size_t count);
    // The cells laid out again from rows of fromCols cells into rows of toCols: each row keeps
    // its first cells, and a wider row gains empty ones.
    void reshape(std::size_t rows, std::size_t fromCols, std::size_t toCols);

  private:
    // Writes a text into the buffers through write; returns where it lies.
    template <class Write>
    Span written(Write&& write) {
        QString& buffer = openBuffer();
        const qsizetype begin = buffer.size();
        write(buffer);
        return Span{static_cast<int>(buffers_.size() - 1), begin, buffer.size() - begin};
    }
    // The buffer the next text goes into: the last, or a new one once the last is full.
    QString& openBuffer();
    qsizetype bufferedChars() const;
    // Counts the characters of cells given up and writes the buffer anew when they have come
    // to outweigh the rest, so a grid rewritten cell by cell does not grow without end.
    void dropped(Span span);
    void compact();

    std::vector<QString> buffers_;
    std::vector<Span> spans_;
    // Characters of the buffers that may no longer be shown (shared spans are counted as if
    // they were not, so the count only ever errs high and a compaction may come early).
    qsizetype unused_ = 0;
};

}  // namespace tavrix::ui
