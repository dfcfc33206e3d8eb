// The main window at any size: one factor for the whole client area, pictures
// drawn at the device's resolution, and a start-up that fits small screens.

#include "app/application.h"
#include "core/raster/draw.h"
#include "core/raster/traceur.h"
#include "ui/main/form1.h"
#include "ui/widgets/imageview.h"
#include "ui/moho/fmoho.h"
#include "ui/sismogrammes/fsismogrammes.h"
#include "ui/localisation/flocalisation.h"
#include "ui/lvz/formdetsurf.h"
#include "ui/hodochrone/fhodochrone.h"
#include "ui/widgets/cadence.h"
#include "ui/widgets/fenetres.h"
#include "ui/widgets/panel.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <cmath>
#include <cstdio>

using namespace vellaro;

namespace {

// A ray's red on black or on the light-blue ring, at least half covered.
bool rouge(QRgb p)
{
    return qRed(p) >= 128 && qBlue(p) < 160 && qGreen(p) < 128;
}

// Distance from (x, y) to the nearest red pixel of the image, searched within `rayon`.
double distanceAuRouge(const QImage& image, double x, double y, int rayon)
{
    double meilleure = 1e9;
    for (int j = int(y) - rayon; j <= int(y) + rayon; ++j)
        for (int i = int(x) - rayon; i <= int(x) + rayon; ++i)
            if (QRect(QPoint(0, 0), image.size()).contains(i, j) && rouge(image.pixel(i, j)))
                meilleure = std::min(meilleure, std::hypot(i - x, j - y));
    return meilleure;
}

// Sizes the client area so that the factor is f; the menu bar keeps its own height.
void metAuFacteur(TForm1* f, double facteur)
{
    const int barre = f->height() - f->Client->height();
    f->resize(int(std::lround(TForm1::kClientDessin.width() * facteur)),
              int(std::lround(TForm1::kClientDessin.height() * facteur)) + barre);
    QTRY_COMPARE(f->facteurEchelle(), facteur);
}

// Sizes the client area to `client`: the factor is the smaller of its two
// ratios to the designed area, whatever its decimals.
void metAuClient(TForm1* f, QSize client)
{
    const QSize barre(0, f->height() - f->Client->height());
    f->resize(client + barre);
    QTRY_COMPARE(f->facteurEchelle(),
                 std::min(client.width() / double(TForm1::kClientDessin.width()),
                          client.height() / double(TForm1::kClientDessin.height())));
}

// Three rays in the uniform start-up Earth, where rays are straight chords.
void traceTroisRais(TForm1* f)
{
    f->PrepareTrace(f->V[1], std::nullopt, 1, 3);
    f->VitTrace->setValue(1000);
    f->VitTraceChange();
    f->RaisClick();
    QVERIFY(f->Trace.PretATracer);
}

} // namespace

class TstEchelle : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        prepareApplication(*qApp);
        Cadence::sansAttente(true);
    }
    void init()
    {
        creerFenetres();
        fenetres().Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenetres().Form1));
        metAuFacteur(fenetres().Form1, 1.0);
    }
    void cleanup() { detruireFenetres(); }

    void controlesAuFacteur();
    void geometrieADeux();
    void nettetADeux();
    void anneauEntier_data();
    void anneauEntier();
    void retourAUnIdentique();
    void redimensionneAuDebutDuTrace();
    void sourisEnPixelsDessin();
    void pleinEcran();
    void ajustementAuDemarrage_data();
    void ajustementAuDemarrage();
    void autreEcran();
};

