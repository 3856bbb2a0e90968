#pragma once

#include <QSize>

class QWidget;

namespace mikropic {

// The largest size a window's own area may take: its screen's available area less the frame drawn around it.
QSize RoomOnScreen(const QWidget& window);

// Resizes a window to `wanted`, no larger than RoomOnScreen allows, and moves it where it would reach beyond
// the available area, so that it lies on the screen whole with its frame, also where no window manager does so.
void ResizeOnScreen(QWidget& window, QSize wanted);

}  // namespace mikropic
