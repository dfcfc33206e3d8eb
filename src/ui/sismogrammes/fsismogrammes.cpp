#include "ui/sismogrammes/fsismogrammes.h"

#include "ui/hodochrone/fhodochrone.h"
#include "ui/info/info_b.h"
#include "ui/output/dialoguesortie.h"
#include "ui/output/sortie.h"
#include "ui/widgets/controles.h"
#include "ui/widgets/dossiers.h"
#include "ui/widgets/errorbox.h"
#include "ui/widgets/fenetres.h"
#include "core/texte/formatnombre.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSettings>
#include <QTimeZone>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

using namespace vellaro;

namespace {

const QString kCleStations = QStringLiteral("sismogrammes/stations");
const QString kCleEvenement = QStringLiteral("sismogrammes/evenement");

QSettings reglages()
{
    return QSettings(QStringLiteral("Vellaro"), QStringLiteral("vellaro"));
}

void retiens(const QString& cle, const QString& valeur)
{
    QSettings r = reglages();
    r.setValue(cle, valeur);
    r.sync();
}

QDoubleSpinBox* boiteFrequence(QWidget* parent, double valeur)
{
    auto* b = new QDoubleSpinBox(parent);
    b->setRange(0.01, 50);
    b->setDecimals(2);
    b->setSingleStep(0.1);
    b->setSuffix(QStringLiteral(" Hz"));
    b->setValue(valeur);
    return b;
}

} // namespace

