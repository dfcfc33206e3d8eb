#include "ui/widgets/dossiers.h"

#include "ui/widgets/errorbox.h"
#include "core/model/donnees.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QUrl>

namespace vellaro {

namespace {

const QString kCleDossier = QStringLiteral("dialogues/dernierDossier");

QSettings reglages()
{
    return QSettings(QStringLiteral("Vellaro"), QStringLiteral("vellaro"));
}

QString documents()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QFileInfo(docs).isDir())
        return docs;
    return QDir::homePath();
}

// The side bar names a folder after its last component and renames it whenever
// the folder's entry is refreshed; the shipped one keeps a caption of its own.
void nommeDansBarreLaterale(QFileDialog& dialogue, const QUrl& url, const QString& nom)
{
    auto* barre = dialogue.findChild<QListView*>(QStringLiteral("sidebar"));
    if (!barre || !barre->model())
        return;
    QAbstractItemModel* modele = barre->model();
    const auto renomme = [modele, url, nom] {
        for (int ligne = 0; ligne < modele->rowCount(); ++ligne) {
            const QModelIndex index = modele->index(ligne, 0);
            if (modele->data(index, Qt::UserRole + 1).toUrl() == url  // the side bar's URL role
                && index.data().toString() != nom)
                modele->setData(index, nom, Qt::DisplayRole);
        }
    };
    renomme();
    QObject::connect(modele, &QAbstractItemModel::dataChanged, barre, renomme);
    if (auto* partage = dialogue.findChild<QSplitter*>(QStringLiteral("splitter")))
        partage->setSizes({170, 430});
}

// A folder the pupil can save into: a model opened among the shipped ones must
// not send the next save into a folder that cannot be written to.
bool dossierPersonnel(const QString& chemin)
{
    const QFileInfo dossier(chemin);
    if (chemin.isEmpty() || !dossier.isDir() || !dossier.isWritable())
        return false;
    const QString fournis = dossierModelesFournis();
    const QString canonique = dossier.canonicalFilePath();
    return fournis.isEmpty()
           || (canonique != fournis && !canonique.startsWith(fournis + QLatin1Char('/')));
}

} // namespace

QString dossierDialogue()
{
    const QString dernier = reglages().value(kCleDossier).toString();
    return dossierPersonnel(dernier) ? dernier : documents();
}

void retientDossier(const QString& fichier)
{
    if (fichier.isEmpty())
        return;
    const QString dossier = QFileInfo(fichier).absolutePath();
    if (!dossierPersonnel(dossier))
        return;
    QSettings r = reglages();
    r.setValue(kCleDossier, dossier);
    r.sync();
    // Said once a run: it only costs the next run its starting folder.
    static bool dit = false;
    if (r.status() != QSettings::NoError && !dit) {
        dit = true;
        afficheErreur(nullptr, QStringLiteral("Impossible d'enregistrer le dernier dossier utilisé "
                                              "dans « %1 ».")
                                   .arg(r.fileName()));
    }
}

QString dossierModelesFournis()
{
    const QString exemple = cheminDonnees(QStringLiteral("exemple.sgv"));
    return exemple.isEmpty() ? QString() : QFileInfo(exemple).canonicalPath();
}

void prepareDialogue(QFileDialog& dialogue)
{
    // Qt's own dialog, so that the side bar below is the one shown.
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.setDirectory(dossierDialogue());
    QList<QUrl> urls{QUrl::fromLocalFile(QDir::homePath()), QUrl::fromLocalFile(documents())};
    const QString fournis = dossierModelesFournis();
    if (!fournis.isEmpty())
        urls << QUrl::fromLocalFile(fournis);
    dialogue.setSidebarUrls(urls);
    if (!fournis.isEmpty())
        nommeDansBarreLaterale(dialogue, urls.constLast(), QString::fromUtf8(kModelesFournis));
}

QString choisitFichier(QWidget* parent, const std::function<QString()>& hook,
                       QFileDialog::AcceptMode mode, const QStringList& filtres,
                       const QString& suffixe)
{
    QString nom;
    if (hook) {
        nom = hook();
    } else {
        QFileDialog dialogue(parent);
        dialogue.setAcceptMode(mode);
        dialogue.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                             : QFileDialog::AnyFile);
        dialogue.setNameFilters(filtres);
        dialogue.setDefaultSuffix(suffixe);
        // Saving replaces a file of the same name without a question.
        dialogue.setOption(QFileDialog::DontConfirmOverwrite);
        prepareDialogue(dialogue);
        if (dialogue.exec() == QDialog::Accepted && !dialogue.selectedFiles().isEmpty())
            nom = dialogue.selectedFiles().constFirst();
    }
    retientDossier(nom);
    return nom;
}

} // namespace vellaro
