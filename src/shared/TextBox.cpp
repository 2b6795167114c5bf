#include "shared/TextBox.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <algorithm>

#include "ui/UiError.h"

namespace tavrix::shared {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

void requireNotNegative(int value, const char* property) {
    if (value < 0)
        throw ui::UiError(380, std::string("Invalid property value: ") + property, "TextBox");
}

}  // namespace

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setBackColor(kSystemWindow);
    setForeColor(kSystemWindowText);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

// Read raw: the plain-text form would turn a non-breaking space into a plain one and a line
// separator into a line break, changing the SQL the user typed.
QString TextBox::Text() const {
    return document()->toRawText().replace(QChar::ParagraphSeparator, kLineBreak);
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    // Shift+Enter would put a line separator inside the line; it breaks the line like Enter.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers().testFlag(Qt::ShiftModifier)) {
        QKeyEvent plainEnter(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                             event->text(), event->isAutoRepeat(),
                             static_cast<quint16>(event->count()));
        QPlainTextEdit::keyPressEvent(&plainEnter);
        event->setAccepted(plainEnter.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextBox::insertFromMimeData(const QMimeData* source) {
    // Only the plain text is pasted; its line breaks of every kind become the box's own.
    QMimeData plain;
    plain.setText(source->text().replace(QChar::LineSeparator, QChar::ParagraphSeparator));
    QPlainTextEdit::insertFromMimeData(&plain);
}

int TextBox::SelStart() const { return textOffset(textCursor().selectionStart()); }

void TextBox::setSelStart(int offset) {
    requireNotNegative(offset, "SelStart");
    QTextCursor cursor = textCursor();
    cursor.setPosition(documentPosition(offset));
    setTextCursor(cursor);
}

int TextBox::SelLength() const {
    const QTextCursor cursor = textCursor();
    return textOffset(cursor.selectionEnd()) - textOffset(cursor.selectionStart());
}

void TextBox::setSelLength(int length) {
    requireNotNegative(length, "SelLength");
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    cursor.setPosition(start);
    cursor.setPosition(documentPosition(textOffset(start) + length), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

int TextBox::textOffset(int position) const {
    return position + document()->findBlock(position).blockNumber();
}

int TextBox::documentPosition(int offset) const {
    for (QTextBlock line = document()->begin(); line.isValid(); line = line.next()) {
        const int lineStart = line.position() + line.blockNumber();
        const int lineLength = line.length() - 1;  // without its break
        // An offset inside the line break, or past the last line, stands at the line's end.
        if (offset < lineStart + lineLength + kLineBreak.size() || !line.next().isValid())
            return line.position() + std::clamp(offset - lineStart, 0, lineLength);
    }
    return 0;
}

}  // namespace tavrix::shared
