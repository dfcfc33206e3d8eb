#include "ui/sismogrammes/fsismogrammes.h"

#include "ui/hodochrone/fhodochrone.h"
#include "ui/info/info_b.h"
#include "ui/output/dialoguesortie.h"
#include "ui/output/sortie.h"
#include "ui/widgets/controles.h"
#include "ui/widgets/dossiers.h"
#include "ui/widgets/errorbox.h"
#include "ui/widgets/fenetres.h"
#include "ui/widgets/raccourcis.h"
#include "ui/widgets/window.h"
#include "core/model/celer.h"
#include "core/sismo/exemples.h"
#include "core/sismo/seisme.h"
#include "core/texte/formatnombre.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

using namespace vellaro;

namespace {

const QString kCleStations = QStringLiteral("sismogrammes/stations");
const QString kCleEvenement = QStringLiteral("sismogrammes/evenement");
constexpr int kPasGainMin = -4;   // × 1/16
constexpr int kPasGainMax = 10;   // × 1024
constexpr int kLesTrois = 3;      // the component box's last entry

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
    CBCausal = new QCheckBox(QStringLiteral("Filtre causal (pour pointer)"), Client);
    CBCausal->setObjectName(QStringLiteral("CBCausal"));
    ligne->addWidget(CBFiltre);
    ligne->addWidget(new QLabel(QStringLiteral("de"), Client));
    ligne->addWidget(FBas);
    ligne->addWidget(new QLabel(QStringLiteral("à"), Client));
    ligne->addWidget(FHaut);
    ligne->addWidget(CBCausal);
    ligne->addSpacing(20);
    ligne->addWidget(RBP);
    ligne->addWidget(RBS);
    ligne->addStretch(1);
    colonne->addLayout(ligne);

