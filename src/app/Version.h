#pragma once

#include <QString>

#include "engine/base/Version.h"

namespace tavrix::app {

// The version text shown on the splash window and in the main window's caption.
inline const QString kVersionText = QString::fromUtf8(kVersion.data(), kVersion.size());

}  // namespace tavrix::app
