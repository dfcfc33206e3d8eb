/*
 * Builds the Moho window: title, empty central widget and client size.
 */
#include "moho/fmoho.h"

#include "app/window.h"

TFMoho::TFMoho(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Vellaro et Moho"));
    setCentralWidget(new QWidget(this));
    vellaro::fixeZoneClient(this, 1013, 468);
}
