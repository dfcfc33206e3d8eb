/*
 * Builds the surface-detail window: title, empty central widget, client size, then its place on
 * screen.
 */
#include "lvz/formdetsurf.h"

#include "app/window.h"

TFormDetSurf::TFormDetSurf(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Détail de la surface : zone d'ombre de la LVZ"));
    setCentralWidget(new QWidget(this));
    vellaro::fixeZoneClient(this, 1200, 390);
    vellaro::centreSurEcran(this);
}
