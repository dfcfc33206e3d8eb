#include "app/application.h"

#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "ui/widgets/raccourcis.h"
#include "ui/widgets/window.h"
#include "ui/hodochrone/fhodochrone.h"
#include "ui/sismogrammes/fsismogrammes.h"
#include "ui/localisation/flocalisation.h"
#include "ui/info/apropos.h"
#include "ui/info/info_b.h"
#include "ui/lvz/formdetsurf.h"
#include "ui/moho/fmoho.h"
#include "ui/output/fgestimp.h"
#include "core/raster/draw.h"
#include "core/lecon/lecon.h"
#include "core/model/modeles.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QScreen>
#include <QStyleFactory>
#include <QTranslator>

#include <memory>

namespace vellaro {

namespace {

// The models of the running program; the main window holds it by reference,
// so it goes after the windows.
std::unique_ptr<MagasinModeles> modelesDuProgramme;
// The lesson's state, shared by the windows; like the store, it outlives them.
std::unique_ptr<Lecon> leconDuProgramme;

// Qt 6 moved the file dialogs' type names to a context that its French
// catalogue does not translate yet, so "Folder" showed in English.
class TraductionsManquantes : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* contexte, const char* source, const char*, int) const override
    {
        if (qstrcmp(contexte, "QAbstractFileIconProvider") != 0)
            return {};
        static const QHash<QByteArray, QString> noms{
            {"Folder", QStringLiteral("Dossier")},   {"Drive", QStringLiteral("Lecteur")},
            {"Shortcut", QStringLiteral("Raccourci")}, {"Unknown", QStringLiteral("Inconnu")},
            {"File", QStringLiteral("Fichier")},
        };
        return noms.value(QByteArray(source));
    }
};

} // namespace

void prepareApplication(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
    app.installTranslator(new TraductionsManquantes(&app));

    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    donnePrioriteAuxRaccourcis();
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
    if (fenetres().Form1)
        return;
    annonceFermeture(false);
    modelesDuProgramme = std::make_unique<MagasinModeles>();
    leconDuProgramme = std::make_unique<Lecon>();
    fenetres().Form1 = new TForm1(*modelesDuProgramme, *leconDuProgramme);
    fenetres().Principale = fenetres().Form1;
    fenetres().FMoho = new TFMoho;
    fenetres().Info_b = new TInfo_b;
    fenetres().FormDetSurf = new TFormDetSurf;
    fenetres().APropos = new TAPropos;
    fenetres().FHodochrone = new TFHodochrone(*leconDuProgramme);
    fenetres().FSismogrammes = new TFSismogrammes(*leconDuProgramme);
    fenetres().FLocalisation = new TFLocalisation(*leconDuProgramme);
    // The other windows stay above the main window, which is maximised.
    for (QWidget* fenetre : std::initializer_list<QWidget*>{fenetres().FMoho, fenetres().Info_b,
                                                            fenetres().FormDetSurf,
                                                            fenetres().APropos, fenetres().FHodochrone,
                                                            fenetres().FSismogrammes, fenetres().FLocalisation})
        rattacheA(fenetre, fenetres().Form1);
    QObject::connect(fenetres().FHodochrone, &TFHodochrone::visibiliteChangee,
                     fenetres().Form1->AfHodochrone, &QAction::setChecked);
    QObject::connect(fenetres().FSismogrammes, &TFSismogrammes::visibiliteChangee,
                     fenetres().Form1->AfSismogrammes, &QAction::setChecked);
    QObject::connect(fenetres().FLocalisation, &TFLocalisation::visibiliteChangee,
                     fenetres().Form1->AfLocalisation, &QAction::setChecked);
}

void ouvreFenetrePrincipale()
{
    TForm1* f = fenetres().Form1;
    // Without a window manager "maximised" means nothing: cover the screen anyway.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        f->setGeometry(screen->availableGeometry());
    f->showMaximized();
}

void detruireFenetres()
{
    delete fenetres().FLocalisation;
    fenetres().FLocalisation = nullptr;
    delete fenetres().FSismogrammes;
    fenetres().FSismogrammes = nullptr;
    delete fenetres().FHodochrone;
    delete fenetres().Fgestimp;
    delete fenetres().APropos;
    delete fenetres().FormDetSurf;
    delete fenetres().Info_b;
    delete fenetres().FMoho;
    delete fenetres().Form1;
    fenetres().Fgestimp = nullptr;
    fenetres().FHodochrone = nullptr;
    fenetres().APropos = nullptr;
    fenetres().FormDetSurf = nullptr;
    fenetres().Info_b = nullptr;
    fenetres().FMoho = nullptr;
    fenetres().Form1 = nullptr;
    fenetres().Principale = nullptr;
    modelesDuProgramme.reset();
    leconDuProgramme.reset();
}

} // namespace vellaro
