#include "app/application.h"

#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "ui/hodochrone/fhodochrone.h"
#include "ui/info/apropos.h"
#include "ui/info/info_b.h"
#include "ui/lvz/formdetsurf.h"
#include "ui/moho/fmoho.h"
#include "ui/output/fgestimp.h"
#include "core/raster/draw.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QStyleFactory>
#include <QTranslator>

namespace vellaro {

TForm1* Form1 = nullptr;
TFMoho* FMoho = nullptr;
TInfo_b* Info_b = nullptr;
TFormDetSurf* FormDetSurf = nullptr;
TAPropos* APropos = nullptr;
TFgestimp* Fgestimp = nullptr;
TFHodochrone* FHodochrone = nullptr;

void prepareApplication(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);

    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette pal = app.palette();
    pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    pal.setColor(QPalette::Button, QColor(0xF0, 0xF0, 0xF0));
    // Greyed captions still read (5:1 on the face grey); a disabled box may
    // hold a computed result, so its text stays dark.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x66, 0x66, 0x66));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x66, 0x66, 0x66));
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(0x20, 0x20, 0x20));
    app.setPalette(pal);

    // The windows were laid out for an 11-pixel sans face of Arial's widths.
    QFont font(defaultFamily());
    font.setPixelSize(11);
    app.setFont(font);

    // The main window's closing ends the program, whatever else is open.
    app.setQuitOnLastWindowClosed(false);
}

void creerFenetres()
{
    if (Form1)
        return;
    Form1 = new TForm1;
    FMoho = new TFMoho;
    Info_b = new TInfo_b;
    FormDetSurf = new TFormDetSurf;
    APropos = new TAPropos;
    FHodochrone = new TFHodochrone;
    QObject::connect(FHodochrone, &TFHodochrone::visibiliteChangee, Form1->AfHodochrone,
                     &QAction::setChecked);
}

void detruireFenetres()
{
    delete FHodochrone;
    delete Fgestimp;
    delete APropos;
    delete FormDetSurf;
    delete Info_b;
    delete FMoho;
    delete Form1;
    Fgestimp = nullptr;
    FHodochrone = nullptr;
    APropos = nullptr;
    FormDetSurf = nullptr;
    Info_b = nullptr;
    FMoho = nullptr;
    Form1 = nullptr;
}

} // namespace vellaro