// Every control keeps its designed rectangle and font, both times the factor.
void TstEchelle::controlesAuFacteur()
{
    TForm1* f = fenetres().Form1;
    metAuFacteur(f, 2.0);
    QCOMPARE(f->globe->geometry(), QRect(176, 96, 1000, 1000));
    QCOMPARE(f->PanelChoix->geometry(), QRect(176, 1120, 420, 100));
    QCOMPARE(f->VitTrace->geometry(), QRect(32, 64, 140, 46));
    QCOMPARE(f->LTitre->font().pixelSize(), 32);
    // A label sized to its text follows its font; a read-out placed by the
    // pointer lands at its designed place, scaled.
    QVERIFY(f->LNbTraces->width() > 200);
    f->Trace.FlgRTr = true;
    f->Trace.TempsParc.assign(181, 100);
    f->globeMouseMove(Qt::NoButton, 413, 87);
    QCOMPARE(f->LTemps->pos(), QPoint(2 * (88 + 413 + 10), 2 * (48 + 87)));
    QCOMPARE(f->LTemps->size(), QSize(416, 46));

    // Half the size, half of everything: the ring's right side, design
    // x 480 to 500, is device 240 to 250; a ray's end is at half its place.
    metAuFacteur(f, 0.5);
    QCOMPARE(f->globe->geometry(), QRect(44, 24, 250, 250));
    QCOMPARE(f->globe->bitmap().size(), QSize(250, 250));
    QCOMPARE(tailleDessin(f->globe->bitmap()), QSize(500, 500));
    QCOMPARE(f->globe->bitmap().pixel(245, 125), 0xFF00AAFFu);
    QCOMPARE(f->globe->bitmap().pixel(125, 125), 0xFF000000u);
    traceTroisRais(f);
    const double a = -75 * M_PI / 180;
    QVERIFY(distanceAuRouge(f->globe->bitmap(), 0.5 * (250 + 230 * std::sin(a)),
                            0.5 * (250 - 230 * std::cos(a)), 3) <= 1.0);
}

// At factor 2 the section's marks and the rays land at twice the designed
// pixels. Expected places come from the section's numbers: centre (250, 250),
// Earth radius 230, the focus at polar angle 45 degrees on the surface
// (413, 87), the shadow-zone arcs at radius 239-240 from 148 to 187 degrees.
void TstEchelle::geometrieADeux()
{
    TForm1* f = fenetres().Form1;
    metAuFacteur(f, 2.0);
    const QImage& b = f->globe->bitmap();
    QCOMPARE(b.size(), QSize(1000, 1000));
    QCOMPARE(b.devicePixelRatio(), 2.0);

    // The Earth's disc across the centre row: black from 2 x 20 to 2 x 480.
    int premier = -1, dernier = -1;
    for (int x = 0; x < b.width(); ++x)
        if (b.pixel(x, 500) == 0xFF000000u) {
            if (premier < 0)
                premier = x;
            dernier = x;
        }
    QVERIFY2(std::abs(premier - 40) <= 1, qPrintable(QString::number(premier)));
    QVERIFY2(std::abs(dernier - 959) <= 1, qPrintable(QString::number(dernier)));
    QCOMPARE(b.pixel(500, 10), 0xFF00AAFFu);  // the ring, 2 x (250, 5)
    QCOMPARE(b.pixel(0, 0), 0xFF0000FFu);

    // Shadow-zone arcs: at 180 degrees they cross the centre row at x = 250 - 239.5,
    // at 270 degrees the centre column at y = 250 + 239.5; nothing at 90 degrees.
    auto magenta = [&b](int x, int y) {
        for (int d = -2; d <= 2; ++d)
            for (int e = -2; e <= 2; ++e) {
                const QRgb p = b.pixel(x + d, y + e);
                if (qRed(p) > 200 && qBlue(p) > 200 && qGreen(p) < 60)
                    return true;
            }
        return false;
    };
    QVERIFY(magenta(21, 500));
    QVERIFY(magenta(500, 979));
    QVERIFY(!magenta(500, 21));

    // Rays of a straight fan: from the focus, ray 1 (30 degrees left of the
    // vertical) sweeps 120 degrees to polar angle -75 and ray 2 to 165.
    traceTroisRais(f);
    const QImage& r = f->globe->bitmap();
    QCOMPARE(r.devicePixelRatio(), 2.0);
    const double deg = M_PI / 180;
    auto surface = [deg](double polaire) {
        return QPointF(250 + 230 * std::sin(polaire * deg), 250 - 230 * std::cos(polaire * deg));
    };
    // One design pixel is two device pixels: that is the tolerance.
    for (const QPointF& p : {surface(45), surface(-75), surface(165)}) {
        const double d = distanceAuRouge(r, 2 * p.x(), 2 * p.y(), 4);
        QVERIFY2(d <= 2.0, qPrintable(QStringLiteral("(%1, %2): %3").arg(p.x()).arg(p.y()).arg(d)));
    }
    // Half a ray's length from the focus, ray 1 is halfway along its chord.
    const QPointF milieu = (surface(45) + surface(-75)) / 2;
    QVERIFY(distanceAuRouge(r, 2 * milieu.x(), 2 * milieu.y(), 4) <= 2.0);

    // The copy keeps the designed size and the designed pixels.
    const QImage copie = f->BitmapCopie();
    QCOMPARE(copie.size(), QSize(500, 520));
    QVERIFY(rouge(copie.pixel(413, 87)));
}

