#include "ui/hodochrone/fhodochrone.h"

#include "ui/widgets/controles.h"
#include "ui/widgets/errorbox.h"
#include "ui/widgets/fenetres.h"
#include "ui/info/info_b.h"
#include "core/model/donnees.h"
#include "core/model/modeleterre.h"
#include "core/globe/courbeexacte.h"
#include "ui/output/dialoguesortie.h"
#include "ui/output/sortie.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

using namespace vellaro;

namespace {

bool memesPoints(const ModeleExact& a, const ModeleExact& b)
{
    return a.rayon == b.rayon
           && std::equal(a.points.begin(), a.points.end(), b.points.begin(), b.points.end(),
                         [](const PointTerre& p, const PointTerre& q) {
                             return p.profondeur == q.profondeur && p.celeriteP == q.celeriteP;
                         });
}

// The real-Earth reference, read once from the shipped ak135 file; without the
// file the check box shows nothing.
std::optional<ModeleExact> modeleReferenceAk135()
{
    static const std::optional<ModeleExact> reference = []() -> std::optional<ModeleExact> {
        ModeleTerre terre;
        const QString chemin = cheminDonnees(QString::fromLatin1(kFichierAk135));
        if (chemin.isEmpty() || !litModeleTerre(chemin, terre))
            return std::nullopt;
        return modeleDepuisTerre(terre);
    }();
    return reference;
}

} // namespace

TFHodochrone::TFHodochrone(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FHodochrone"));
    setWindowTitle(QStringLiteral("Hodochrone"));

    Client = new QWidget(this);
    auto* colonne = new QVBoxLayout(Client);
    colonne->setContentsMargins(4, 4, 4, 4);
    colonne->setSpacing(4);
    CBReference = new QCheckBox(QStringLiteral("Terre réelle (ak135)"), Client);
    CBReference->setObjectName(QStringLiteral("CBReference"));
    colonne->addWidget(CBReference);
    Trace = new ImageView(Client);
    Trace->setObjectName(QStringLiteral("Trace"));
    Trace->setMinimumSize(300, 200);
    Trace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Trace->setMouseTracking(true);
    Trace->installEventFilter(this);
    colonne->addWidget(Trace, 1);
    setCentralWidget(Client);

    LLecture = new QLineEdit(Trace);
    LLecture->setReadOnly(true);
    LLecture->setFocusPolicy(Qt::NoFocus);
    LLecture->resize(280, 21);
    LLecture->hide();

    QMenuBar* bar = menuBar();
    auto item = [this, bar](const char* name, const QString& caption, auto handler) {
        return vellaro::ajouteItem(bar, this, name, caption, handler);
    };
    MFermer = item("MFermer", QStringLiteral("Fermer"), &TFHodochrone::MFermerClick);
    MCopier = item("MCopier", QStringLiteral("Copier"), [this] { MCopierClick(MCopier); });
    MCopier->setData(0);
    MImprimer = item("MImprimer", QStringLiteral("Imprimer"), [this] { MCopierClick(MImprimer); });
    MImprimer->setData(1);
    MEnregistrer = item("MEnregistrer", QStringLiteral("Enregistrer l'image…"),
                        &TFHodochrone::MEnregistrerClick);
    MExporter = item("MExporter", QStringLiteral("Exporter les temps…"),
                     &TFHodochrone::MExporterClick);
    MInfo = item("MInfo", QStringLiteral("Information"), &TFHodochrone::MInfoClick);

    connect(CBReference, &QCheckBox::toggled, this, &TFHodochrone::CBReferenceClick);
    connect(Trace, &ImageView::mouseMoved, this, &TFHodochrone::TraceMouseMove);
    connect(Trace, &ImageView::mouseLeft, this, &TFHodochrone::TraceMouseLeave);

    resize(700, 500);
}

