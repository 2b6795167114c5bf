/*
 * Positions top-level windows: centreOnScreen centres a window on the primary screen, and
 * placeBeside puts a window against its owner's frame within the owner's screen.
 */
#include "ui/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tavrix::ui {

void centreOnScreen(QWidget& window) {
    if (window.windowState() != Qt::WindowNoState) return;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A 1920x1080 screen and an 800x600 window give (560, 240).
    window.move((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
}

void placeBeside(QWidget& window, const QWidget& owner) {
    const QScreen* screen = owner.screen() ? owner.screen() : QGuiApplication::primaryScreen();
    const QRect room = screen->availableGeometry();
    const QRect ownerFrame = owner.frameGeometry();
    // A window not shown yet has no frame to measure; it gets one like the owner's.
    const int frameExtra = ownerFrame.width() - owner.width();
    const QRect frame(window.pos(), window.size() + QSize(frameExtra, frameExtra));

    const int roomRight = room.right() - ownerFrame.right();
    const int roomLeft = ownerFrame.left() - room.left();
    // The right side wins when the window fits there or has at least as much room as the left.
    const bool onRight = roomRight >= frame.width() || roomRight >= roomLeft;
    const int width = std::max(std::min(frame.width(), onRight ? roomRight : roomLeft),
                               window.minimumSizeHint().width() + frameExtra);
    window.resize(width - frameExtra, window.height());
    const int left = onRight ? ownerFrame.right() + 1 : ownerFrame.left() - width;
    // Keeps the bottom edge on screen without lifting the top above it: with room 0 to 1079 and a
    // 500-high frame, an owner top of 700 gives 580.
    const int lowestTop = std::max(room.top(), room.bottom() + 1 - frame.height());
    window.move(left, std::clamp(ownerFrame.top(), room.top(), lowestTop));
}

}  // namespace tavrix::ui