TFSismogrammes::TFSismogrammes(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FSismogrammes"));
    setWindowTitle(QStringLiteral("Sismogrammes"));

    Client = new QWidget(this);
    auto* colonne = new QVBoxLayout(Client);
    colonne->setContentsMargins(4, 4, 4, 4);
    colonne->setSpacing(4);
    auto* ligne = new QHBoxLayout;
    CBFiltre = new QCheckBox(QStringLiteral("Filtre"), Client);
    CBFiltre->setObjectName(QStringLiteral("CBFiltre"));
    FBas = boiteFrequence(Client, 0.5);
    FHaut = boiteFrequence(Client, 5.0);
    RBP = new QRadioButton(QStringLiteral("pointer P (touche p)"), Client);
    RBS = new QRadioButton(QStringLiteral("pointer S (touche s)"), Client);
    RBP->setChecked(true);
    ligne->addWidget(CBFiltre);
    ligne->addWidget(new QLabel(QStringLiteral("de"), Client));
    ligne->addWidget(FBas);
    ligne->addWidget(new QLabel(QStringLiteral("à"), Client));
    ligne->addWidget(FHaut);
    ligne->addSpacing(20);
    ligne->addWidget(RBP);
    ligne->addWidget(RBS);
    ligne->addStretch(1);
    colonne->addLayout(ligne);
    Trace = new ImageView(Client);
    Trace->setObjectName(QStringLiteral("Trace"));
    Trace->setMinimumSize(400, 250);
    Trace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Trace->installEventFilter(this);
    colonne->addWidget(Trace, 1);
    LPointe = new QLabel(Client);
    LSMoinsP = new QLabel(Client);
    LEtat = new QLabel(Client);
    LEtat->setWordWrap(true);
    for (QLabel* l : {LPointe, LSMoinsP, LEtat})
        colonne->addWidget(l);
    setCentralWidget(Client);
    for (QWidget* w : std::initializer_list<QWidget*>{CBFiltre, FBas, FHaut, RBP, RBS})
        w->setFocusPolicy(Qt::ClickFocus);
    setFocusPolicy(Qt::StrongFocus);

    QMenuBar* bar = menuBar();
    Fichier = bar->addMenu(QStringLiteral("&Fichier"));
    auto action = [this](const char* nom, const QString& libelle, auto handler) {
        QAction* a = Fichier->addAction(libelle);
        a->setObjectName(QString::fromLatin1(nom));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    MOuvrir = action("MOuvrir", QStringLiteral("Ouvrir des sismogrammes…"), &TFSismogrammes::MOuvrirClick);
    MOuvrir->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
    MStations = action("MStations", QStringLiteral("Fichier des stations…"), &TFSismogrammes::MStationsClick);
    MEvenement = action("MEvenement", QStringLiteral("Événement…"), &TFSismogrammes::MEvenementClick);
    MExporter = action("MExporter", QStringLiteral("Exporter les pointés…"), &TFSismogrammes::MExporterClick);
    MEnregistrer = action("MEnregistrer", QStringLiteral("Enregistrer l'image…"),
                          &TFSismogrammes::MEnregistrerClick);
    MFermer = action("MFermer", QStringLiteral("Fermer"), &QWidget::close);
    MCopier = ajouteItem(bar, this, "MCopier", QStringLiteral("Copier"), [this] { MCopierClick(MCopier); });
    MCopier->setData(0);
    MImprimer = ajouteItem(bar, this, "MImprimer", QStringLiteral("Imprimer"),
                           [this] { MCopierClick(MImprimer); });
    MImprimer->setData(1);
    MToutVoir = ajouteItem(bar, this, "MToutVoir", QStringLiteral("Tout voir"), &TFSismogrammes::ToutVoir);
    MInfo = ajouteItem(bar, this, "MInfo", QStringLiteral("Information"), &TFSismogrammes::MInfoClick);

    connect(CBFiltre, &QCheckBox::toggled, this, [this] { reconstruit(true); });
    connect(FBas, &QDoubleSpinBox::valueChanged, this, [this] { if (CBFiltre->isChecked()) reconstruit(true); });
    connect(FHaut, &QDoubleSpinBox::valueChanged, this, [this] { if (CBFiltre->isChecked()) reconstruit(true); });

    // The last station file and event, as the teacher left them.
    QSettings r = reglages();
    if (const QString nom = r.value(kCleStations).toString(); !nom.isEmpty())
        litStations(nom, Stations);  // a file gone since is simply not used
    if (const QString e = r.value(kCleEvenement).toString(); !e.isEmpty())
        Evenement = analyseEvenement(e);

    resize(1000, 700);
}

CadreCoupe TFSismogrammes::cadre() const
{
    return calculeCadreCoupe(Trace->size(), Donnees);
}

int TFSismogrammes::OuvreFichiers(const QStringList& noms)
{
    int ajoutes = 0;
    QStringList refus;
    for (const QString& nom : noms) {
        std::vector<Enregistrement> lus;
        const ResultatFichier r = litSismogramme(nom, lus);
        if (!r) {
            refus << r.message;
            continue;
        }
        for (Enregistrement& e : lus)
            Enregistrements.push_back(std::move(e));
        ajoutes += static_cast<int>(lus.size());
    }
    if (ajoutes > 0)
        reconstruit(false);
    if (!refus.isEmpty())
        afficheErreur(this, refus.join(QLatin1Char('\n')));
    return ajoutes;
}

bool TFSismogrammes::ChargeStations(const QString& nom)
{
    const ResultatFichier r = litStations(nom, Stations);
    if (!r) {
        afficheErreur(this, r.message);
        return false;
    }
    retiens(kCleStations, nom);
    reconstruit(true);
    return true;
}

void TFSismogrammes::AppliqueEvenement(const std::optional<vellaro::Evenement>& evenement)
{
    Evenement = evenement;
    retiens(kCleEvenement, evenement ? texteEvenement(*evenement) : QString());
    reconstruit(false);
}

void TFSismogrammes::NouveauModele(const ModeleExact& modele, const QString& nom)
{
    Modele = modele;
    NomModele = nom;
    ModeleConnu = true;
    reconstruit(true);
}

void TFSismogrammes::reconstruit(bool garderVue)
{
    // Records without an origin of their own share the earliest start.
    double origineParDefaut = 0;
    bool premier = true;
    for (const Enregistrement& e : Enregistrements)
        if (!e.segments.empty()) {
            origineParDefaut = premier ? e.debut() : std::min(origineParDefaut, e.debut());
            premier = false;
        }
    FiltreBande filtre;
    filtre.actif = CBFiltre->isChecked();
    filtre.fBas = FBas->value();
    filtre.fHaut = FHaut->value();
    if (filtre.actif && filtre.fBas >= filtre.fHaut) {
        afficheErreur(this, QStringLiteral("La fréquence basse du filtre doit être inférieure à la fréquence haute."));
        CBFiltre->setChecked(false);
        return;
    }
    DonneesCoupe d;
    d.filtre = filtre;
    d.titre = NomModele.isEmpty() ? QStringLiteral("Sismogrammes")
                                  : QStringLiteral("Sismogrammes ; modèle : ") + NomModele.toLower();
    EnregistrementDeTrace.clear();
    QStringList sansDistance;
    for (std::size_t i = 0; i < Enregistrements.size(); ++i) {
        const Enregistrement& e = Enregistrements[i];
        const Placement place = placeEnregistrement(e, Stations, Evenement);
        if (!place.distance) {
            sansDistance << e.station;
            continue;
        }
        d.traces.push_back(prepareTrace(e, place, origineParDefaut, filtre));
        EnregistrementDeTrace.push_back(static_cast<int>(i));
    }
    if (ModeleConnu)
        calculeArrivees(d, Modele);
    d.vue = garderVue && !Donnees.traces.empty() ? Donnees.vue : vueEntiere(d.traces);
    Donnees = std::move(d);
    LEtat->setText(sansDistance.isEmpty()
                       ? QString()
                       : QStringLiteral("Sans distance épicentrale, donc non dessinés : %1. Donnez les "
                                        "coordonnées des stations (Fichier des stations…) et "
                                        "l'épicentre (Événement…).")
                             .arg(sansDistance.join(QStringLiteral(", "))));
    envoieAHodochrone();
    redessine();
}

void TFSismogrammes::redessine()
{
    Donnees.pointes.clear();
    for (const vellaro::Pointe& p : PointesEnr) {
        const auto it = std::find(EnregistrementDeTrace.begin(), EnregistrementDeTrace.end(), p.trace);
        if (it != EnregistrementDeTrace.end())
            Donnees.pointes.push_back({static_cast<int>(it - EnregistrementDeTrace.begin()), p.phase, p.temps});
    }
    Trace->setBitmap(dessineCoupe(Trace->size(), Donnees));
    Trace->update();
}

QImage TFSismogrammes::BitmapCopie()
{
    redessine();
    return Trace->bitmap();
}

QByteArray TFSismogrammes::csv() const
{
    return csvPointes(Donnees);
}

void TFSismogrammes::ToutVoir()
{
    Donnees.vue = vueEntiere(Donnees.traces);
    redessine();
}

void TFSismogrammes::ChoisitPhase(const QString& phase)
{
    (phase == QLatin1String("S") ? RBS : RBP)->setChecked(true);
}

void TFSismogrammes::Pointe(int x, int y)
{
    const CadreCoupe c = cadre();
    const auto trace = traceSousY(c, Donnees, y);
    if (!trace || x < c.zone.left() || x > c.zone.right())
        return;
    const QString phase = RBS->isChecked() ? QStringLiteral("S") : QStringLiteral("P");
    const int enr = EnregistrementDeTrace[static_cast<std::size_t>(*trace)];
    std::erase_if(PointesEnr, [&](const vellaro::Pointe& p) { return p.trace == enr && p.phase == phase; });
    PointesEnr.push_back({enr, phase, tempsDuX(c, x)});
    redessine();
    majTextes(*trace, phase);
    envoieAHodochrone();
}

void TFSismogrammes::EffacePointe(int x, int y)
{
    const CadreCoupe c = cadre();
    const auto trace = traceSousY(c, Donnees, y);
    if (!trace)
        return;
    const int enr = EnregistrementDeTrace[static_cast<std::size_t>(*trace)];
    const double t = tempsDuX(c, x);
    auto proche = PointesEnr.end();
    for (auto it = PointesEnr.begin(); it != PointesEnr.end(); ++it)
        if (it->trace == enr && (proche == PointesEnr.end() || std::abs(it->temps - t) < std::abs(proche->temps - t)))
            proche = it;
    if (proche == PointesEnr.end())
        return;
    PointesEnr.erase(proche);
    redessine();
    LPointe->clear();
    majTextes(*trace, QString());
    envoieAHodochrone();
}

void TFSismogrammes::majTextes(int trace, const QString& phase)
{
    const TraceCoupe& t = Donnees.traces[static_cast<std::size_t>(trace)];
    const int enr = EnregistrementDeTrace[static_cast<std::size_t>(trace)];
    std::optional<double> tp, ts;
    for (const vellaro::Pointe& p : PointesEnr)
        if (p.trace == enr)
            (p.phase == QLatin1String("P") ? tp : ts) = p.temps;
    const auto mesure = phase == QLatin1String("S") ? ts : tp;
    if (!phase.isEmpty() && mesure)
        LPointe->setText(t.station + QStringLiteral(" : ") + textePointe(phase, *mesure, tempsModele(t, phase)));
    if (!tp || !ts) {
        LSMoinsP->clear();
        return;
    }
    const double delai = *ts - *tp;
    QString texte = QStringLiteral("%1 : S − P mesuré %2").arg(t.station, texteDuree(delai));
    if (!modeleAOndesS(Modele))
        texte += QStringLiteral(" ; le modèle n'a pas de célérités S : pas de distance");
    else if (const auto d = distanceParSMoinsP(Modele, t.profondeur, delai))
        texte += QStringLiteral(" ; le modèle donne ce retard à %1 ° (%2 km) ; distance du fichier %3 °")
                     .arg(formatDecimales(*d, 1), QString::number(std::lround(*d * M_PI / 180 * 6370)),
                          formatDecimales(t.distance, 1));
    else
        texte += QStringLiteral(" ; aucune distance du modèle ne donne ce retard");
    LSMoinsP->setText(texte);
}

void TFSismogrammes::envoieAHodochrone()
{
    if (!fenetres().FHodochrone)
        return;
    std::vector<TempsMesure> mesures;
    for (const vellaro::Pointe& p : PointesEnr) {
        const auto it = std::find(EnregistrementDeTrace.begin(), EnregistrementDeTrace.end(), p.trace);
        if (it != EnregistrementDeTrace.end())
            mesures.push_back({Donnees.traces[static_cast<std::size_t>(it - EnregistrementDeTrace.begin())].distance,
                               p.temps, p.phase});
    }
    fenetres().FHodochrone->NouveauxTempsMesures(mesures);
}

bool TFSismogrammes::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Trace)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* w = static_cast<QWheelEvent*>(event);
        const double centre = tempsDuX(cadre(), w->position().x());
        Donnees.vue = zoomeVue(Donnees.vue, centre, w->angleDelta().y() > 0 ? 0.8 : 1.25);
        redessine();
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        setFocus();
        if (m->button() == Qt::RightButton) {
            EffacePointe(m->position().toPoint().x(), m->position().toPoint().y());
            return true;
        }
        if (m->button() == Qt::LeftButton) {
            Glisse = m->position().toPoint();
            GlisseDebut = Donnees.vue.tDebut;
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (Glisse && (m->buttons() & Qt::LeftButton)
            && std::abs(m->position().x() - Glisse->x()) > 3) {
            const CadreCoupe c = cadre();
            const double parPixel = (c.vue.tFin - c.vue.tDebut) / c.zone.width();
            const double largeur = Donnees.vue.tFin - Donnees.vue.tDebut;
            Donnees.vue.tDebut = GlisseDebut - (m->position().x() - Glisse->x()) * parPixel;
            Donnees.vue.tFin = Donnees.vue.tDebut + largeur;
            Glisse->setY(-1000000);  // a drag, not a click
            redessine();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton && Glisse) {
            const bool clic = Glisse->y() != -1000000;
            Glisse.reset();
            if (clic)
                Pointe(m->position().toPoint().x(), m->position().toPoint().y());
        }
        return true;
    }
    default:
        return QMainWindow::eventFilter(watched, event);
    }
}