void TFHodochrone::NouveauModele(const ModeleExact& modele, const QString& nom)
{
    NomModele = nom;
    if (Exacte && memesPoints(modele, Modele))
        return;
    Modele = modele;
    Exacte.reset();
    AJour = false;
    if (isVisible())
        redessine();
}

void TFHodochrone::NouveauTrace(const ModeleExact& modele, const QString& nom,
                                const std::vector<std::int32_t>& tempsParc, int nbRais)
{
    ModeleTrace = modele;
    TempsParc = tempsParc;
    NbRais = nbRais;
    AJour = false;
    NouveauModele(modele, nom);
    if (isVisible())
        redessine();
}

void TFHodochrone::NouveauxTempsMesures(const std::vector<TempsMesure>& mesures)
{
    TempsMesures = mesures;
    AJour = false;
    if (isVisible())
        redessine();
}

DonneesHodochrone TFHodochrone::donnees()
{
    if (!Exacte)
        Exacte = calculeCourbeExacte(Modele);
    DonneesHodochrone d;
    d.titre = QStringLiteral("Hodochrone des ondes P : ") + NomModele.toLower();
    d.tempsMesures = TempsMesures;
    d.courbe = *Exacte;
    if (TempsParc.size() == 181 && memesPoints(ModeleTrace, Modele))
        d.tempsTrace = TempsParc;
    if (CBReference->isChecked()) {
        if (!ReferenceCalculee) {
            ReferenceCalculee = true;
            if (const auto ak135 = modeleReferenceAk135())
                Reference = calculeCourbeExacte(*ak135);
        }
        d.courbeReference = Reference;
    }
    return d;
}

void TFHodochrone::redessine()
{
    const DonneesHodochrone d = donnees();
    const QSize taille = Trace->size();
    Cadre = calculeCadreHodochrone(taille, d);
    Trace->setBitmap(traceHodochrone(taille, d));
    Trace->update();
    AJour = true;
}

QImage TFHodochrone::BitmapCopie()
{
    if (!AJour || Trace->bitmap().size() != Trace->size())
        redessine();
    return Trace->bitmap();
}

QByteArray TFHodochrone::csv()
{
    const DonneesHodochrone d = donnees();
    return csvTemps(d, NomModele, d.tempsTrace.empty() ? 0 : NbRais);
}

void TFHodochrone::MFermerClick()
{
    close();
}

void TFHodochrone::MCopierClick(QAction* Sender)
{
    copieOuImprime(BitmapCopie(), Sender->data().toInt());
}

void TFHodochrone::MEnregistrerClick()
{
    enregistreImage(this, BitmapCopie());
}

void TFHodochrone::MExporterClick()
{
    exporteTemps(this, csv());
}

void TFHodochrone::MInfoClick()
{
    if (fenetres().Info_b && fenetres().Info_b->Affiche(4)) {
        fenetres().Info_b->show();
        fenetres().Info_b->raise();
    }
}

void TFHodochrone::CBReferenceClick()
{
    redessine();
}

void TFHodochrone::TraceMouseMove(Qt::MouseButtons, int X, int Y)
{
    const auto lecture = depuisPixel(Cadre, X, Y);
    if (!lecture) {
        LLecture->hide();
        return;
    }
    LLecture->setText(texteLectureHodochrone(*lecture));
    // Beside the pointer, kept inside the plot.
    const int x = X + 12 + LLecture->width() <= Trace->width() ? X + 12
                                                               : X - 12 - LLecture->width();
    LLecture->move(std::max(0, x), std::max(0, Y - LLecture->height() - 4));
    LLecture->show();
    LLecture->raise();
}

void TFHodochrone::TraceMouseLeave()
{
    LLecture->hide();
}

void TFHodochrone::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    redessine();
    emit visibiliteChangee(true);
}

void TFHodochrone::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    emit visibiliteChangee(false);
}

bool TFHodochrone::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Trace && event->type() == QEvent::Resize && isVisible())
        redessine();
    return QMainWindow::eventFilter(watched, event);
}
