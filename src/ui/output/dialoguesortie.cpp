/*
 * Asks for a destination name, writes an image or CSV bytes there, and shows an error box when the
 * write fails. The exporters share one path: choisitSortie gets the name from the installed hook
 * or from a save dialog, the write helper returns a ResultatFichier, and rapporte turns that into
 * the bool handed back. An empty name means cancelled, which ends in false with no error box. The
 * two hooks are process-wide state held in function-local statics.
 */
#include "ui/output/dialoguesortie.h"

#include "ui/widgets/dossiers.h"
#include "ui/widgets/errorbox.h"
#include "core/model/fichiers.h"
#include "core/output/fichierimage.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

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
    // "Image PNG (*.png)" has "*." at 11 and ")" at 16, so mid(13, 3) gives "png".
    const qsizetype debut = filtre.indexOf(QStringLiteral("*."));
    if (debut < 0)
        return {};
    const qsizetype fin = filtre.indexOf(QLatin1Char(')'), debut);
    return filtre.mid(debut + 2, fin < 0 ? -1 : fin - debut - 2);
}

ChoixTailleHook& hookTaille()
{
    static ChoixTailleHook hook;
    return hook;
}

// `taille`, when given, receives the factor chosen in a "Taille" box added
// to the dialog, so that the size is chosen in the same step as the name.
QString choisitSortie(QWidget* parent, const QString& titre, const QStringList& filtres,
                      int* taille = nullptr)
{
    // A hook skips both the dialog and the remembered folder; the size is settled first, as 1 when
    // no size hook is set.
    if (hookCourant()) {
        if (taille)
            *taille = hookTaille() ? hookTaille()() : 1;
        return hookCourant()(filtres);
    }
    QFileDialog dialogue(parent, titre);
    prepareDialogue(dialogue);
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setNameFilters(filtres);
    // filterSelected fires only on a change, so the first filter's suffix is set by hand; filtres
    // must not be empty.
    dialogue.setDefaultSuffix(suffixeDuFiltre(filtres.constFirst()));
    QObject::connect(&dialogue, &QFileDialog::filterSelected, &dialogue,
                     [&dialogue](const QString& f) { dialogue.setDefaultSuffix(suffixeDuFiltre(f)); });
    QComboBox* tailles = nullptr;
    if (taille) {
        tailles = new QComboBox(&dialogue);
        tailles->setObjectName(QStringLiteral("Taille"));
        tailles->addItem(QStringLiteral("normale"), 1);
        tailles->addItem(QStringLiteral("double"), 2);
        tailles->addItem(QStringLiteral("quadruple"), 4);
        auto* libelle = new QLabel(QStringLiteral("Taille :"), &dialogue);
        libelle->setBuddy(tailles);
        // Qt's own dialog lays itself out on a grid; its last row takes ours.
        if (auto* grille = qobject_cast<QGridLayout*>(dialogue.layout())) {
            // Read once, before the first addWidget raises the row count, so that label and box
            // share a row.
            const int rangee = grille->rowCount();
            grille->addWidget(libelle, rangee, 0);
            grille->addWidget(tailles, rangee, 1);
        }
    }
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return {};
    // Reached only on acceptance: a cancelled dialog leaves the caller's value alone.
    if (tailles)
        *taille = tailles->currentData().toInt();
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
    // After the swap the parameter holds the previous hook.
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

ChoixTailleHook setChoixTailleHook(ChoixTailleHook hook)
{
    std::swap(hookTaille(), hook);
    return hook;
}

bool enregistreImage(QWidget* parent, const std::function<QImage(double)>& dessin)
{
    int taille = 1;
    const QString nom = choisitSortie(
        parent, QStringLiteral("Enregistrer l'image"),
        {QStringLiteral("Image PNG (*.png)"), QStringLiteral("Document PDF (*.pdf)")}, &taille);
    if (nom.isEmpty())
        return false;
    // A size hook can return any int: 3, for example, falls back to 1.
    if (taille != 1 && taille != 2 && taille != 4)
        taille = 1;
    // The picture is drawn only once a name is known, so cancelling costs no rendering.
    return rapporte(parent, ecritImage(nom, dessin(taille)));
}

bool exporteTemps(QWidget* parent, const QByteArray& csv, const QString& titre)
{
    const QString nom = choisitSortie(parent, titre,
                                      {QStringLiteral("Tableau CSV (*.csv)")});
    return !nom.isEmpty() && rapporte(parent, ecritFichierAtomique(nom, csv));
}

} // namespace vellaro
