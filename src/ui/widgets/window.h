#pragma once

#include <QMainWindow>
#include <functional>

namespace vellaro {

// Gives a window with a menu bar its designed client area below the menu.
void fixeZoneClient(QMainWindow* window, int width, int height);
class MiseAEchelle;

// A client area laid out at fixed places becomes the window's central widget,
// designed `width` x `height`: every control recorded in `echelle` grows or
// shrinks with the window by one factor, and `change` runs after each new
// factor, to redraw the pictures at it.
void zoneAEchelle(QMainWindow* window, QWidget* zone, MiseAEchelle& echelle, int width,
                  int height, std::function<void()> change);

// Shrinks a window to the available area of its screen, frame included, if it
// is larger: a window designed for a larger screen must not spill off a small
// one. Its client area keeps its proportions. Until its first showing its
// frame is estimated from `modele`.
void tiensDansEcran(QWidget* window, const QWidget* modele);

// The widget now shows on a screen that may have another pixel ratio: its
// pictures are to be drawn again at it.
bool changeDEcran(const QEvent* e);

// Ctrl+W closes a window that has no "Fermer" item, as it closes those that have.
void fermeParClavier(QWidget* window);

// Frame size of a top-level window. Until its first showing the window manager
// has not framed it, so the frame margins of `modele`, a framed window of the
// same program, stand in for its own.
QSize tailleCadre(const QWidget* window, const QWidget* modele);

// Moves a top-level window to coin(frame size). A window not framed yet is
// placed with the estimate above, then placed again once the window manager
// has framed it, so that it lands at the same place every time.
void placeFenetre(QWidget* window, const QWidget* modele,
                  const std::function<QPoint(const QSize&)>& coin);

// Centres a window on the screen that shows it (or on the primary screen).
void centreSurEcran(QWidget* window);

// Centres a top-level window's frame on its screen, placed as placeFenetre
// places it: before its first showing its frame is estimated from `modele`.
void centreCadreSurEcran(QWidget* window, const QWidget* modele);

// Makes `fenetre` a window of its own that the window manager keeps above
// `principale` (transient for it), as dialogs and tool windows are: a click on
// the maximised main window no longer buries it. Minimising it never takes the
// main window along: where the window manager would, it is hidden alone.
void rattacheA(QWidget* fenetre, QWidget* principale);

// Shows a window, restores it if it was minimised, and brings it to the front.
void metDevant(QWidget* fenetre);

// Centres a top-level window's frame on the frame of `principale`, placed as
// placeFenetre places it.
void centreSurFenetre(QWidget* fenetre, const QWidget* principale);

} // namespace vellaro