    auto* ligneAmplitude = new QHBoxLayout;
    CBComposante = new QComboBox(Client);
    CBComposante->setObjectName(QStringLiteral("CBComposante"));
    CBComposante->addItems({QStringLiteral("Z"), QStringLiteral("N"), QStringLiteral("E"),
                            QStringLiteral("les trois")});
    auto* libelle = new QLabel(QStringLiteral("Composante :"), Client);
    libelle->setBuddy(CBComposante);
    BGainMoins = new QPushButton(QStringLiteral("Gain −"), Client);
    BGainMoins->setObjectName(QStringLiteral("BGainMoins"));
    BGainPlus = new QPushButton(QStringLiteral("Gain +"), Client);
    BGainPlus->setObjectName(QStringLiteral("BGainPlus"));
    BGainPlus->setToolTip(QStringLiteral("Ctrl + molette : gain"));
    BGainMoins->setToolTip(BGainPlus->toolTip());
    LGain = new QLabel(Client);
    LGain->setMinimumWidth(48);
    LGain->setAlignment(Qt::AlignCenter);
    CBEchelle = new QComboBox(Client);
    CBEchelle->setObjectName(QStringLiteral("CBEchelle"));
    CBEchelle->addItems({QStringLiteral("chaque trace à son maximum"),
                         QStringLiteral("même échelle pour toutes")});
    CBDisposition = new QComboBox(Client);
    CBDisposition->setObjectName(QStringLiteral("CBDisposition"));
    CBDisposition->addItems({QStringLiteral("à leur distance"), QStringLiteral("une ligne par station")});
    auto* libelleDisposition = new QLabel(QStringLiteral("Disposition :"), Client);
    libelleDisposition->setBuddy(CBDisposition);
    ligneAmplitude->addWidget(libelle);
    ligneAmplitude->addWidget(CBComposante);
    ligneAmplitude->addSpacing(20);
    ligneAmplitude->addWidget(BGainMoins);
    ligneAmplitude->addWidget(LGain);
    ligneAmplitude->addWidget(BGainPlus);
    ligneAmplitude->addSpacing(20);
    ligneAmplitude->addWidget(CBEchelle);
    ligneAmplitude->addSpacing(20);
    ligneAmplitude->addWidget(libelleDisposition);
    ligneAmplitude->addWidget(CBDisposition);
    ligneAmplitude->addStretch(1);
    colonne->addLayout(ligneAmplitude);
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
    for (QWidget* w : std::initializer_list<QWidget*>{CBFiltre, FBas, FHaut, CBCausal, RBP, RBS, CBComposante,
                                                      BGainMoins, BGainPlus, CBEchelle, CBDisposition})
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
    MAjouter = action("MAjouter", QStringLiteral("Ajouter à la coupe…"), &TFSismogrammes::MAjouterClick);
    MExemples = Fichier->addMenu(QStringLiteral("Ouvrir un exemple"));
    MExemples->setObjectName(QStringLiteral("MExemples"));
    for (std::size_t i = 0; i < exemplesSismogrammes().size(); ++i)
        connect(MExemples->addAction(exemplesSismogrammes()[i].libelle), &QAction::triggered, this,
                [this, i] { OuvreExemple(static_cast<int>(i)); });
    MNouvelle = action("MNouvelle", QStringLiteral("Nouvelle coupe"), [this] {
        if (AccepteDePerdreLesPointes())
            NouvelleCoupe();
    });
    Fichier->addSeparator();
    MStations = action("MStations", QStringLiteral("Fichier des stations…"), &TFSismogrammes::MStationsClick);
    MEvenement = action("MEvenement", QStringLiteral("Événement…"), &TFSismogrammes::MEvenementClick);
    Fichier->addSeparator();
    MExporter = action("MExporter", QStringLiteral("Exporter les pointés…"), &TFSismogrammes::MExporterClick);
    MEnregistrer = action("MEnregistrer", QStringLiteral("Enregistrer l'image…"),
                          &TFSismogrammes::MEnregistrerClick);
    Fichier->addSeparator();
    MFermer = action("MFermer", QStringLiteral("Fermer"), &QWidget::close);
    // The same keys as the other drawing windows.
    MFermer->setShortcut(Qt::CTRL | Qt::Key_W);
    MCopier = ajouteItem(bar, this, "MCopier", QStringLiteral("Copier"), [this] { MCopierClick(MCopier); });
    MCopier->setData(0);
    MCopier->setShortcut(Qt::CTRL | Qt::Key_C);
    MImprimer = ajouteItem(bar, this, "MImprimer", QStringLiteral("Imprimer"),
                           [this] { MCopierClick(MImprimer); });
    MImprimer->setData(1);
    MImprimer->setShortcut(Qt::CTRL | Qt::Key_P);
    MToutVoir = ajouteItem(bar, this, "MToutVoir", QStringLiteral("Tout voir"), &TFSismogrammes::ToutVoir);
    MInfo = ajouteItem(bar, this, "MInfo", QStringLiteral("Information"), &TFSismogrammes::MInfoClick);
    MInfo->setShortcut(Qt::Key_F1);
    donnePrioriteAuxRaccourcis();

    connect(CBFiltre, &QCheckBox::toggled, this, [this] { reconstruit(true); });
    connect(FBas, &QDoubleSpinBox::valueChanged, this, [this] { if (CBFiltre->isChecked()) reconstruit(true); });
    connect(FHaut, &QDoubleSpinBox::valueChanged, this, [this] { if (CBFiltre->isChecked()) reconstruit(true); });
    connect(CBCausal, &QCheckBox::toggled, this, [this] { if (CBFiltre->isChecked()) reconstruit(true); });
    connect(CBComposante, &QComboBox::currentIndexChanged, this, [this] { reconstruit(true); });
    connect(CBEchelle, &QComboBox::currentIndexChanged, this, [this](int i) {
        Donnees.memeEchelle = i == 1;
        redessine();
    });
    connect(CBDisposition, &QComboBox::currentIndexChanged, this, [this] {
        Donnees.disposition = disposition();
        redessine();
    });
    connect(BGainMoins, &QPushButton::clicked, this, [this] { ChangeGain(-1); });
    connect(BGainPlus, &QPushButton::clicked, this, [this] { ChangeGain(1); });
    ChangeGain(0);

    // The last station file and event, as the teacher left them.
    QSettings r = reglages();
    if (const QString nom = r.value(kCleStations).toString(); !nom.isEmpty())
        litStations(nom, Stations);  // a file gone since is simply not used
    if (const QString e = r.value(kCleEvenement).toString(); !e.isEmpty())
        Evenement = analyseEvenement(e);

    resize(1000, 700);
}