// A ray at factor 2 is one device pixel wide, antialiased: across it at most
// three device pixels are coloured, where a blown-up pixel colours four.
void TstEchelle::nettetADeux()
{
    // Across a shallow line its columns, across a steep one its rows.
    QImage plate = makeBitmap(100, 100, 0xFF000000, 2.0);
    TraceurLignes(plate).ligne(10, 20, 90, 47, 0xFFFF0000, true);
    QImage raide = makeBitmap(100, 100, 0xFF000000, 2.0);
    TraceurLignes(raide).ligne(20, 10, 45, 90, 0xFFFF0000, true);
    for (int k : {40, 60, 100, 140, 170}) {
        int colonne = 0, rangee = 0;
        for (int j = 0; j < 200; ++j) {
            colonne += qRed(plate.pixel(k, j)) > 0;
            rangee += qRed(raide.pixel(j, k)) > 0;
        }
        QVERIFY2(colonne >= 1 && colonne <= 3, qPrintable(QString::number(colonne)));
        QVERIFY2(rangee >= 1 && rangee <= 3, qPrintable(QString::number(rangee)));
    }

    // The same in the window: across ray 1 at x = 220, at y = 87 + 193 x 103.5 / 385.2.
    TForm1* f = fenetres().Form1;
    metAuFacteur(f, 2.0);
    traceTroisRais(f);
    const QImage& b = f->globe->bitmap();
    int colores = 0;
    for (int y = 2 * 139 - 12; y <= 2 * 139 + 12; ++y)
        colores += qRed(b.pixel(440, y)) > 0;
    QVERIFY2(colores >= 1 && colores <= 3, qPrintable(QString::number(colores)));
}

// Below factor 1 the ring stays whole. Its outer edge, radius 250 about the
// centre (250, 250), touches the picture's four sides: times the factor, the
// bitmap's last column and row are ring at its rightmost and bottom points, and
// the right and bottom edges fade as the left and top ones do. A device size
// rounded down must not cut a straight edge there, in the bitmap or on screen.
void TstEchelle::anneauEntier_data()
{
    // The globe's 500 design pixels times the factor: rounded down, up, or whole.
    QTest::addColumn<QSize>("client");
    QTest::newRow("1024x600 offscreen: 421.28") << QSize(1024, 578);
    QTest::newRow("1024x600 under Openbox: 410.35") << QSize(1024, 563);
    QTest::newRow("0.843: 421.5") << QSize(843, 600);
    QTest::newRow("0.75: 375") << QSize(750, 600);
}

