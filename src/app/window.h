#pragma once

#include <QMainWindow>

namespace vellaro {

// Gives a window with a menu bar its designed client area below the menu.
void fixeZoneClient(QMainWindow* window, int width, int height);

// Centres a window on the screen that shows it (or on the primary screen).
void centreSurEcran(QWidget* window);

} // namespace vellaro