Disposition TFSismogrammes::disposition() const
{
    return CBDisposition->currentIndex() == 1 ? Disposition::Lignes : Disposition::Distance;
}

CadreCoupe TFSismogrammes::cadre() const
{
    return calculeCadreCoupe(Trace->size(), Donnees);
}

int TFSismogrammes::OuvreFichiers(const QStringList& noms, Ouverture mode)
{
    std::vector<Enregistrement> lus;
    QStringList refus;
    for (const QString& nom : noms) {
        std::vector<Enregistrement> fichier;
        const ResultatFichier r = litSismogramme(nom, fichier);
        if (!r) {
            refus << r.message;
            continue;
        }
        for (Enregistrement& e : fichier)
            lus.push_back(std::move(e));
    }
    // One section holds one earthquake: the section's, or in a new one the first record's.
    SeismeDesEnregistrements seisme = mode == Ouverture::Ajoute ? seismeDe(Enregistrements)
                                                                 : SeismeDesEnregistrements{};
    std::vector<Enregistrement> gardes;
    QStringList ecartes;
    for (Enregistrement& e : lus) {
        if (!memeSeisme(seisme, e)) {
            ecartes << QFileInfo(e.fichier).fileName();
            continue;
        }
        ajouteAuSeisme(seisme, e);
        gardes.push_back(std::move(e));
    }
    if (!ecartes.isEmpty()) {
        ecartes.removeDuplicates();
        refus << texteAutreSeisme(seisme) + QLatin1Char('\n')
                     + QStringLiteral("Fichiers écartés : %1.").arg(ecartes.join(QStringLiteral(", ")));
    }
    const int charges = static_cast<int>(gardes.size());
    if (charges > 0 && mode == Ouverture::Remplace && !AccepteDePerdreLesPointes())
        return 0;
    if (charges > 0) {
        if (mode == Ouverture::Remplace) {
            Enregistrements.clear();
            PointesEnr.clear();
            PointesAExporter = false;
            LPointe->clear();
            LSMoinsP->clear();
        }
        for (Enregistrement& e : gardes)
            Enregistrements.push_back(std::move(e));
        reconstruit(false);
    }
    if (!refus.isEmpty())
        afficheErreur(this, refus.join(QLatin1Char('\n')));
    return charges;
}

bool TFSismogrammes::OuvreExemple(int indice)
{
    const auto& exemples = exemplesSismogrammes();
    if (indice < 0 || indice >= static_cast<int>(exemples.size()))
        return false;
    const ExempleSismo& exemple = exemples[static_cast<std::size_t>(indice)];
    const QString dossier = dossierExemple(exemple);
    const QStringList noms = dossier.isEmpty() ? QStringList() : fichiersSismogrammes(dossier);
    if (noms.isEmpty()) {
        afficheErreur(this, QStringLiteral("Les enregistrements de l'exemple « %1 » sont introuvables : le dossier "
                                           "%2 manque à l'installation de Vellaro.")
                                .arg(exemple.libelle, exemple.dossier));
        return false;
    }
    if (OuvreFichiers(noms) == 0)
        return false;
    montre();
    return true;
}

bool TFSismogrammes::AccepteDePerdreLesPointes()
{
    if (PointesEnr.empty() || !PointesAExporter || programmeEnFermeture())
        return true;
    const QString question =
        PointesEnr.size() == 1
            ? QStringLiteral("La coupe contient 1 pointé que vous n'avez pas exporté (Fichier > Exporter les "
                             "pointés…). Il sera perdu. Continuer ?")
            : QStringLiteral("La coupe contient %1 pointés que vous n'avez pas exportés (Fichier > Exporter les "
                             "pointés…). Ils seront perdus. Continuer ?")
                  .arg(PointesEnr.size());
    if (ConfirmePerte)
        return ConfirmePerte(question);
    return QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
           == QMessageBox::Yes;
}

void TFSismogrammes::NouvelleCoupe()
{
    Enregistrements.clear();
    PointesEnr.clear();
    PointesAExporter = false;
    LPointe->clear();
    LSMoinsP->clear();
    reconstruit(false);
}

std::vector<RangeeStation> TFSismogrammes::rangees() const
{
    return rangeesStations(Enregistrements);
}

