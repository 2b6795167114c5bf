#pragma once
// Applying a display option record to a display area's object: any control with the colour
// and font members (BackColor, ForeColor, FontBold, ...), such as Grid, TextBox and PanelLabel.

#include "store/SettingsDatabase.h"
#include "ui/OleColor.h"

namespace tavrix::shared {

// The display-area keys of the five configurable objects of the main window.
inline constexpr const char* kSqlWindowKey = "SQL Window";
inline constexpr const char* kHelpWindowKey = "Help Window";
inline constexpr const char* kQdGridKey = "QD Grid";
inline constexpr const char* kTblGridKey = "TBL Grid";
inline constexpr const char* kColGridKey = "COL Grid";

// Assigns the record's fields to the object's properties, in the record's order.
template <class Obj>
void ApplyDisplayOption(Obj& obj, const store::DisplayOptionRecord& record) {
    obj.setBackColor(static_cast<ui::OleColor>(record.BackColor));
    obj.setForeColor(static_cast<ui::OleColor>(record.ForeColor));
    obj.setFontBold(record.Bold);
    obj.setFontItalic(record.Italic);
    obj.setFontName(QString::fromStdString(record.FontName));
    obj.setFontSize(record.Size);
    obj.setFontStrikethru(record.Strikethru);
    obj.setFontUnderline(record.Underscore);
}

}  // namespace tavrix::shared
