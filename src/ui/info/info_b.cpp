#include "ui/info/info_b.h"

#include "ui/widgets/errorbox.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/window.h"
#include "core/info/illustration.h"
#include "core/model/donnees.h"
#include "ui/widgets/imageview.h"

#include <QDir>
#include <QFile>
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
    Illustration->hide();
    colonne->addWidget(Illustration);
    setCentralWidget(client);

    QMenuBar* menu = menuBar();
    MPresentation = menu->addAction(QStringLiteral("&Zone d'ombre et structure du globe"));
    MRais = menu->addAction(QStringLiteral("Les &rais sismiques"));
    MMoho = menu->addAction(QStringLiteral("La recherche du &Moho"));
    MLVZ = menu->addAction(QStringLiteral("La &LVZ"));
    MHodochrone = menu->addAction(QStringLiteral("L'&hodochrone"));
    MOndesS = menu->addAction(QStringLiteral("Les ondes &S et le noyau liquide"));
    vellaro::fermeParClavier(this);
    int tag = 0;
    for (QAction* item : {MPresentation, MRais, MMoho, MLVZ, MHodochrone, MOndesS}) {
        item->setData(tag++);
        connect(item, &QAction::triggered, this, [this, item] { MonMenuClick(item); });
    }

    vellaro::fixeZoneClient(this, 676, 439);
    move(294, 146);
}

bool TInfo_b::Affiche(int I)
{
    Illustration->setVisible(I == 2);
    Texte->clear();

    const QString nom = QStringLiteral("info%1.txt").arg(I);
    // The folder is that of the whole set: a teacher's own texts in the working
    // folder are never mixed with the shipped ones.
    QStringList textes;
    for (int k = 0; k <= 5; ++k)
        textes << QStringLiteral("info%1.txt").arg(k);
    const QString dossier = vellaro::dossierDonnees(textes);
    QFile fichier(dossier.isEmpty() ? nom : QDir(dossier).filePath(nom));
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