double TFSismogrammes::gain() const
{
    return std::ldexp(1.0, PasGain);
}

void TFSismogrammes::ChangeGain(int pas)
{
    PasGain = std::clamp(PasGain + pas, kPasGainMin, kPasGainMax);
    LGain->setText(PasGain >= 0 ? QStringLiteral("× %1").arg(1 << PasGain)
                                : QStringLiteral("× 1/%1").arg(1 << -PasGain));
    BGainMoins->setEnabled(PasGain > kPasGainMin);
    BGainPlus->setEnabled(PasGain < kPasGainMax);
    Donnees.gain = gain();
    redessine();
}

void TFSismogrammes::montre()
{
    metDevant(this);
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
    const double origineParDefaut = seismeDe(Enregistrements).debut.value_or(0);
    FiltreBande filtre;
    filtre.actif = CBFiltre->isChecked();
    filtre.fBas = FBas->value();
    filtre.fHaut = FHaut->value();
    filtre.causal = CBCausal->isChecked();
    if (filtre.actif && filtre.fBas >= filtre.fHaut) {
        afficheErreur(this, QStringLiteral("La fréquence basse du filtre doit être inférieure à la fréquence haute."));
        CBFiltre->setChecked(false);
        return;
    }
    DonneesCoupe d;
    d.filtre = filtre;
    d.gain = gain();
    d.memeEchelle = CBEchelle->currentIndex() == 1;
    d.disposition = disposition();
    d.titre = NomModele.isEmpty() ? QStringLiteral("Sismogrammes")
                                  : QStringLiteral("Sismogrammes ; modèle : ") + NomModele.toLower();
    std::vector<Placement> places;
    DistanceEnr.clear();
    for (const Enregistrement& e : Enregistrements) {
        places.push_back(placeEnregistrement(e, Stations, Evenement));
        DistanceEnr.push_back(places.back().distance);
    }
    const int choix = CBComposante->currentIndex();
    const bool lesTrois = choix == kLesTrois;
    EnregistrementDeTrace.clear();
    QStringList sansDistance;
    QMap<QString, QStringList> sansComposante;  // missing components -> stations
    for (const RangeeStation& r : rangeesStations(Enregistrements)) {
        QStringList manque;
        for (int k = lesTrois ? 0 : choix; k <= (lesTrois ? 2 : choix); ++k) {
            const int i = r.enregistrements[k];
            if (i < 0) {
                manque << QString::fromLatin1(kNomsComposantes[k]);
                continue;
            }
            const Enregistrement& e = Enregistrements[static_cast<std::size_t>(i)];
            const Placement& place = places[static_cast<std::size_t>(i)];
            if (!place.distance) {
                if (!sansDistance.contains(e.station))
                    sansDistance << e.station;
                continue;
            }
            TraceCoupe t = prepareTrace(e, place, origineParDefaut, filtre);
            if (lesTrois) {
                t.composante = QString::fromLatin1(kNomsComposantes[k]);
                t.rang = k;
                t.nbRangs = 3;
            }
            d.traces.push_back(std::move(t));
            EnregistrementDeTrace.push_back(i);
        }
        if (!manque.isEmpty())
            sansComposante[manque.join(QStringLiteral(" ni "))] << r.station;
    }
    if (ModeleConnu)
        calculeArrivees(d, Modele);
    d.vue = garderVue && !Donnees.traces.empty() ? Donnees.vue : vueEntiere(d.traces);
    Donnees = std::move(d);
    LEtat->setText(texteEtat(sansDistance, sansComposante));
    envoieAHodochrone();
    redessine();
}

