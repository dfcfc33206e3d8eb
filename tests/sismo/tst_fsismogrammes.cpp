#include "app/application.h"
#include "core/lecon/lecon.h"
#include "core/model/donnees.h"
#include "core/model/modeleterre.h"
#include "core/sismo/exemples.h"
#include "core/sismo/coupe.h"
#include "fabrique.h"
#include "lancecli.h"
#include "ui/hodochrone/fhodochrone.h"
#include "ui/main/form1.h"
#include "ui/output/dialoguesortie.h"
#include "ui/sismogrammes/fsismogrammes.h"
#include "ui/widgets/errorbox.h"
#include "ui/widgets/fenetres.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>

using namespace vellaro;

namespace {

constexpr double kOrigine = 1709294400.0;  // 2024-03-01 12:00:00 UTC
constexpr double kOrigineHalmahera = 1052149808.47;  // 2003-05-05 15:50:08.47 UTC

// The main window's "Fichier > Ouvrir un exemple" entry of that label.
QAction* entreeExemple(const QString& libelle)
{
    for (QAction* a : fenetres().Form1->MExemples->actions())
        if (a->text() == libelle)
            return a;
    return nullptr;
}

// The main window's model in use becomes `modele`, as after a tracing.
void modeleEnUsage(const ModeleExact& modele, const QString& nom)
{
    fenetres().Form1->lecon().fixeModele({modele, nom, {}, {}});
}

const QString kHalmahera = QStringLiteral("Halmahera (Indonésie), 5 mai 2003");
const QString kHonshu = QStringLiteral("Sud de Honshu (Japon), 1er janvier 2012");

// The trace of that station and channel among those drawn.
std::optional<int> traceDe(const TFSismogrammes* s, const QString& station)
{
    const auto& traces = s->donnees().traces;
    for (std::size_t i = 0; i < traces.size(); ++i)
        if (traces[i].station == station)
            return static_cast<int>(i);
    return std::nullopt;
}

int nombreDeTraces(const TFSismogrammes* s, const QString& station)
{
    int n = 0;
    for (const TraceCoupe& t : s->donnees().traces)
        n += t.station.startsWith(station + QLatin1Char(' '));
    return n;
}

// Clicks the middle of a trace, by default 7 minutes after the origin.
void clicSur(TFSismogrammes* s, int trace, double temps = 420)
{
    const CadreCoupe c = s->cadre();
    const QPoint ou(static_cast<int>(std::lround(xDuTemps(c, temps))),
                    static_cast<int>(std::lround(yDeTrace(c, s->donnees(), trace))));
    QTest::mouseClick(s->Trace, Qt::LeftButton, {}, ou);
}

// Ten minutes at 20 Hz from the origin, quiet but for a step at 300 s.
std::vector<float> calme()
{
    std::vector<float> v(12000, 0.0f);
    for (std::size_t i = 6000; i < v.size(); ++i)
        v[i] = 1.0f;
    return v;
}

QByteArray sacA(double distance, const char* station)
{
    fabrique::EnteteSac h;
    h.entiers = {{fabrique::kNzyear, 2024}, {fabrique::kNzjday, 61}, {fabrique::kNzhour, 12},
                 {fabrique::kNzmin, 0}, {fabrique::kNzsec, 0}, {fabrique::kNzmsec, 0}};
    h.reels = {{fabrique::kB, 0.0f}, {fabrique::kO, 0.0f}, {fabrique::kGcarc, float(distance)},
               {fabrique::kEvdp, 10.0f}};
    h.textes = {{fabrique::kKstnm, station}, {fabrique::kKcmpnm, "BHZ"}};
    return fabrique::sac(calme(), 0.05f, h, false);
}

// A record that neither its file nor the station file can place.
QByteArray sacSansDistance(const char* station)
{
    fabrique::EnteteSac h;
    h.entiers = {{fabrique::kNzyear, 2024}, {fabrique::kNzjday, 61}, {fabrique::kNzhour, 12},
                 {fabrique::kNzmin, 0}, {fabrique::kNzsec, 0}, {fabrique::kNzmsec, 0}};
    h.reels = {{fabrique::kB, 0.0f}, {fabrique::kO, 0.0f}};
    h.textes = {{fabrique::kKstnm, station}, {fabrique::kKcmpnm, "BHZ"}};
    return fabrique::sac(calme(), 0.05f, h, false);
}

// A sphere of one velocity, P and S: its rays are straight chords.
ModeleExact boule(double vp)
{
    ModeleExact m;
    m.points = {{0, vp, vp / 1.8}, {6370, vp, vp / 1.8}};
    return m;
}

// P from a focus 10 km deep to a station 30° away in that sphere: the chord
// between radii 6360 and 6370 km, run at vp.
double pDansLaBoule(double vp)
{
    const double r1 = 6360, r2 = 6370, angle = 30 * M_PI / 180;
    return std::sqrt(r1 * r1 + r2 * r2 - 2 * r1 * r2 * std::cos(angle)) / vp;
}

} // namespace

class TstFSismogrammes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void menus();
    void ouvertureEtRefus();
    void stationsEtEvenement();
    void pointesEtHodochrone();
    void ligneDeCommande();
    void exempleEtCoupeUnique();
    void exempleIntrouvable();
    void troisComposantes();
    void nouvelleCoupeEtFermer();
    void dialogueEvenement();
    void gainEtEchelle();
    void filtreSansEffet();
    void uneLigneParStation();
    void pointesGardeesSansAccord();
    void pointeSurLaTraceCliquee();
    void arriveesEnArrierePlan();
    void lectureAnnulee();
    void evenementInconnu();

private:
    QStringList erreurs;
    QStringList questions;
    bool reponse = true;
    QString prochainNom;
    QTemporaryDir dossier;
    ModeleExact ak135;
};

