/*
 * Builds the information window around an empty central widget; Affiche ignores its argument and
 * reports true.
 */
#include "info/info_b.h"

#include "app/window.h"

TInfo_b::TInfo_b(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Informations"));
    setCentralWidget(new QWidget(this));
    vellaro::fixeZoneClient(this, 676, 439);
    move(294, 146);
}

bool TInfo_b::Affiche(int)
{
    return true;
}