void TFSismogrammes::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_P)
        ChoisitPhase(QStringLiteral("P"));
    else if (event->key() == Qt::Key_S)
        ChoisitPhase(QStringLiteral("S"));
    else
        QMainWindow::keyPressEvent(event);
}

void TFSismogrammes::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    redessine();
}

void TFSismogrammes::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    redessine();
    emit visibiliteChangee(true);
}

void TFSismogrammes::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    emit visibiliteChangee(false);
}

void TFSismogrammes::MOuvrirClick()
{
    QStringList noms;
    if (ChoixSismogrammes) {
        noms = ChoixSismogrammes();
    } else {
        QFileDialog dialogue(this, QStringLiteral("Ouvrir des sismogrammes"));
        prepareDialogue(dialogue);
        dialogue.setFileMode(QFileDialog::ExistingFiles);
        dialogue.setNameFilters({QStringLiteral("Sismogrammes (*.sac *.SAC *.mseed *.miniseed *.msd)"),
                                 QStringLiteral("Tous les fichiers (*)")});
        if (dialogue.exec() == QDialog::Accepted)
            noms = dialogue.selectedFiles();
    }
    if (noms.isEmpty())
        return;
    retientDossier(noms.front());
    OuvreFichiers(noms);
    show();
    raise();
}

