#include "ui/output/dialoguesortie.h"

#include "ui/widgets/dossiers.h"
#include "ui/widgets/errorbox.h"
#include "core/model/fichiers.h"
#include "core/output/fichierimage.h"

#include <QFileDialog>

namespace vellaro {

namespace {

ChoixSortieHook& hookCourant()
{
    static ChoixSortieHook hook;
    return hook;
}

// The suffix follows the chosen filter: "(*.pdf)" gives "pdf".
QString suffixeDuFiltre(const QString& filtre)
{
    const qsizetype debut = filtre.indexOf(QStringLiteral("*."));
    if (debut < 0)
        return {};
    const qsizetype fin = filtre.indexOf(QLatin1Char(')'), debut);
    return filtre.mid(debut + 2, fin < 0 ? -1 : fin - debut - 2);
}

QString choisitSortie(QWidget* parent, const QString& titre, const QStringList& filtres)
{
    if (hookCourant())
        return hookCourant()(filtres);
    QFileDialog dialogue(parent, titre);
    prepareDialogue(dialogue);
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setNameFilters(filtres);
    dialogue.setDefaultSuffix(suffixeDuFiltre(filtres.constFirst()));
    QObject::connect(&dialogue, &QFileDialog::filterSelected, &dialogue,
                     [&dialogue](const QString& f) { dialogue.setDefaultSuffix(suffixeDuFiltre(f)); });
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return {};
    retientDossier(dialogue.selectedFiles().constFirst());
    return dialogue.selectedFiles().constFirst();
}

bool rapporte(QWidget* parent, const ResultatFichier& r)
{
    if (!r)
        afficheErreur(parent, r.message);
    return static_cast<bool>(r);
}

} // namespace

ChoixSortieHook setChoixSortieHook(ChoixSortieHook hook)
{
    std::swap(hookCourant(), hook);
    return hook;
}

bool enregistreImage(QWidget* parent, const QImage& image)
{
    const QString nom = choisitSortie(
        parent, QStringLiteral("Enregistrer l'image"),
        {QStringLiteral("Image PNG (*.png)"), QStringLiteral("Document PDF (*.pdf)")});
    return !nom.isEmpty() && rapporte(parent, ecritImage(nom, image));
}

bool exporteTemps(QWidget* parent, const QByteArray& csv, const QString& titre)
{
    const QString nom = choisitSortie(parent, titre,
                                      {QStringLiteral("Tableau CSV (*.csv)")});
    return !nom.isEmpty() && rapporte(parent, ecritFichierAtomique(nom, csv));
}

} // namespace vellaro
