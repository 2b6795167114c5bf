#pragma once
// Whether a check box on the composing windows asks for its option.

#include <QCheckBox>

namespace tavrix::compose {

// A check box counts as ticked in any state but unchecked (a greyed box counts too).
inline bool Ticked(const QCheckBox& box) { return box.checkState() != Qt::Unchecked; }

}  // namespace tavrix::compose