void TstEchelle::anneauEntier()
{
    QFETCH(QSize, client);
    TForm1* f = fenetres().Form1;
    metAuClient(f, client);
    const double facteur = f->facteurEchelle();
    const int cote = int(std::lround(500 * facteur));
    const QImage& bitmap = f->globe->bitmap();
    QCOMPARE(bitmap.size(), QSize(cote, cote));
    QCOMPARE(f->globe->size(), QSize(cote, cote));
    const QImage vue = f->globe->grab().toImage();
    QCOMPARE(vue.size(), QSize(cote, cote));

    // Ring 0xAA green, background none: green tells the ring's coverage.
    const int milieu = int(250 * facteur);
    for (const QImage* image : {&bitmap, &vue}) {
        QVERIFY(qGreen(image->pixel(cote - 1, milieu)) >= 0xA0);
        QVERIFY(qGreen(image->pixel(milieu, cote - 1)) >= 0xA0);
        // The outer three pixels of every row and column, against their mirror.
        for (int k = 0; k < cote; ++k)
            for (int bord = 0; bord < 3; ++bord) {
                const int gauche = qGreen(image->pixel(bord, k));
                const int droite = qGreen(image->pixel(cote - 1 - bord, k));
                const int haut = qGreen(image->pixel(k, bord));
                const int bas = qGreen(image->pixel(k, cote - 1 - bord));
                QVERIFY2(std::abs(gauche - droite) <= 12 && std::abs(haut - bas) <= 12,
                         qPrintable(QStringLiteral("%1, %2: gauche %3 droite %4 haut %5 bas %6")
                                        .arg(k).arg(bord).arg(gauche).arg(droite).arg(haut).arg(bas)));
            }
    }
}

// A window scaled and brought back shows the very pixels it showed, rays,
// marks, circles and graph included; so does a copy taken while scaled.
void TstEchelle::retourAUnIdentique()
{
    TForm1* f = fenetres().Form1;
    traceTroisRais(f);
    f->Cercle->trigger();
    f->globeMouseMove(Qt::LeftButton, 250, 100);
    f->legrapheClick();
    const QImage globe = f->globe->composed();
    const QImage graphe = f->graphe->bitmap();
    const QImage copie = f->BitmapCopie();
    // The yellow circle through (250, 100) lies on the boundary of rows 99 and 100.
    QVERIFY(qRed(globe.pixel(250, 100)) > 100 && qGreen(globe.pixel(250, 100)) > 100);

    metAuFacteur(f, 1.5);
    QCOMPARE(f->globe->bitmap().size(), QSize(750, 750));
    QCOMPARE(f->graphe->bitmap().size(), QSize(375, 405));
    QVERIFY(f->BitmapCopie() == copie);
    metAuFacteur(f, 1.0);
    QVERIFY(f->globe->composed() == globe);
    QVERIFY(f->graphe->bitmap() == graphe);
}

// A resize that the window system delivers while a tracing starts: every layer
// of the globe ends at the new scale, the circles as much as the rays.
void TstEchelle::redimensionneAuDebutDuTrace()
{
    TForm1* f = fenetres().Form1;
    f->Cercle->trigger();
    f->globeMouseMove(Qt::LeftButton, 250, 100);
    const int barre = f->height() - f->Client->height();
    // At the tracing's first pause, before it draws the section.
    QTimer::singleShot(0, f, [f, barre] {
        QVERIFY(!f->Trace.PretATracer);
        f->resize(TForm1::kClientDessin.width() * 2, TForm1::kClientDessin.height() * 2 + barre);
    });
    traceTroisRais(f);
    QTRY_COMPARE(f->facteurEchelle(), 2.0);
    QCOMPARE(f->globe->bitmap().devicePixelRatio(), 2.0);
    QCOMPARE(f->Cercles.CoucheCercle->Bitmap.devicePixelRatio(), 2.0);
    // The yellow circle through (250, 100), on its boundary rows 199 and 200 at double size.
    const QImage image = f->globe->composed();
    QVERIFY(qRed(image.pixel(500, 200)) > 100 && qGreen(image.pixel(500, 200)) > 100);
}

void TstEchelle::sourisEnPixelsDessin()
{
    TForm1* f = fenetres().Form1;
    metAuFacteur(f, 2.0);
    QSignalSpy spy(f->globe, &ImageView::mouseMoved);
    QTest::mouseMove(f->globe, QPoint(827, 175));
    QTRY_VERIFY(!spy.isEmpty());
    QCOMPARE(spy.last().at(1).toInt(), 413);
    QCOMPARE(spy.last().at(2).toInt(), 87);
}