QString TFSismogrammes::texteEtat(const QStringList& sansDistance,
                                  const QMap<QString, QStringList>& sansComposante) const
{
    QStringList phrases;
    if (Donnees.filtre.actif) {
        double pasMax = 0;
        for (const TraceCoupe& t : Donnees.traces)
            pasMax = std::max(pasMax, t.pas);
        // The warning says what the sampling cannot carry; without one, the caption.
        QString filtre = avertissementFiltre(Donnees.filtre, pasMax);
        if (filtre.isEmpty())
            filtre = texteFiltre(Donnees.filtre, pasMax);
        if (!filtre.endsWith(QLatin1Char('.')))
            filtre += QLatin1Char('.');
        phrases << filtre;
    }
    if (!sansDistance.isEmpty())
        phrases << QStringLiteral("Sans distance épicentrale, donc non dessinés : %1. Donnez les "
                                  "coordonnées des stations (Fichier des stations…) et "
                                  "l'épicentre (Événement…).")
                       .arg(sansDistance.join(QStringLiteral(", ")));
    for (auto it = sansComposante.begin(); it != sansComposante.end(); ++it)
        phrases << QStringLiteral("Pas de composante %1 pour %2 : rien n'est dessiné à sa place.")
                       .arg(it.key(), it.value().join(QStringLiteral(", ")));
    return phrases.join(QLatin1Char(' '));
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
    PointesAExporter = true;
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
    PointesAExporter = true;
    redessine();
    LPointe->clear();
    majTextes(*trace, QString());
    envoieAHodochrone();
}

void TFSismogrammes::majTextes(int trace, const QString& phase)
{
    const TraceCoupe& t = Donnees.traces[static_cast<std::size_t>(trace)];
    const int enr = EnregistrementDeTrace[static_cast<std::size_t>(trace)];
    // P is often read on Z and S on a horizontal: S - P takes the station's
    // picks, those of the record itself first.
    std::vector<int> station{enr};
    for (const RangeeStation& r : rangees())
        if (std::find(std::begin(r.enregistrements), std::end(r.enregistrements), enr) != std::end(r.enregistrements))
            for (int i : r.enregistrements)
                if (i >= 0 && i != enr)
                    station.push_back(i);
    auto temps = [&](const QString& p) -> std::optional<double> {
        for (int i : station)
            for (const vellaro::Pointe& pt : PointesEnr)
                if (pt.trace == i && pt.phase == p)
                    return pt.temps;
        return std::nullopt;
    };
    const auto tp = temps(QStringLiteral("P"));
    const auto ts = temps(QStringLiteral("S"));
    const auto mesure = phase == QLatin1String("S") ? ts : tp;
    if (!phase.isEmpty() && mesure)
        LPointe->setText(t.station + QStringLiteral(" : ") + textePointe(phase, *mesure, tempsModele(t, phase)));
    if (!tp || !ts) {
        LSMoinsP->clear();
        return;
    }
    const double delai = *ts - *tp;
    QString texte = QStringLiteral("%1 : S − P mesuré %2").arg(t.station.section(QLatin1Char(' '), 0, 0),
                                                              texteDuree(delai));
    if (!modeleAOndesS(Modele))
        texte += QStringLiteral(" ; le modèle n'a pas de célérités S : pas de distance");
    else if (const auto d = distanceParSMoinsP(Modele, t.profondeur, delai))
        texte += QStringLiteral(" ; le modèle donne ce retard à %1 ° (%2 km) ; %3 %4 °")
                     .arg(formatDecimales(*d, 1), QString::number(std::lround(*d * M_PI / 180 * kRT)),
                          t.distanceDuFichier ? QStringLiteral("distance du fichier")
                                              : QStringLiteral("distance calculée (stations et épicentre)"),
                          formatDecimales(t.distance, 1));
    else
        texte += QStringLiteral(" ; aucune distance du modèle ne donne ce retard");
    LSMoinsP->setText(texte);
}

void TFSismogrammes::envoieAHodochrone()
{
    if (!fenetres().FHodochrone)
        return;
    // Every pick of the section, on a trace shown or not: it belongs to its record.
    std::vector<TempsMesure> mesures;
    for (const vellaro::Pointe& p : PointesEnr) {
        const auto i = static_cast<std::size_t>(p.trace);
        if (i < DistanceEnr.size() && DistanceEnr[i])
            mesures.push_back({*DistanceEnr[i], p.temps, p.phase});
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
        if (w->modifiers() & Qt::ControlModifier) {
            if (w->angleDelta().y() != 0)
                ChangeGain(w->angleDelta().y() > 0 ? 1 : -1);
            return true;
        }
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
    // Placed once, as the Moho window: centred on the main window, below its menu bar.
    if (!Placee && !event->spontaneous() && fenetres().Principale) {
        centreSurFenetre(this, fenetres().Principale);
        Placee = true;
    }
    QMainWindow::showEvent(event);
    redessine();
    emit visibiliteChangee(true);
}

void TFSismogrammes::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    emit visibiliteChangee(false);
}

