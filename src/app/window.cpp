/*
 * Sizes a main window so that its central area keeps the designed dimensions, and centres a window
 * on the full screen area.
 */
#include "app/window.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

namespace vellaro {

void fixeZoneClient(QMainWindow* window, int width, int height)
{
    // menuBar() would create a bar where there is none, so menuWidget() is tested first.
    const int menu = window->menuWidget() ? window->menuBar()->sizeHint().height() : 0;
    if (window->centralWidget())
        window->centralWidget()->setMinimumSize(width, height);
    window->resize(width, height + menu);
}

void centreSurEcran(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    window->move(area.x() + (area.width() - window->width()) / 2,
                 area.y() + (area.height() - window->height()) / 2);
}

} // namespace vellaro
