#include "ui/CellTexts.h"

#include <map>
#include <utility>

namespace tavrix::ui {

namespace {
// The room of each buffer, in characters: large enough that a results grid needs a few dozen,
// small enough that a grid of a few cells costs little.
constexpr qsizetype kBufferRoom = 32 * 1024;
// Below this the buffers are never written anew: a small grid's leftovers cost nothing.
constexpr qsizetype kCompactFrom = 64 * 1024;
}  // namespace

CellTexts::CellTexts() { buffers_.emplace_back(); }

QString& CellTexts::openBuffer() {
    QString* last = &buffers_.back();
    if (last->size() >= kBufferRoom) last = &buffers_.emplace_back();
    // A text longer than the room left grows the buffer once; the next text starts a new one.
    if (last->capacity() < kBufferRoom) last->reserve(kBufferRoom);
    return *last;
}

CellTexts::Span CellTexts::add(QStringView text) {
    return addWritten([text](QString& buffer) { buffer.append(text); });
}

CellTexts::Span CellTexts::add(Span shared) {
    spans_.push_back(shared);
    return shared;
}

void CellTexts::set(std::size_t cell, QStringView text) {
    dropped(spans_[cell]);
    spans_[cell] = written([text](QString& buffer) { buffer.append(text); });
    if (unused_ > kCompactFrom && unused_ * 2 > bufferedChars()) compact();
}

void CellTexts::resize(std::size_t count) {
    for (std::size_t cell = count; cell < spans_.size(); ++cell) dropped(spans_[cell]);
    spans_.resize(count);
}

void CellTexts::erase(std::size_t first, std::size_t count) {
    const auto from = spans_.begin() + static_cast<std::ptrdiff_t>(first);
    for (auto it = from; it != from + static_cast<std::ptrdiff_t>(count); ++it) dropped(*it);
    spans_.erase(from, from + static_cast<std::ptrdiff_t>(count));
}

void CellTexts::reshape(std::size_t rows, std::size_t fromCols, std::size_t toCols) {
    std::vector<Span> reshaped(rows * toCols);
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t col = 0; col < fromCols; ++col) {
            const Span span = spans_[row * fromCols + col];
            if (col < toCols)
                reshaped[row * toCols + col] = span;
            else
                dropped(span);
        }
    }
    spans_ = std::move(reshaped);
}

void CellTexts::dropped(Span span) { unused_ += span.size; }

qsizetype CellTexts::bufferedChars() const {
    qsizetype chars = 0;
    for (const QString& buffer : buffers_) chars += buffer.size();
    return chars;
}

void CellTexts::compact() {
    CellTexts kept;
    kept.reserve(spans_.size());
    // Cells that shared a span share its new one.
    std::map<std::pair<int, qsizetype>, Span> moved;
    for (const Span& span : spans_) {
        if (span.size == 0) {
            kept.add(Span{});
            continue;
        }
        auto [it, first] = moved.try_emplace({span.buffer, span.begin});
        if (first)
            it->second = kept.add(QStringView(buffers_[static_cast<std::size_t>(span.buffer)])
                                      .mid(span.begin, span.size));
        else
            kept.add(it->second);
    }
    *this = std::move(kept);
}

}  // namespace tavrix::ui
