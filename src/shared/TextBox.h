#pragma once
// TextBox: the multi-line text box of the program's windows (the SQL window), with the colour
// and font members the display options set. It starts in the text box's standard colours:
// the system's window and window-text colours.
//
// The box shows its text as lines; the program sees every line break of it as the two
// characters carriage return and line feed, and SelStart and SelLength count characters of
// that text, a line break counting as two. A text put into the box may break its lines with
// CR LF, LF or CR alone; each becomes one line break. What the user types or pastes breaks
// lines only that way: Shift+Enter and a pasted line or paragraph separator (U+2028, U+2029)
// become a line break too, never a character of their own in the SQL.

#include <QPlainTextEdit>

#include "shared/ColorMembers.h"
#include "ui/FontMembers.h"

namespace tavrix::shared {

inline constexpr ui::OleColor kSystemWindow = ui::kSystemColorFlag | 0x05;
inline constexpr ui::OleColor kSystemWindowText = ui::kSystemColorFlag | 0x08;

class TextBox : public QPlainTextEdit,
                public ColorMembers<TextBox>,
                public ui::FontMembers<TextBox> {
    Q_OBJECT
  public:
    static constexpr QPalette::ColorRole kBackRole = QPalette::Base;
    static constexpr QPalette::ColorRole kForeRole = QPalette::Text;

    explicit TextBox(QWidget* parent = nullptr);

    // The text, each line break as CR LF.
    QString Text() const;
    void setText(const QString& text) { setPlainText(text); }

    // Where the selection starts (the caret when nothing is selected), from 0.
    int SelStart() const;
    // Puts the caret there, selecting nothing; past the end of the text it stands at the end.
    // A negative offset raises UiError 380.
    void setSelStart(int offset);
    // How many characters the selection covers.
    int SelLength() const;
    // Selects length characters from SelStart, up to the end of the text at most. A negative
    // length raises UiError 380.
    void setSelLength(int length);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    // Offsets in Text() and positions in the document differ by one per line break before them.
    int textOffset(int position) const;
    int documentPosition(int offset) const;
};

}  // namespace tavrix::shared
