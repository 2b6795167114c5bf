#pragma once
// TextBox: the multi-line text box of the program's windows (the SQL window), with the colour
// and font members the display options set. It starts in the text box's standard colours:
// the system's window and window-text colours.

#include <QPlainTextEdit>

#include "app/ColorMembers.h"
#include "ui/FontMembers.h"

namespace tavrix::app {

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

    QString Text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(text); }
};

}  // namespace tavrix::app
