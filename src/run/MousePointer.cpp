#include "run/MousePointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace tavrix::run {

void SetMousePointer(MousePointer pointer) {
    const QCursor cursor(pointer == MousePointer::Hourglass ? Qt::WaitCursor : Qt::ArrowCursor);
    // One pointer lies over the windows at a time: it is swapped, never stacked.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
}

}  // namespace tavrix::run
