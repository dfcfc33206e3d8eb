#include "app/application.h"
#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "ui/widgets/cadence.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Ties the windows to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.vellaro.Vellaro"));
    vellaro::nettoieEtatAvx();
    vellaro::prepareApplication(app);
    vellaro::creerFenetres();
    // Without a window manager "maximised" means nothing: cover the screen anyway.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        vellaro::fenetres().Form1->setGeometry(screen->availableGeometry());
    vellaro::fenetres().Form1->showMaximized();
    const int code = app.exec();
    vellaro::detruireFenetres();
    return code;
}
