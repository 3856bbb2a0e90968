/*
 * Keeps a window, counted together with the frame drawn around it, within the available area of
 * its screen.
 */
#include "app/window_geometry.h"

#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace mikropic {

namespace {

QSize frameAround(const QWidget& window) {
    return window.frameGeometry().size() - window.size();
}

// The start of a span of `length` moved inside [first, first + room), its start kept where the span fits.
int startWithin(int start, int length, int first, int room) {
    // The lower bound is applied last, so a span too long for the room starts at first: length 900
    // in a room of 800 from 0 gives min(start, -100), then 0.
    return std::max(first, std::min(start, first + room - length));
}

}  // namespace

QSize RoomOnScreen(const QWidget& window) {
    const QScreen* screen = window.screen();
    return screen ? screen->availableSize() - frameAround(window) : window.size();
}

void ResizeOnScreen(QWidget& window, QSize wanted) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        window.resize(wanted);
        return;
    }
    // The size is cut down before the place is worked out, since the place depends on the final
    // outer size.
    const QSize size = wanted.boundedTo(RoomOnScreen(window));
    const QRect area = screen->availableGeometry();
    const QSize outer = size + frameAround(window);
    const QPoint place = window.frameGeometry().topLeft();
    const QPoint onScreen(startWithin(place.x(), outer.width(), area.x(), area.width()),
                          startWithin(place.y(), outer.height(), area.y(), area.height()));
    window.resize(size);
    if (onScreen != place) {
        window.move(onScreen);
    }
}

}  // namespace mikropic
