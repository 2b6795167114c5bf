#pragma once

#include <QString>

namespace tavrix::app {

// The version text shown on the splash window and in the main window's caption.
inline const QString kVersionText = QStringLiteral("1.0");

}  // namespace tavrix::app