void TFSismogrammes::MStationsClick()
{
    const QString nom = choisitFichier(this, ChoixStations, QFileDialog::AcceptOpen,
                                       {QStringLiteral("Fichier des stations (*.csv *.txt)"),
                                        QStringLiteral("Tous les fichiers (*)")},
                                       QStringLiteral("csv"));
    if (!nom.isEmpty())
        ChargeStations(nom);
}

void TFSismogrammes::MEvenementClick()
{
    QDialog dialogue(this);
    dialogue.setWindowTitle(QStringLiteral("Événement"));
    auto* forme = new QFormLayout(&dialogue);
    auto reel = [&dialogue](double min, double max, double v, const QString& suffixe) {
        auto* b = new QDoubleSpinBox(&dialogue);
        b->setRange(min, max);
        b->setDecimals(3);
        b->setSuffix(suffixe);
        b->setValue(v);
        return b;
    };
    const vellaro::Evenement e = Evenement.value_or(vellaro::Evenement{});
    auto* lat = reel(-90, 90, e.latitude, QStringLiteral(" °"));
    auto* lon = reel(-180, 360, e.longitude, QStringLiteral(" °"));
    auto* prof = reel(0, 700, e.profondeur, QStringLiteral(" km"));
    auto* origine = new QDateTimeEdit(&dialogue);
    origine->setTimeSpec(Qt::UTC);
    origine->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    origine->setDateTime(QDateTime::fromMSecsSinceEpoch(std::llround(e.origine * 1000), QTimeZone::utc()));
    forme->addRow(QStringLiteral("Latitude de l'épicentre"), lat);
    forme->addRow(QStringLiteral("Longitude de l'épicentre"), lon);
    forme->addRow(QStringLiteral("Profondeur du foyer"), prof);
    forme->addRow(QStringLiteral("Heure d'origine (TU)"), origine);
    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogue);
    forme->addRow(boutons);
    connect(boutons, &QDialogButtonBox::accepted, &dialogue, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, &dialogue, &QDialog::reject);
    if (dialogue.exec() != QDialog::Accepted)
        return;
    AppliqueEvenement(vellaro::Evenement{lat->value(), lon->value(), prof->value(),
                                         static_cast<double>(origine->dateTime().toMSecsSinceEpoch()) / 1000});
}

void TFSismogrammes::MExporterClick()
{
    exporteTemps(this, csv(), QStringLiteral("Exporter les pointés"));
}

void TFSismogrammes::MEnregistrerClick()
{
    enregistreImage(this, BitmapCopie());
}

void TFSismogrammes::MCopierClick(QAction* Sender)
{
    copieOuImprime(BitmapCopie(), Sender->data().toInt());
}

void TFSismogrammes::MInfoClick()
{
    if (fenetres().Info_b && fenetres().Info_b->Affiche(6)) {
        fenetres().Info_b->show();
        fenetres().Info_b->raise();
    }
}