void TstFSismogrammes::initTestCase()
{
    prepareApplication(*qApp);
    creerFenetres();
    setErreurHook([this](const QString& m) { erreurs << m; });
    setChoixSortieHook([this](const QStringList&) { return prochainNom; });
    fenetres().FSismogrammes->ConfirmePerte = [this](const QString& q) {
        questions << q;
        return reponse;
    };
    ModeleTerre terre;
    QVERIFY(litModeleTerre(QStringLiteral("modeles/ak135.tvel"), terre));
    ak135 = modeleDepuisTerre(terre);
    QVERIFY(fabrique::ecrit(dossier.filePath("A.sac"), sacA(30, "AAA")));
    QVERIFY(fabrique::ecrit(dossier.filePath("B.sac"), sacA(60, "BBB")));
    QVERIFY(fabrique::ecrit(dossier.filePath("tronque.sac"), sacA(45, "TRO").left(1000)));
    std::vector<int> v(2400, 0);
    v[1200] = 100;
    QVERIFY(fabrique::ecrit(dossier.filePath("C.mseed"), fabrique::miniSeed(v, kOrigine, 20, fabrique::Steim1, "CCC")));
    QVERIFY(fabrique::ecrit(dossier.filePath("stations.csv"), "CCC;0;45\n"));
    QVERIFY(fabrique::ecrit(dossier.filePath("Z.sac"), sacSansDistance("ZZZ")));
}

void TstFSismogrammes::cleanupTestCase()
{
    setChoixSortieHook({});
    setErreurHook({});
    detruireFenetres();
}

void TstFSismogrammes::menus()
{
    TForm1* f = fenetres().Form1;
    QCOMPARE(f->OuvrirSismogrammes->text(), QStringLiteral("Ouvrir des sismogrammes…"));
    QCOMPARE(f->OuvrirSismogrammes->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    f->AfSismogrammes->trigger();
    QVERIFY(fenetres().FSismogrammes->isVisible());
    QVERIFY(f->AfSismogrammes->isChecked());
    fenetres().FSismogrammes->MFermer->trigger();
    QVERIFY(!f->AfSismogrammes->isChecked());
}

void TstFSismogrammes::ouvertureEtRefus()
{
    TFSismogrammes* s = fenetres().FSismogrammes;
    s->ChoixSismogrammes = [this] { return QStringList{dossier.filePath("A.sac"), dossier.filePath("tronque.sac")}; };
    erreurs.clear();
    fenetres().Form1->OuvrirSismogrammes->trigger();
    QVERIFY(s->isVisible());
    QCOMPARE(s->donnees().traces.size(), std::size_t{1});
    QCOMPARE(erreurs.size(), 1);
    QVERIFY(erreurs[0].contains(QStringLiteral("tronque.sac")) && erreurs[0].contains(QStringLiteral("tronqué")));
    // A refused file later loses nothing loaded before.
    erreurs.clear();
    QCOMPARE(s->OuvreFichiers({dossier.filePath("tronque.sac"), dossier.path()}), 0);
    QCOMPARE(erreurs.size(), 1);
    QVERIFY(erreurs[0].contains(QStringLiteral("dossier")));
    QCOMPARE(s->donnees().traces.size(), std::size_t{1});
    QCOMPARE(s->OuvreFichiers({dossier.filePath("B.sac")}, TFSismogrammes::Ouverture::Ajoute), 1);
    QCOMPARE(s->donnees().traces.size(), std::size_t{2});
    // The usual model of the main window has no S: the model in use now is ak135.
    modeleEnUsage(ak135, QStringLiteral("ak135"));
    s->attendArrivees();
    const auto p = tempsModele(s->donnees().traces[0], QStringLiteral("P"));
    QVERIFY(p && *p > 340 && *p < 380);  // P at 30°: a little over 6 min
    QVERIFY(tempsModele(s->donnees().traces[0], QStringLiteral("S")));
}

void TstFSismogrammes::stationsEtEvenement()
{
    TFSismogrammes* s = fenetres().FSismogrammes;
    QCOMPARE(s->OuvreFichiers({dossier.filePath("C.mseed")}, TFSismogrammes::Ouverture::Ajoute), 1);
    // No coordinates yet: loaded, said, not drawn.
    QCOMPARE(s->donnees().traces.size(), std::size_t{2});
    QVERIFY(s->LEtat->text().contains(QStringLiteral("CCC")));
    // An inventory with a station it cannot place is read all the same, and says so.
    QVERIFY(fabrique::ecrit(dossier.filePath("stations.xml"),
                            "<?xml version=\"1.0\"?>\n<FDSNStationXML><Network code=\"XX\">\n"
                            "<Station code=\"DDD\"><Latitude>95</Latitude><Longitude>45</Longitude></Station>\n"
                            "<Station code=\"CCC\"><Latitude>0</Latitude><Longitude>45</Longitude></Station>\n"
                            "</Network></FDSNStationXML>\n"));
    erreurs.clear();
    QVERIFY(s->ChargeStations(dossier.filePath("stations.xml")));
    QCOMPARE(erreurs.size(), 1);
    QVERIFY2(erreurs[0].contains(QStringLiteral("Station XX.DDD (ligne 3) : latitude 95")), qPrintable(erreurs[0]));
    QVERIFY(s->ChargeStations(dossier.filePath("stations.csv")));
    QCOMPARE(erreurs.size(), 1);
    s->AppliqueEvenement(Evenement{0, 0, 10, kOrigine});
    QCOMPARE(s->donnees().traces.size(), std::size_t{3});
    QCOMPARE(s->donnees().traces[2].distance, 45.0);
    QVERIFY(s->LEtat->text().isEmpty());
    // Both are remembered for the next window.
    Lecon autreLecon;
    TFSismogrammes autre(autreLecon);
    QCOMPARE(autre.OuvreFichiers({dossier.filePath("C.mseed")}), 1);
    QCOMPARE(autre.donnees().traces.size(), std::size_t{1});
    QCOMPARE(autre.donnees().traces[0].distance, 45.0);
}

void TstFSismogrammes::pointesEtHodochrone()
{
    TFSismogrammes* s = fenetres().FSismogrammes;
    s->resize(1000, 700);
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s));
    s->ToutVoir();
    s->attendArrivees();
    const CadreCoupe c = s->cadre();
    const int y = static_cast<int>(std::lround(yDeDistance(c, 30)));
    const int xP = static_cast<int>(std::lround(xDuTemps(c, 300)));
    QTest::mouseClick(s->Trace, Qt::LeftButton, {}, QPoint(xP, y));
    QVERIFY2(s->LPointe->text().contains(QStringLiteral("P mesuré 5 min 0 s ; modèle 6 min")),
             qPrintable(s->LPointe->text()));
    QTest::keyClick(s, Qt::Key_S);
    QVERIFY(s->RBS->isChecked());
    const int xS = static_cast<int>(std::lround(xDuTemps(c, 500)));
    QTest::mouseClick(s->Trace, Qt::LeftButton, {}, QPoint(xS, y));
    QVERIFY(s->LPointe->text().startsWith(QStringLiteral("AAA BHZ : S mesuré 8 min 20 s")));
    // S - P of 200 s: about 17° in ak135 (S - P grows by some 11 to 12 s per degree there).
    QVERIFY2(s->LSMoinsP->text().contains(QStringLiteral("S − P mesuré 3 min 20 s")), qPrintable(s->LSMoinsP->text()));
    QVERIFY(s->LSMoinsP->text().contains(QStringLiteral("le modèle donne ce retard à 1")));
    QVERIFY(s->LSMoinsP->text().contains(QStringLiteral("distance du fichier")));
    QTest::keyClick(s, Qt::Key_P);
    QVERIFY(s->RBP->isChecked());

    auto mesures = fenetres().FHodochrone->donnees().tempsMesures;
    QCOMPARE(mesures.size(), std::size_t{2});
    QCOMPARE(mesures[0].degres, 30.0);
    QVERIFY(std::abs(mesures[1].secondes - 500) < 2);

    // The red pick mark stands at its column.
    const QImage image = s->BitmapCopie();
    QCOMPARE(image.pixel(xP, y - static_cast<int>(c.demiHauteur) - 3), 0xFFD00000u);

    // A change of model in the main window keeps the picks.
    fenetres().Form1->AfHodochrone->trigger();
    modeleEnUsage(ak135, QStringLiteral("ak135"));
    QCOMPARE(s->donnees().pointes.size(), std::size_t{2});

    prochainNom = dossier.filePath("pointes.csv");
    s->MExporter->trigger();
    QFile f(prochainNom);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray csv = f.readAll();
    QVERIFY(csv.contains("AAA BHZ"));
    QCOMPARE(csv.count('\n'), 3);

    // The filter redraws at once, and says its corners.
    const QImage sansFiltre = s->Trace->bitmap();
    s->CBFiltre->setChecked(true);
    QVERIFY(s->donnees().filtre.actif);
    QVERIFY(s->Trace->bitmap() != sansFiltre);
    s->CBFiltre->setChecked(false);

    QTest::mouseClick(s->Trace, Qt::RightButton, {}, QPoint(xS + 3, y));
    QCOMPARE(fenetres().FHodochrone->donnees().tempsMesures.size(), std::size_t{1});
    QCOMPARE(fenetres().FHodochrone->donnees().tempsMesures[0].phase, QStringLiteral("P"));
    QVERIFY(s->LSMoinsP->text().isEmpty());

    // CCC's distance comes from the station file and the event, not from its file.
    const int y45 = static_cast<int>(std::lround(yDeDistance(c, 45)));
    QTest::mouseClick(s->Trace, Qt::LeftButton, {}, QPoint(xP, y45));
    QTest::keyClick(s, Qt::Key_S);
    QTest::mouseClick(s->Trace, Qt::LeftButton, {}, QPoint(xS, y45));
    QTest::keyClick(s, Qt::Key_P);
    // The model changed twice above: the distance follows once its arrivals are in.
    QTRY_VERIFY2(s->LSMoinsP->text().contains(QStringLiteral("distance calculée (stations et épicentre)")),
                 qPrintable(s->LSMoinsP->text()));
}

