#include "app/application.h"
#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "ui/widgets/cadence.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Ties the windows to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.vellaro.Vellaro"));
    vellaro::nettoieEtatAvx();
    vellaro::prepareApplication(app);
    vellaro::creerFenetres();
    vellaro::ouvreFenetrePrincipale();
    const int code = app.exec();
    vellaro::detruireFenetres();
    return code;
}