// "Plein écran" fills the screen and scales to it; F11 and Escape leave it.
void TstEchelle::pleinEcran()
{
    TForm1* f = fenetres().Form1;
    QVERIFY(f->PleinEcran->isCheckable());
    QCOMPARE(f->PleinEcran->shortcut(), QKeySequence(Qt::Key_F11));
    const QSize avant = f->size();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    QTest::keyClick(f, Qt::Key_F11);
    QTRY_VERIFY(f->isFullScreen());
    QVERIFY(f->PleinEcran->isChecked());
    QTRY_COMPARE(f->geometry(), f->screen()->geometry());
    QTRY_VERIFY(f->facteurEchelle() != 1.0);
    QTest::keyClick(f, Qt::Key_Escape);
    QTRY_VERIFY(!f->isFullScreen());
    QVERIFY(!f->PleinEcran->isChecked());
    QTRY_COMPARE(f->size(), avant);
    QTest::keyClick(f, Qt::Key_F11);
    QTRY_VERIFY(f->isFullScreen());
    QTest::keyClick(f, Qt::Key_F11);
    QTRY_VERIFY(!f->isFullScreen());
}

// On a netbook's 1024 x 600 and on 1920 x 1080 at 200 %, every control of the
// main window lies inside the screen's available area. Each case runs the
// program's start-up in a process of its own, whose screen is set.
void TstEchelle::ajustementAuDemarrage_data()
{
    QTest::addColumn<int>("largeur");
    QTest::addColumn<int>("hauteur");
    QTest::addColumn<QByteArray>("facteurEcran");
    QTest::newRow("netbook 1024x600") << 1024 << 600 << QByteArray("1");
    QTest::newRow("1920x1080 à 200 %") << 1920 << 1080 << QByteArray("2");
}

namespace {

// Runs this program with `mode` in a process of its own, on the offscreen
// screens that `ecrans` describes (JSON), with the environment added; true
// when the child exits with 0. `sortie` gets what it printed.
bool lanceSurEcrans(const QByteArray& ecrans, const QStringList& environnement, const char* mode,
                    QString& sortie)
{
    QTemporaryDir dossier;
    QFile config(dossier.filePath(QStringLiteral("ecrans.json")));
    if (!dossier.isValid() || !config.open(QIODevice::WriteOnly) || config.write(ecrans) != ecrans.size()
        || !config.flush()) {
        sortie = QStringLiteral("impossible d'écrire ") + config.fileName();
        return false;
    }
    config.close();
    QProcess processus;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config.fileName());
    for (const QString& v : environnement)
        env.insert(v.section('=', 0, 0), v.section('=', 1));
    processus.setProcessEnvironment(env);
    processus.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
    const bool fini = processus.waitForFinished(60000);
    sortie = QString::fromUtf8(processus.readAllStandardOutput())
             + QString::fromUtf8(processus.readAllStandardError());
    return fini && processus.exitStatus() == QProcess::NormalExit && processus.exitCode() == 0;
}

QByteArray ecran(const char* nom, int x, int largeur, int hauteur)
{
    return QStringLiteral(R"({"name": "%1", "x": %2, "y": 0, "width": %3, "height": %4,
        "logicalDpi": 96, "logicalBaseDpi": 96})")
        .arg(QLatin1String(nom))
        .arg(x)
        .arg(largeur)
        .arg(hauteur)
        .toUtf8();
}

} // namespace

void TstEchelle::ajustementAuDemarrage()
{
    QFETCH(int, largeur);
    QFETCH(int, hauteur);
    QFETCH(QByteArray, facteurEcran);
    QString sortie;
    QVERIFY2(lanceSurEcrans(R"({"screens": [)" + ecran("ecran", 0, largeur, hauteur) + "]}",
                            {QStringLiteral("QT_SCALE_FACTOR=") + QString::fromLatin1(facteurEcran)},
                            "--ajustement", sortie),
             qPrintable(sortie));
    // The window shrank its content to fit, as it had to on both screens.
    QVERIFY2(sortie.contains(QStringLiteral("facteur 0.")), qPrintable(sortie));
}