void TstFSismogrammes::ligneDeCommande()
{
    SortieCli r = lanceCli({"sismogramme", dossier.filePath("A.sac"), "--model", "modeles/ak135.tvel"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.lignes.value(0), QStringLiteral("station,distance_deg,depth_km,phase,model_time_s,pick_time_s,file_marker_s"));
    QVERIFY(r.lignes.value(1).startsWith(QStringLiteral("AAA,30.00,10.00,P,3")));
    QVERIFY(r.lignes.value(1).endsWith(u','));  // no pick in that file
    r = lanceCli({"sismogramme", dossier.filePath("C.mseed"), "--stations", dossier.filePath("stations.csv"),
                  "--event", "0,0,10,2024-03-01T12:00:00"});
    QCOMPARE(r.code, 0);
    QVERIFY(r.lignes.value(1).startsWith(QStringLiteral("CCC,45.00,10.00,")));
    r = lanceCli({"sismogramme", dossier.filePath("C.mseed")});
    QCOMPARE(r.code, 1);
    QVERIFY(r.erreur.contains(QStringLiteral("distance")));
    r = lanceCli({"sismogramme", dossier.filePath("tronque.sac")});
    QCOMPARE(r.code, 1);
    QCOMPARE(lanceCli({"sismogramme"}).code, 2);
    QCOMPARE(lanceCli({"sismogramme", dossier.filePath("A.sac"), "--event", "nord"}).code, 2);
    const QString png = dossier.filePath("coupe.png");
    r = lanceCli({"render", "sismogrammes", dossier.filePath("A.sac"), dossier.filePath("B.sac"), "--out", png});
    QCOMPARE(r.code, 0);
    QImage image(png);
    QVERIFY(!image.isNull());
    QCOMPARE(lanceCli({"render", "sismogrammes", dossier.filePath("A.sac")}).code, 2);
    // Nothing to place a record: the section by station against UTC, as in
    // the window; with an event given, a record it cannot place is a refusal.
    const QString utc = dossier.filePath("utc.png");
    QCOMPARE(lanceCli({"render", "sismogrammes", dossier.filePath("Z.sac"), "--out", utc}).code, 0);
    QVERIFY(!QImage(utc).isNull());
    r = lanceCli({"render", "sismogrammes", dossier.filePath("Z.sac"), "--event", "0,0,10,2024-03-01T12:00:00",
                  "--out", dossier.filePath("refus.png")});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.erreur.contains(QStringLiteral("donnez --stations")), qPrintable(r.erreur));
    // A picture that cannot be written is a refusal, said in French, with nothing left behind.
    const QString perdu = dossier.filePath("absent/coupe.png");
    r = lanceCli({"render", "sismogrammes", dossier.filePath("A.sac"), "--out", perdu});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.erreur.contains(QStringLiteral("le dossier n'existe pas")), qPrintable(r.erreur));
    QVERIFY(!QFileInfo::exists(perdu));
}