void TFSismogrammes::closeEvent(QCloseEvent* event)
{
    if (!AccepteDePerdreLesPointes()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // Reopened, the window starts a new section: the picks went with the old one.
    if (event->isAccepted())
        NouvelleCoupe();
}

void TFSismogrammes::ouvreParDialogue(const QString& titre, Ouverture mode)
{
    QStringList noms;
    if (ChoixSismogrammes) {
        noms = ChoixSismogrammes();
    } else {
        QFileDialog dialogue(this, titre);
        prepareDialogue(dialogue);
        dialogue.setFileMode(QFileDialog::ExistingFiles);
        dialogue.setNameFilters({QStringLiteral("Sismogrammes (%1)").arg(motifsSismogrammes().join(QLatin1Char(' '))),
                                 QStringLiteral("Tous les fichiers (*)")});
        if (dialogue.exec() == QDialog::Accepted)
            noms = dialogue.selectedFiles();
    }
    if (noms.isEmpty())
        return;
    retientDossier(noms.front());
    OuvreFichiers(noms, mode);
    montre();
}

void TFSismogrammes::MOuvrirClick()
{
    ouvreParDialogue(QStringLiteral("Ouvrir des sismogrammes"), Ouverture::Remplace);
}

void TFSismogrammes::MAjouterClick()
{
    ouvreParDialogue(QStringLiteral("Ajouter à la coupe"), Ouverture::Ajoute);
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
    dialogue.setObjectName(QStringLiteral("DEvenement"));
    dialogue.setWindowTitle(QStringLiteral("Événement"));
    auto* forme = new QFormLayout(&dialogue);
    auto reel = [&dialogue](const char* nom, double min, double max, double v, const QString& suffixe) {
        auto* b = new QDoubleSpinBox(&dialogue);
        b->setObjectName(QString::fromLatin1(nom));
        b->setRange(min, max);
        b->setDecimals(3);
        b->setSuffix(suffixe);
        b->setValue(v);
        return b;
    };
    // The event set, else the one the records carry: never the epoch's zero.
    const std::optional<vellaro::Evenement> propose = evenementPropose(Evenement, Enregistrements);
    const vellaro::Evenement e = propose.value_or(vellaro::Evenement{});
    auto* lat = reel("ELatitude", -90, 90, e.latitude, QStringLiteral(" °"));
    auto* lon = reel("ELongitude", -180, 360, e.longitude, QStringLiteral(" °"));
    auto* prof = reel("EProfondeur", 0, 700, e.profondeur, QStringLiteral(" km"));
    auto* origine = new QLineEdit(propose ? texteHeure(e.origine) : QString(), &dialogue);
    origine->setObjectName(QStringLiteral("EOrigine"));
    origine->setPlaceholderText(QStringLiteral("2011-03-11 05:46:24.12"));
    origine->setMinimumWidth(200);
    forme->addRow(QStringLiteral("Latitude de l'épicentre"), lat);
    forme->addRow(QStringLiteral("Longitude de l'épicentre"), lon);
    forme->addRow(QStringLiteral("Profondeur du foyer"), prof);
    forme->addRow(QStringLiteral("Heure d'origine (TU)"), origine);
    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogue);
    forme->addRow(boutons);
    std::optional<double> lue;
    // A time that does not read keeps the dialog open with what was typed.
    connect(boutons, &QDialogButtonBox::accepted, &dialogue, [&] {
        lue = analyseOrigine(origine->text());
        if (!lue) {
            afficheErreur(&dialogue, texteFormeOrigine());
            origine->setFocus();
            return;
        }
        dialogue.accept();
    });
    connect(boutons, &QDialogButtonBox::rejected, &dialogue, &QDialog::reject);
    if (dialogue.exec() != QDialog::Accepted || !lue)
        return;
    AppliqueEvenement(vellaro::Evenement{lat->value(), lon->value(), prof->value(), *lue});
}

void TFSismogrammes::MExporterClick()
{
    if (exporteTemps(this, csv(), QStringLiteral("Exporter les pointés")))
        PointesAExporter = false;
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
