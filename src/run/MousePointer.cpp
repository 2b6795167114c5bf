#include "run/MousePointer.h"

#include <QGuiApplication>

namespace tavrix::run {

void SetMousePointer(MousePointer pointer) {
    if (pointer == MousePointer::Hourglass) {
        if (QGuiApplication::overrideCursor())
            QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace tavrix::run