void TstFSismogrammes::exempleEtCoupeUnique()
{
    TFSismogrammes* s = fenetres().FSismogrammes;
    s->CBComposante->setCurrentIndex(0);
    QAction* halmahera = entreeExemple(kHalmahera);
    QVERIFY(halmahera && entreeExemple(kHonshu));
    // The window's own menu has the same entries.
    QCOMPARE(s->MExemples->actions().size(), 2);
    QCOMPARE(s->MExemples->actions()[1]->text(), kHonshu);
    erreurs.clear();
    halmahera->trigger();
    QVERIFY(s->isVisible());
    // The files are read in the background.
    s->attendChargement();
    QVERIFY(erreurs.isEmpty());
    // 8 stations, 7 with three components: 22 records, one earthquake, one row each.
    QCOMPARE(s->enregistrements().size(), std::size_t{22});
    for (const Enregistrement& e : s->enregistrements())
        QVERIFY(e.origine && std::abs(*e.origine - kOrigineHalmahera) < 0.01);
    QCOMPARE(s->rangees().size(), std::size_t{8});
    QCOMPARE(s->donnees().traces.size(), std::size_t{8});
    s->resize(1000, 700);
    clicSur(s, 0);
    QCOMPARE(fenetres().FHodochrone->donnees().tempsMesures.size(), std::size_t{1});

    // The other earthquake cannot join this section, and changes nothing.
    const QString honshu = dossierExemple(exemplesSismogrammes()[1]);
    erreurs.clear();
    QCOMPARE(s->OuvreFichiers(fichiersSismogrammes(honshu), TFSismogrammes::Ouverture::Ajoute), 0);
    QCOMPARE(erreurs.size(), 1);
    QVERIFY2(erreurs[0].startsWith(QStringLiteral("Ces enregistrements ne sont pas du même séisme que la coupe "
                                                  "(origine 2003-05-05 15:50:08.47 TU, épicentre")),
             qPrintable(erreurs[0]));
    QVERIFY(erreurs[0].contains(QStringLiteral("ouvrez-les dans une nouvelle coupe")));
    QCOMPARE(s->enregistrements().size(), std::size_t{22});
    QCOMPARE(s->donnees().pointes.size(), std::size_t{1});

    // Opened, it replaces the section, picks and measured times with it.
    entreeExemple(kHonshu)->trigger();
    s->attendChargement();
    QCOMPARE(s->enregistrements().size(), std::size_t{15});
    for (const Enregistrement& e : s->enregistrements())
        QCOMPARE(e.reseau, QStringLiteral("CI"));
    QVERIFY(s->donnees().pointes.empty());
    QVERIFY(fenetres().FHodochrone->donnees().tempsMesures.empty());
}

void TstFSismogrammes::exempleIntrouvable()
{
    // Neither the working folder, nor an installation, nor the sources hold the examples.
    QTemporaryDir vide;
    const QString ici = QDir::currentPath();
    QVERIFY(QDir::setCurrent(vide.path()));
    fixeDossiersSecours(QStringList{});
    erreurs.clear();
    const bool ouvert = fenetres().FSismogrammes->OuvreExemple(0);
    fixeDossiersSecours(std::nullopt);
    QVERIFY(QDir::setCurrent(ici));
    QVERIFY(!ouvert);
    QCOMPARE(erreurs.size(), 1);
    QVERIFY2(erreurs[0].contains(QStringLiteral("introuvables")) && erreurs[0].contains(QStringLiteral("Halmahera")),
             qPrintable(erreurs[0]));
}

void TstFSismogrammes::troisComposantes()
{
    TFSismogrammes* s = fenetres().FSismogrammes;
    QVERIFY(s->OuvreExemple(0));
    s->resize(1000, 700);
    s->CBComposante->setCurrentIndex(3);  // les trois
    QCOMPARE(s->donnees().traces.size(), std::size_t{22});
    for (const char* station : {"CTAO", "GUMO", "MAJO", "PMG", "TATO", "TIXI", "ULN"})
        QCOMPARE(nombreDeTraces(s, QString::fromLatin1(station)), 3);
    QCOMPARE(nombreDeTraces(s, QStringLiteral("MBWA")), 1);
    QVERIFY(s->LEtat->text().contains(QStringLiteral("Pas de composante N ni E pour IU.MBWA")));

    // The pick goes to the record of the trace clicked: the north one.
    const auto nord = traceDe(s, QStringLiteral("CTAO BHN"));
    QVERIFY(nord);
    clicSur(s, *nord);
    QCOMPARE(s->donnees().pointes.size(), std::size_t{1});
    const int enr = s->enregistrementsTraces()[static_cast<std::size_t>(s->donnees().pointes[0].trace)];
    QCOMPARE(s->enregistrements()[static_cast<std::size_t>(enr)].composante, QStringLiteral("BHN"));
    QVERIFY2(s->LPointe->text().startsWith(QStringLiteral("CTAO BHN : P mesuré 7 min ")), qPrintable(s->LPointe->text()));

    // Shown alone, N leaves MBWA out, says so, and keeps the pick on its record.
    s->CBComposante->setCurrentIndex(1);
    QCOMPARE(s->donnees().traces.size(), std::size_t{7});
    QVERIFY(!traceDe(s, QStringLiteral("MBWA BHZ")));
    QVERIFY2(s->LEtat->text().contains(QStringLiteral("Pas de composante N pour IU.MBWA")), qPrintable(s->LEtat->text()));
    QCOMPARE(s->donnees().pointes.size(), std::size_t{1});
    s->CBComposante->setCurrentIndex(0);
    QVERIFY(s->donnees().pointes.empty());
    QCOMPARE(fenetres().FHodochrone->donnees().tempsMesures.size(), std::size_t{1});
    QVERIFY(s->LEtat->text().isEmpty());
}