// Moved from a screen at 100 % to one at 200 %, each window draws its
// pictures again at twice the device pixels, without being resized.
void TstEchelle::autreEcran()
{
    QString sortie;
    QVERIFY2(lanceSurEcrans(R"({"screens": [)" + ecran("un", 0, 1920, 1080) + ", "
                                + ecran("deux", 1920, 1920, 1080) + "]}",
                            {QStringLiteral("QT_SCREEN_SCALE_FACTORS=un=1;deux=2")}, "--autre-ecran",
                            sortie),
             qPrintable(sortie));
}

// The child process of ajustementAuDemarrage: the program's start-up, then
// every shown control checked against the screen's available area.
static int verifieAjustement(int argc, char** argv)
{
    QApplication app(argc, argv);
    prepareApplication(app);
    creerFenetres();
    ouvreFenetrePrincipale();
    TForm1* f = fenetres().Form1;
    if (!QTest::qWaitForWindowExposed(f))
        return 2;
    QTest::qWait(200);
    const QRect dispo = f->screen()->availableGeometry();
    std::printf("disponible %d,%d %dx%d, facteur %.3f\n", dispo.x(), dispo.y(), dispo.width(),
                dispo.height(), f->facteurEchelle());
    int horsEcran = 0;
    for (QWidget* w : f->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != f)
            continue;
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (!dispo.contains(r)) {
            ++horsEcran;
            std::printf("hors de l'écran : %s %s (%d,%d %dx%d)\n", w->metaObject()->className(),
                        qPrintable(w->objectName()), r.x(), r.y(), r.width(), r.height());
        }
    }
    // The globe is drawn at the screen's resolution: one bitmap pixel per
    // device pixel of the view, whose design is 500 pixels wide.
    const double echelle = f->globe->width() * f->devicePixelRatioF() / 500;
    const QImage& globe = f->globe->bitmap();
    const bool net = std::abs(globe.devicePixelRatio() - echelle) < 0.01
                     && std::abs(globe.width() - f->globe->width() * f->devicePixelRatioF()) <= 2;
    if (!net)
        std::printf("globe à %dx%d pour l'échelle %.3f\n", globe.width(), globe.height(), echelle);
    detruireFenetres();
    return horsEcran == 0 && net ? 0 : 1;
}

// The child process of autreEcran.
static int verifieAutreEcran(int argc, char** argv)
{
    QApplication app(argc, argv);
    prepareApplication(app);
    Cadence::sansAttente(true);
    creerFenetres();
    QScreen* deux = nullptr;
    for (QScreen* e : QGuiApplication::screens())
        if (e->name() == QLatin1String("deux"))
            deux = e;
    if (!deux || deux->devicePixelRatio() != 2.0)
        return 2;
    QWidget* fenetres_[] = {fenetres().Form1, fenetres().FMoho, fenetres().FormDetSurf,
                            fenetres().FHodochrone, fenetres().FSismogrammes, fenetres().FLocalisation};
    const ImageView* vues[] = {fenetres().Form1->globe, fenetres().FMoho->coupe,
                               fenetres().FormDetSurf->SurfGlobe, fenetres().FHodochrone->Trace,
                               fenetres().FSismogrammes->Trace, fenetres().FLocalisation->Carte};
    int fautes = 0;
    for (int ecran = 0; ecran < 2; ++ecran) {
        for (QWidget* w : fenetres_) {
            if (ecran == 0)
                w->show();
            else
                w->windowHandle()->setScreen(deux);
        }
        QTest::qWait(100);
        for (int k = 0; k < 6; ++k) {
            const double attendu = ecran + 1.0;
            const double vu = vues[k]->bitmap().devicePixelRatio();
            std::printf("écran %d, vue %d : %.2f\n", ecran + 1, k, vu);
            fautes += std::abs(vu - attendu) > 1e-9;
        }
    }
    detruireFenetres();
    return fautes == 0 ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--autre-ecran") == 0)
        return verifieAutreEcran(1, argv);
    if (argc > 1 && qstrcmp(argv[1], "--ajustement") == 0)
        return verifieAjustement(1, argv);
    QApplication app(argc, argv);
    TstEchelle test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_echelle.moc"
