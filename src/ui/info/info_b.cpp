/*
 * Shows one text page at a time in a read-only editor, with a picture underneath for a single
 * page. The constructor gives each menu entry its page number as data; a choice passes through
 * MonMenuClick to Affiche, which reads the text from disk on every call. Affiche also moves the
 * menu tick, so a direct call leaves the window in the same state as a choice in the menu.
 */
#include "ui/info/info_b.h"

#include "ui/widgets/errorbox.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/window.h"
#include "core/info/illustration.h"
#include "core/model/donnees.h"
#include "ui/widgets/imageview.h"

#include <QFile>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TInfo_b::TInfo_b(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Informations"));

    auto* client = new QWidget(this);
    auto* colonne = new QVBoxLayout(client);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    Texte = new QPlainTextEdit(client);
    Texte->setReadOnly(true);
    Texte->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    colonne->addWidget(Texte);
    Illustration = new vellaro::ImageView(client);
    Illustration->setFixedHeight(210);
    Illustration->setAutoFillBackground(true);
    QPalette pal = Illustration->palette();
    pal.setColor(QPalette::Window, vellaro::couleurFace());
    Illustration->setPalette(pal);
    Illustration->setBitmap(vellaro::illustrationMoho());
    // A hidden widget takes no room in the layout, so the text has the full height until Affiche
    // shows the picture.
    Illustration->hide();
    colonne->addWidget(Illustration);
    setCentralWidget(client);

    // One menu holds every page, so that none falls behind the menu bar's
    // overflow arrow however narrow the window; the tick shows the page read.
    MPages = menuBar()->addMenu(QStringLiteral("&Pages"));
    auto* groupe = new QActionGroup(this);
    // The order here is the page numbering: the first entry gets tag 0 and reads info0.txt, the
    // last gets 7. Moving an entry also means renaming files and changing the picture's page in
    // Affiche.
    const std::pair<QAction**, QString> entrees[kNbPages] = {
        {&MPresentation, QStringLiteral("&Zone d'ombre et structure du globe")},
        {&MRais, QStringLiteral("Les &rais sismiques")},
        {&MMoho, QStringLiteral("La recherche du &Moho")},
        {&MLVZ, QStringLiteral("La &LVZ")},
        {&MHodochrone, QStringLiteral("L'&hodochrone")},
        {&MOndesS, QStringLiteral("Les ondes &S et le noyau liquide")},
        {&MSismogramme, QStringLiteral("Lire un sismo&gramme")},
        {&MLocalisation, QStringLiteral("Locali&ser un séisme")},
    };
    int tag = 0;
    for (const auto& [membre, titre] : entrees) {
        QAction* item = MPages->addAction(titre);
        item->setData(tag++);
        item->setCheckable(true);
        // The group is exclusive by default, so ticking one page unticks the previous one.
        groupe->addAction(item);
        // Connected to triggered, which setChecked does not emit; the tick set by Affiche
        // therefore does not load the page a second time.
        connect(item, &QAction::triggered, this, [this, item] { MonMenuClick(item); });
        *membre = item;
    }
    vellaro::fermeParClavier(this);

    vellaro::fixeZoneClient(this, 676, 439);
    move(294, 146);
}

bool TInfo_b::Affiche(int I)
{
    // Page 2 is the Moho entry. Picture and text are reset before the file is tried, so a failed
    // read leaves an empty page, not the previous page's text.
    Illustration->setVisible(I == 2);
    Texte->clear();

    // Guards at() against a bad index; the tick then stays where it was, and the file is still
    // looked for.
    if (I >= 0 && I < kNbPages)
        MPages->actions().at(I)->setChecked(true);
    const QString nom = QStringLiteral("info%1.txt").arg(I);
    const QString chemin = vellaro::cheminDonnees(nom);
    // With an empty path the bare name is tried, which QFile resolves against the current
    // directory.
    QFile fichier(chemin.isEmpty() ? nom : chemin);
    if (!fichier.open(QIODevice::ReadOnly | QIODevice::Text)) {
        vellaro::afficheErreur(
            this, QStringLiteral("Impossible de lire le fichier « %1 » : %2.")
                      .arg(nom, fichier.exists() ? QStringLiteral("lecture refusée")
                                                 : QStringLiteral("fichier introuvable")));
        return false;
    }
    Texte->setPlainText(QString::fromUtf8(fichier.readAll()));
    return true;
}

void TInfo_b::MonMenuClick(QAction* Sender)
{
    Affiche(Sender->data().toInt());
}