void TstFSismogrammes::nouvelleCoupeEtFermer()
{
    TFSismogrammes* s = fenetres().FSismogrammes;
    QVERIFY(s->OuvreExemple(1));
    s->resize(1000, 700);
    clicSur(s, 0);
    QCOMPARE(fenetres().FHodochrone->donnees().tempsMesures.size(), std::size_t{1});
    s->MNouvelle->trigger();
    QVERIFY(s->enregistrements().empty());
    QVERIFY(s->donnees().pointes.empty());
    QVERIFY(fenetres().FHodochrone->donnees().tempsMesures.empty());
    QVERIFY(s->LPointe->text().isEmpty());

    // Closed and opened again, the window starts a new section.
    QVERIFY(s->OuvreExemple(1));
    clicSur(s, 0);
    s->MFermer->trigger();
    QVERIFY(!s->isVisible());
    fenetres().Form1->AfSismogrammes->trigger();
    QVERIFY(s->isVisible());
    QVERIFY(s->enregistrements().empty());
    QVERIFY(fenetres().FHodochrone->donnees().tempsMesures.empty());
}

void TstFSismogrammes::dialogueEvenement()
{
    TFSismogrammes* s = fenetres().FSismogrammes;
    s->AppliqueEvenement(std::nullopt);
    QVERIFY(s->OuvreExemple(0));
    QString depart;
    bool resteOuvert = false;
    erreurs.clear();
    QTimer::singleShot(0, [&] {
        auto* dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialogue)
            return;
        auto* origine = dialogue->findChild<QLineEdit*>(QStringLiteral("EOrigine"));
        depart = origine->text();
        // The order of a clock before a date reads as neither.
        origine->setText(QStringLiteral("05:46:24 11/03/2011"));
        QTest::keyClick(origine, Qt::Key_Return);
        resteOuvert = dialogue->isVisible();
        origine->setText(QStringLiteral("2003-05-05T15:50:10"));
        QTest::keyClick(origine, Qt::Key_Return);
    });
    s->MEvenement->trigger();
    // It starts from the records' own origin, not from 1970.
    QCOMPARE(depart, QStringLiteral("2003-05-05 15:50:08.47"));
    QVERIFY(resteOuvert);
    QCOMPARE(erreurs, QStringList{texteFormeOrigine()});
    // The typed event is the one set now: the dialog starts from it.
    QTimer::singleShot(0, [&] {
        if (auto* dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            depart = dialogue->findChild<QLineEdit*>(QStringLiteral("EOrigine"))->text();
            dialogue->reject();
        }
    });
    s->MEvenement->trigger();
    QCOMPARE(depart, QStringLiteral("2003-05-05 15:50:10.00"));
    s->AppliqueEvenement(std::nullopt);
}

