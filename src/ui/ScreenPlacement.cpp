#include "ui/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tavrix::ui {

void centreOnScreen(QWidget& window) {
    if (window.windowState() != Qt::WindowNoState) return;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window.move((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
}

}  // namespace tavrix::ui
