#pragma once
// The display option record of an object's current colours and font: what a missing record is
// created from, and what SAVE stores from the sample.

#include "store/SettingsDatabase.h"

namespace tavrix::options {

template <class Obj>
store::DisplayOptionRecord DisplayOptionOf(const Obj& obj) {
    store::DisplayOptionRecord record;
    // A system colour (&H800000nn) is kept as the negative 32-bit value it reads as.
    record.BackColor = static_cast<int32_t>(obj.BackColor());
    record.ForeColor = static_cast<int32_t>(obj.ForeColor());
    record.Bold = obj.FontBold();
    record.Italic = obj.FontItalic();
    record.FontName = obj.FontName().toStdString();
    record.Size = obj.FontSize();
    record.Strikethru = obj.FontStrikethru();
    record.Underscore = obj.FontUnderline();
    return record;
}

}  // namespace tavrix::options