void TstFSismogrammes::gainEtEchelle()
{
    TFSismogrammes* s = fenetres().FSismogrammes;
    QVERIFY(s->OuvreExemple(0));
    QCOMPARE(s->LGain->text(), QStringLiteral("× 1"));
    QTest::mouseClick(s->BGainPlus, Qt::LeftButton);
    QTest::mouseClick(s->BGainPlus, Qt::LeftButton);
    QCOMPARE(s->LGain->text(), QStringLiteral("× 4"));
    QCOMPARE(s->donnees().gain, 4.0);
    // Ctrl and the wheel turned towards the user: one step down; without Ctrl it zooms.
    const QPointF milieu = QRectF(s->Trace->rect()).center();
    QWheelEvent bas(milieu, s->Trace->mapToGlobal(milieu), {}, QPoint(0, -120), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(s->Trace, &bas);
    QCOMPARE(s->LGain->text(), QStringLiteral("× 2"));
    const VueCoupe avant = s->donnees().vue;
    QWheelEvent zoom(milieu, s->Trace->mapToGlobal(milieu), {}, QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(s->Trace, &zoom);
    QCOMPARE(s->LGain->text(), QStringLiteral("× 2"));
    QVERIFY(s->donnees().vue.tFin - s->donnees().vue.tDebut < avant.tFin - avant.tDebut);
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(s->BGainMoins, Qt::LeftButton);
    QCOMPARE(s->LGain->text(), QStringLiteral("× 1/2"));
    QTest::mouseClick(s->BGainPlus, Qt::LeftButton);
    s->CBEchelle->setCurrentIndex(1);
    QVERIFY(s->donnees().memeEchelle);
    // A new section keeps the choices of the window.
    QVERIFY(s->OuvreExemple(1));
    QVERIFY(s->donnees().memeEchelle);
    s->CBEchelle->setCurrentIndex(0);
}

// A record of one sample a second carries nothing above 0.5 Hz: the window
// must not claim a 0.5-5 Hz band that the filter cannot apply.
void TstFSismogrammes::filtreSansEffet()
{
    TFSismogrammes* s = fenetres().FSismogrammes;
    fabrique::EnteteSac h;
    h.entiers = {{fabrique::kNzyear, 2024}, {fabrique::kNzjday, 61}, {fabrique::kNzhour, 12},
                 {fabrique::kNzmin, 0}, {fabrique::kNzsec, 0}, {fabrique::kNzmsec, 0}};
    h.reels = {{fabrique::kB, 0.0f}, {fabrique::kO, 0.0f}, {fabrique::kGcarc, 40.0f}, {fabrique::kEvdp, 10.0f}};
    h.textes = {{fabrique::kKstnm, "LEN"}, {fabrique::kKcmpnm, "LHZ"}};
    std::vector<float> v(600, 0.0f);
    v[300] = 1.0f;
    QVERIFY(fabrique::ecrit(dossier.filePath("lent.sac"), fabrique::sac(v, 1.0f, h, false)));
    QCOMPARE(s->OuvreFichiers({dossier.filePath("lent.sac")}), 1);
    s->FBas->setValue(0.5);
    s->FHaut->setValue(5.0);
    s->CBFiltre->setChecked(true);
    const QString etat = s->LEtat->text();
    QVERIFY2(etat.contains(QStringLiteral("sans effet")), qPrintable(etat));
    QVERIFY2(!etat.contains(QStringLiteral("Filtre 0")), qPrintable(etat));
    s->CBFiltre->setChecked(false);
}

// At their distance GUMO (21.85°) and PMG (21.91°) lie under one pixel; one
// row each, a click picks the station under it.
void TstFSismogrammes::uneLigneParStation()
{
    TFSismogrammes* s = fenetres().FSismogrammes;
    s->CBComposante->setCurrentIndex(0);
    QVERIFY(s->OuvreExemple(0));
    s->resize(1000, 700);
    QCOMPARE(s->CBDisposition->currentText(), QStringLiteral("à leur distance"));
    s->CBDisposition->setCurrentIndex(1);
    QCOMPARE(s->CBDisposition->currentText(), QStringLiteral("une ligne par station"));
    // Eight even rows from the nearest: GUMO, PMG, MBWA (22.51°), TATO (25.26°), CTAO (27.38°)...
    const CadreCoupe c = s->cadre();
    const double pas = c.zone.height() / 8.0;
    auto milieuDeRangee = [&](int k) {
        return QPoint(static_cast<int>(std::lround(xDuTemps(c, 420))),
                      static_cast<int>(std::lround(c.zone.top() + (k + 0.5) * pas)));
    };
    const QStringList stations{QStringLiteral("GUMO"), QStringLiteral("PMG"), QStringLiteral("MBWA")};
    for (int k = 0; k < 3; ++k) {
        QTest::mouseClick(s->Trace, Qt::LeftButton, {}, milieuDeRangee(k));
        QCOMPARE(s->donnees().pointes.size(), std::size_t(k + 1));
        const int enr = s->enregistrementsTraces()[static_cast<std::size_t>(s->donnees().pointes.back().trace)];
        QCOMPARE(s->enregistrements()[static_cast<std::size_t>(enr)].station, stations[k]);
    }
    // The layout moves rows, not picks.
    s->CBDisposition->setCurrentIndex(0);
    QCOMPARE(s->donnees().pointes.size(), std::size_t{3});
    QCOMPARE(fenetres().FHodochrone->donnees().tempsMesures.size(), std::size_t{3});
    s->CBDisposition->setCurrentIndex(1);
    QCOMPARE(s->donnees().pointes.size(), std::size_t{3});

    // With the three components, the middle of CTAO's row is its N trace.
    s->CBComposante->setCurrentIndex(3);
    QCOMPARE(s->donnees().disposition, Disposition::Lignes);
    QTest::mouseClick(s->Trace, Qt::LeftButton, {}, milieuDeRangee(4));
    QVERIFY2(s->LPointe->text().startsWith(QStringLiteral("CTAO BHN : P mesuré")), qPrintable(s->LPointe->text()));
    s->CBComposante->setCurrentIndex(0);
    s->CBDisposition->setCurrentIndex(0);
}

// Closing, a new section or another example must not silently lose picks
// that were never exported.
void TstFSismogrammes::pointesGardeesSansAccord()
{
    TFSismogrammes* s = fenetres().FSismogrammes;
    TForm1* f = fenetres().Form1;
    QVERIFY(s->OuvreExemple(0));
    s->resize(1000, 700);
    clicSur(s, 0);
    QCOMPARE(s->donnees().pointes.size(), std::size_t{1});
    const QString premiere = s->donnees().traces.front().station;
    reponse = false;
    questions.clear();
    s->MFermer->trigger();
    QVERIFY(s->isVisible());
    f->AfSismogrammes->trigger();
    QVERIFY(s->isVisible());
    QVERIFY(f->AfSismogrammes->isChecked());
    s->MNouvelle->trigger();
    QVERIFY(entreeExemple(kHonshu));
    entreeExemple(kHonshu)->trigger();
    s->attendChargement();
    QCOMPARE(questions.size(), 4);
    QVERIFY(questions[0].contains(QStringLiteral("1 pointé")));
    QCOMPARE(s->donnees().pointes.size(), std::size_t{1});
    QCOMPARE(s->donnees().traces.front().station, premiere);  // still Halmahera's section
    // Once exported, the picks are safe and the window closes without asking.
    prochainNom = dossier.filePath("pointes.csv");
    s->MExporter->trigger();
    QVERIFY(QFile::exists(prochainNom));
    questions.clear();
    s->MFermer->trigger();
    QVERIFY(questions.isEmpty());
    QVERIFY(!s->isVisible());
    QVERIFY(!f->AfSismogrammes->isChecked());
    reponse = true;
}

// A record that cannot be placed, read first, must not move the picks: a
// click picks the trace under the pointer, and a second P replaces the first.
void TstFSismogrammes::pointeSurLaTraceCliquee()
{
    TFSismogrammes* s = fenetres().FSismogrammes;
    reponse = true;
    s->CBComposante->setCurrentIndex(0);
    s->RBP->setChecked(true);
    QCOMPARE(s->OuvreFichiers({dossier.filePath("Z.sac"), dossier.filePath("A.sac"), dossier.filePath("B.sac")}), 3);
    s->resize(1000, 700);
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s));
    QCOMPARE(s->donnees().traces.size(), std::size_t{2});
    const auto b = traceDe(s, QStringLiteral("BBB BHZ"));
    QVERIFY(b);
    const CadreCoupe c = s->cadre();
    const int y = static_cast<int>(std::lround(yDeTrace(c, s->donnees(), *b)));
    for (double t : {300.0, 320.0})
        QTest::mouseClick(s->Trace, Qt::LeftButton, {}, QPoint(static_cast<int>(std::lround(xDuTemps(c, t))), y));
    QCOMPARE(s->donnees().pointes.size(), std::size_t{1});
    QCOMPARE(s->donnees().pointes[0].trace, *b);
    const double parPixel = (c.vue.tFin - c.vue.tDebut) / c.zone.width();
    QVERIFY(std::abs(s->donnees().pointes[0].temps - 320) <= parPixel);
    const Lecon& lecon = fenetres().Form1->lecon();
    QCOMPARE(lecon.pointes().size(), std::size_t{1});
    QCOMPARE(lecon.enregistrements()[*lecon.indiceDe(lecon.pointes()[0].enregistrement)].station,
             QStringLiteral("BBB"));
    QVERIFY(s->LPointe->text().startsWith(QStringLiteral("BBB BHZ : P mesuré 5 min 20 s")));
}

// The arrivals are computed off the GUI thread, only while the window shows,
// and a result of a model already replaced is dropped.
void TstFSismogrammes::arriveesEnArrierePlan()
{
    TFSismogrammes* s = fenetres().FSismogrammes;
    reponse = true;
    QCOMPARE(s->OuvreFichiers({dossier.filePath("A.sac")}), 1);
    s->hide();
    modeleEnUsage(boule(10), QStringLiteral("boule à 10 km/s"));
    QVERIFY(!s->arriveesAJour());
    QTest::qWait(300);
    QVERIFY(!s->arriveesAJour());  // hidden: nothing computed
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s));
    QTRY_VERIFY(s->arriveesAJour());
    auto p = tempsModele(s->donnees().traces[0], QStringLiteral("P"));
    QVERIFY(p && std::abs(*p - pDansLaBoule(10)) < 0.05);

    // Two models in a row, the first still computing: the section shows the second's.
    modeleEnUsage(ak135, QStringLiteral("ak135"));
    modeleEnUsage(boule(8), QStringLiteral("boule à 8 km/s"));
    QVERIFY(!s->arriveesAJour());
    QVERIFY(!tempsModele(s->donnees().traces[0], QStringLiteral("P")));  // no stale ticks meanwhile
    QTRY_VERIFY(s->arriveesAJour());
    QTest::qWait(200);  // whatever the first computation hands back later
    p = tempsModele(s->donnees().traces[0], QStringLiteral("P"));
    QVERIFY2(p && std::abs(*p - pDansLaBoule(8)) < 0.05, qPrintable(QString::number(p.value_or(-1))));
    QVERIFY(s->donnees().titre.contains(QStringLiteral("boule à 8 km/s")));
    modeleEnUsage(ak135, QStringLiteral("ak135"));
}

// Reading shows its progress and can be stopped; a stopped reading leaves
// the section as it was.
void TstFSismogrammes::lectureAnnulee()
{
    TFSismogrammes* s = fenetres().FSismogrammes;
    s->show();
    const std::size_t avant = s->enregistrements().size();
    QStringList beaucoup;
    for (int i = 0; i < 3000; ++i)
        beaucoup << dossier.filePath("A.sac");
    erreurs.clear();
    s->ChargeFichiers(beaucoup, TFSismogrammes::Ouverture::Ajoute);
    QVERIFY(s->chargementEnCours());
    QVERIFY(s->Progression->isVisible());
    QCOMPARE(s->Progression->maximum(), 3000);
    QTest::mouseClick(s->BAnnuler, Qt::LeftButton);
    QCOMPARE(s->attendChargement(), 0);
    QVERIFY(!s->chargementEnCours());
    QCOMPARE(s->enregistrements().size(), avant);
    QVERIFY(!s->Progression->isVisible());
    QVERIFY(!s->BAnnuler->isVisible());
    QVERIFY(s->LEtat->text().contains(QStringLiteral("Lecture annulée")));
    QVERIFY(erreurs.isEmpty());
}

// For locating, the event is what the pupil looks for: hidden, every record
// stands by station against UTC; adopted, the records go to their distance
// and the picks stay at their instants.
void TstFSismogrammes::evenementInconnu()
{
    TFSismogrammes* s = fenetres().FSismogrammes;
    Lecon& lecon = fenetres().Form1->lecon();
    reponse = true;
    modeleEnUsage(ak135, QStringLiteral("ak135"));
    s->CBComposante->setCurrentIndex(0);
    s->CBDisposition->setCurrentIndex(0);
    s->RBP->setChecked(true);
    s->resize(1000, 700);
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s));
    // YYY lies at 0° N 30° E; its header gives the event (45° N 0° E, origin
    // at noon) and starts 10 s before it.
    fabrique::EnteteSac h = fabrique::enteteComplete();
    h.reels[fabrique::kStla] = 0;
    h.reels[fabrique::kStlo] = 30;
    h.textes[fabrique::kKstnm] = "YYY";
    QVERIFY(fabrique::ecrit(dossier.filePath("Y.sac"), fabrique::sac(calme(), 0.05f, h, false)));

    // Nothing places ZZZ: alone, it is drawn all the same, against UTC.
    QCOMPARE(s->OuvreFichiers({dossier.filePath("Z.sac")}), 1);
    QCOMPARE(s->donnees().traces.size(), std::size_t{1});
    QVERIFY(s->donnees().zeroUTC);
    QVERIFY(!s->MInconnu->isChecked());
    QVERIFY2(s->LEtat->text().contains(QStringLiteral("Aucun enregistrement n'a de distance")),
             qPrintable(s->LEtat->text()));
    // With YYY placed by its header, ZZZ is left out as ever.
    QCOMPARE(s->OuvreFichiers({dossier.filePath("Y.sac")}, TFSismogrammes::Ouverture::Ajoute), 1);
    QCOMPARE(s->donnees().traces.size(), std::size_t{1});
    QVERIFY(!s->donnees().zeroUTC);

    // Hidden, the header's event places nothing, and the dialog does not tell it.
    s->MInconnu->trigger();
    QVERIFY(lecon.evenementInconnu());
    QCOMPARE(s->donnees().traces.size(), std::size_t{2});
    QCOMPARE(s->donnees().traces[0].station, QStringLiteral("YYY BHZ"));
    QCOMPARE(s->donnees().traces[1].station, QStringLiteral("ZZZ BHZ"));
    QCOMPARE(*s->donnees().zeroUTC, kOrigine - 10);
    QVERIFY(!s->CBDisposition->isEnabled());
    QVERIFY2(s->LEtat->text().startsWith(QStringLiteral("Événement inconnu : pointez P et S sur au moins trois")),
             qPrintable(s->LEtat->text()));
    QString origineProposee = QStringLiteral("?");
    double latitudeProposee = -1;
    QTimer::singleShot(0, [&] {
        if (auto* dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            origineProposee = dialogue->findChild<QLineEdit*>(QStringLiteral("EOrigine"))->text();
            latitudeProposee = dialogue->findChild<QDoubleSpinBox*>(QStringLiteral("ELatitude"))->value();
            dialogue->reject();
        }
    });
    s->MEvenement->trigger();
    QCOMPARE(origineProposee, QString());
    QCOMPARE(latitudeProposee, 0.0);
    QVERIFY(lecon.evenementInconnu());

    // A pick 7 min after YYY's first sample: 12:06:50 UTC, to a pixel.
    clicSur(s, 0);
    QCOMPARE(lecon.pointes().size(), std::size_t{1});
    const double instant = lecon.pointes()[0].instant;
    QVERIFY(std::abs(instant - (kOrigine + 410)) < 1);
    QVERIFY2(s->LPointe->text().startsWith(QStringLiteral("YYY BHZ : P pointé à 12:06:")), qPrintable(s->LPointe->text()));
    const QString csv = QString::fromUtf8(s->csv());
    QVERIFY2(csv.contains(QRegularExpression(QStringLiteral("\\nYYY BHZ[;,]{2}P[;,]{4}2024-03-01T12:06:[45]\\d\\.\\d{3}Z\\r\\n"))),
             qPrintable(csv));
    const double surLEnregistrement =
        s->donnees().pointes[0].temps - s->donnees().traces[0].segments.front().debut;
    // S - P still gives a distance, the focus taken at the surface.
    QTest::keyClick(s, Qt::Key_S);
    clicSur(s, 0, 500);
    QTest::keyClick(s, Qt::Key_P);
    QTRY_VERIFY2(s->LSMoinsP->text().contains(QStringLiteral("pour un foyer en surface")),
                 qPrintable(s->LSMoinsP->text()));
    QVERIFY(s->LSMoinsP->text().startsWith(QStringLiteral("YYY : S − P mesuré 1 min 20 s")));

    // Adopted at 0° N 0° E, the epicentre puts YYY at 30°, whatever its header says.
    lecon.adopteEvenement(Evenement{0, 0, 10, kOrigine});
    QVERIFY(!s->MInconnu->isChecked());
    QVERIFY(!s->donnees().zeroUTC);
    QVERIFY(s->CBDisposition->isEnabled());
    QCOMPARE(s->donnees().traces.size(), std::size_t{1});
    QCOMPARE(s->donnees().traces[0].distance, 30.0);
    QVERIFY(s->LEtat->text().contains(QStringLiteral("ZZZ")));
    QCOMPARE(s->donnees().pointes.size(), std::size_t{2});
    const Pointe& p = s->donnees().pointes[0];
    QVERIFY(std::abs(p.temps + s->donnees().traces[0].origine - instant) < 1e-6);
    QVERIFY(std::abs(p.temps - s->donnees().traces[0].segments.front().debut - surLEnregistrement) < 1e-6);
    s->attendArrivees();
    const auto modele = tempsModele(s->donnees().traces[0], QStringLiteral("P"));
    QVERIFY(modele && *modele > 340 && *modele < 380);

    // The event typed in the dialog ends the unknown mode too.
    s->MInconnu->trigger();
    QVERIFY(s->donnees().zeroUTC);
    s->AppliqueEvenement(Evenement{0, 0, 10, kOrigine});
    QVERIFY(!s->MInconnu->isChecked());
    QVERIFY(!s->donnees().zeroUTC);
    s->AppliqueEvenement(std::nullopt);

    // The read-out follows the picked record when the other layout puts it
    // at another row: BBB is second by station, first in the files' order.
    QCOMPARE(s->OuvreFichiers({dossier.filePath("B.sac"), dossier.filePath("A.sac")}), 2);
    s->MInconnu->trigger();
    QCOMPARE(traceDe(s, QStringLiteral("BBB BHZ")), std::optional<int>(1));
    clicSur(s, 1, 300);
    QTest::keyClick(s, Qt::Key_S);
    clicSur(s, 1, 500);
    QTest::keyClick(s, Qt::Key_P);
    QVERIFY(s->LPointe->text().startsWith(QStringLiteral("BBB BHZ : S pointé à ")));
    s->MInconnu->trigger();
    QCOMPARE(traceDe(s, QStringLiteral("BBB BHZ")), std::optional<int>(0));
    s->attendArrivees();
    QVERIFY2(s->LPointe->text().startsWith(QStringLiteral("BBB BHZ : S mesuré 8 min 20 s")),
             qPrintable(s->LPointe->text()));
    QVERIFY2(s->LSMoinsP->text().startsWith(QStringLiteral("BBB : S − P mesuré 3 min 20 s")),
             qPrintable(s->LSMoinsP->text()));
}

QTEST_MAIN(TstFSismogrammes)
#include "tst_fsismogrammes.moc"
