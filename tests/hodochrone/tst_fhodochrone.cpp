/*
 * Drives the travel-time window and its neighbours the way a user would, through menu actions,
 * simulated mouse moves and resizes, then compares pictures, files, labels and data with
 * independently computed values. All tests share one set of windows, made in initTestCase() and
 * destroyed in cleanupTestCase(), so each test puts back the model, sizes and visibility it
 * changed where later ones rely on them. Dialogs never open: hooks send error messages to
 * `erreurs`, offered file types to `filtresVus`, and answer the save dialog with `prochainNom`. Qt
 * Test runs the slots in declaration order, which matters because the first tests need a main
 * window that has traced nothing yet, and the export test reads the times left by an earlier
 * tracing.
 */
#include "app/application.h"
#include "ui/widgets/errorbox.h"
#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "ui/hodochrone/fhodochrone.h"
#include "ui/info/info_b.h"
#include "ui/lvz/formdetsurf.h"
#include "ui/moho/fmoho.h"
#include "ui/output/dialoguesortie.h"
#include "core/model/donnees.h"
#include "core/model/modeleterre.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QCheckBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace vellaro;

// A slot whose name ends in _data fills the table for the slot of the same name, which then runs
// once per row and reads its values with QFETCH. QVERIFY and QCOMPARE return from the test
// function on failure, so clean-up placed after them is skipped in that case.
class TstFHodochrone : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void menuEtCoche();
    void avantLePremierTrace();
    void suitLeTraceEtLeModele();
    void lectureSousLaSouris();
    void redimensionnement();
    void tailleDouble_data();
    void tailleDouble();
    void exercicesAEchelle_data();
    void exercicesAEchelle();
    void coupesDoubles_data();
    void coupesDoubles();
    void fichiersImage_data();
    void fichiersImage();
    void exportDesTemps();
    void echecsSignales();
    void pageDInformation();
    void titreNommeLeModele_data();
    void titreNommeLeModele();
    void resultatDepasseIgnore();
    void sMoinsPDansLeTableau();
    void profondeurEtFamilles();

private:
    // Messages gathered since the last clear(). Tests that count or read them clear the list
    // before triggering the action.
    QStringList erreurs;
    // File types offered by the latest save dialog; each call of the hook replaces them.
    QStringList filtresVus;
    // The path the next save dialog returns. An empty string stands for a cancelled dialog.
    QString prochainNom;
    // Holds the files written by the tests and is deleted with the test object. Files pile up from
    // one test to the next, so a check on its contents compares two listings rather than expecting
    // an empty folder.
    QTemporaryDir dossier;
};

void TstFHodochrone::initTestCase()
{
    prepareApplication(*qApp);
    // The windows must exist before the first call that reaches into fenetres(), such as the
    // VitTrace setting below.
    creerFenetres();
    setErreurHook([this](const QString& m) { erreurs << m; });
    setChoixSortieHook([this](const QStringList& filtres) {
        filtresVus = filtres;
        return prochainNom;
    });
    fenetres().Form1->VitTrace->setValue(fenetres().Form1->VitTrace->maximum());
}

void TstFHodochrone::cleanupTestCase()
{
    // Both hooks captured `this`, so they are taken out before the test object is destroyed.
    setChoixSortieHook({});
    setErreurHook({});
    detruireFenetres();
}

// The menu entry works as a switch and its check mark must follow the window, whichever side
// changed it. The test ends with the window closed, which the next one needs since its single
// trigger() has to open it.
void TstFHodochrone::menuEtCoche()
{
    QVERIFY(!fenetres().FHodochrone->isVisible());
    QVERIFY(!fenetres().Form1->AfHodochrone->isChecked());
    fenetres().Form1->AfHodochrone->trigger();
    QVERIFY(fenetres().FHodochrone->isVisible());
    QVERIFY(fenetres().Form1->AfHodochrone->isChecked());
    fenetres().Form1->AfHodochrone->trigger();
    QVERIFY(!fenetres().FHodochrone->isVisible());
    QVERIFY(!fenetres().Form1->AfHodochrone->isChecked());
    fenetres().Form1->AfHodochrone->trigger();
    fenetres().FHodochrone->MFermer->trigger();  // closing the window clears the mark too
    QVERIFY(!fenetres().Form1->AfHodochrone->isChecked());
}

// Near-black pixels of the message corner, bottom right of the plot.
static int pixelsNoirsDuMessage(const QImage& image)
{
    // The zone is 295 x 35 pixels, placed from the plot's bottom right corner inside the margins.
    // The picture therefore has to reach at least 300 pixels left of that corner and 40 above it.
    int n = 0;
    const int droite = image.width() - 1 - kHodoMargeDroite;
    const int bas = image.height() - 1 - kHodoMargeBas;
    for (int y = bas - 40; y < bas - 5; ++y)
        for (int x = droite - 300; x < droite - 5; ++x) {
            const QRgb c = image.pixel(x, y);
            // A pixel counts when all three channels are below 80: (79, 79, 79) does, (80, 0, 0)
            // does not. This takes in the dark cores of letters and leaves out coloured curves and
            // pale antialiased edges.
            n += qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80;
        }
    return n;
}

void TstFHodochrone::avantLePremierTrace()
{
    // Guards the premise: once any test has traced rays, the empty state checked here can no
    // longer be observed.
    QVERIFY(!fenetres().Form1->Trace.FlgRTr);
    fenetres().Form1->AfHodochrone->trigger();
    QVERIFY(fenetres().FHodochrone->donnees().tempsTrace.empty());
    QVERIFY(pixelsNoirsDuMessage(fenetres().FHodochrone->BitmapCopie()) > 50);
    fenetres().FHodochrone->close();
}

// The window is opened before the tracing, so these checks cover the update of a window already on
// screen, not just its state on opening.
void TstFHodochrone::suitLeTraceEtLeModele()
{
    fenetres().Form1->AfHodochrone->trigger();
    fenetres().Form1->Modele = 0;
    fenetres().Form1->Trace.NbTrace = 201;
    fenetres().Form1->TraceRais();
    QVERIFY(fenetres().Form1->Trace.FlgRTr);
    QCOMPARE(fenetres().FHodochrone->donnees().tempsTrace, fenetres().Form1->Trace.TempsParc);
    QCOMPARE(pixelsNoirsDuMessage(fenetres().FHodochrone->BitmapCopie()), 0);
    QVERIFY(fenetres().FHodochrone->csv().contains("Modèle : modèle usuel"));
    QVERIFY(fenetres().FHodochrone->csv().contains("Nombre de rais : 201"));

    // Another model: its exact curve, and no dots that belong to the old one.
    fenetres().Form1->Modele = 1;
    // Only the model changes here, with no new tracing. The dots must vanish for model 1 and match
    // the main window's times again on return to model 0, without another call of TraceRais().
    fenetres().Form1->RetraceModele();
    QVERIFY(fenetres().FHodochrone->donnees().tempsTrace.empty());
    QVERIFY(fenetres().FHodochrone->csv().contains("Modèle : modèle entré"));
    fenetres().Form1->Modele = 0;
    fenetres().Form1->RetraceModele();
    QCOMPARE(fenetres().FHodochrone->donnees().tempsTrace, fenetres().Form1->Trace.TempsParc);
    fenetres().FHodochrone->close();
}

void TstFHodochrone::lectureSousLaSouris()
{
    fenetres().FHodochrone->show();
    const QImage image = fenetres().FHodochrone->BitmapCopie();
    const int bas = image.height() - 1 - kHodoMargeBas;
    // Pixel rows grow downwards, so the left margin and the bottom edge of the plot meet at its
    // origin: distance 0, time 0.
    fenetres().FHodochrone->TraceMouseMove(Qt::NoButton, kHodoMargeGauche, bas);
    QVERIFY(fenetres().FHodochrone->LLecture->isVisibleTo(fenetres().FHodochrone));
    // The usual model has S velocities: at the focus, S and P arrive together.
    QCOMPARE(fenetres().FHodochrone->LLecture->text(),
             "Distance : 0 ° ; 0 km ; Temps : 0 s ; S − P : 0 s");
    fenetres().FHodochrone->TraceMouseMove(Qt::NoButton, 5, 5);  // on the axis labels
    QVERIFY(!fenetres().FHodochrone->LLecture->isVisibleTo(fenetres().FHodochrone));
    // The pointer goes back over the plot first. The reading was hidden by the previous move, so
    // leaving from there would prove nothing.
    fenetres().FHodochrone->TraceMouseMove(Qt::NoButton, kHodoMargeGauche + 10, bas - 10);
    fenetres().FHodochrone->TraceMouseLeave();
    QVERIFY(!fenetres().FHodochrone->LLecture->isVisibleTo(fenetres().FHodochrone));
    fenetres().FHodochrone->close();
}

void TstFHodochrone::redimensionnement()
{
    fenetres().FHodochrone->resize(700, 500);
    fenetres().FHodochrone->show();
    const QSize avant = fenetres().FHodochrone->BitmapCopie().size();
    QVERIFY(avant.width() > 600 && avant.height() > 380);
    fenetres().FHodochrone->resize(900, 640);
    // Lets the layout pass the new window size on to the plot before the copy is taken.
    QCoreApplication::processEvents();
    const QImage apres = fenetres().FHodochrone->BitmapCopie();
    QCOMPARE(apres.size(), fenetres().FHodochrone->Trace->size());
    // The window grew by 200 x 140, from 700 x 500 to 900 x 640, and the plot must receive all of
    // it: margins, menu and controls keep their size.
    QCOMPARE(apres.size(), avant + QSize(200, 140));
    fenetres().FHodochrone->resize(700, 500);
    fenetres().FHodochrone->close();
}

void TstFHodochrone::fichiersImage_data()
{
    QTest::addColumn<QString>("fenetre");
    QTest::addColumn<QString>("nom");
    QTest::newRow("hodochrone, PNG") << "hodochrone" << "h.png";
    // The upper-case extension checks that the file format is chosen whatever the case of the
    // name; fichiersImage() then expects a real PDF header.
    QTest::newRow("hodochrone, PDF") << "hodochrone" << "h.PDF";
    QTest::newRow("principale, PNG") << "principale" << "p.png";
    QTest::newRow("principale, PDF") << "principale" << "p.pdf";
    QTest::newRow("Moho, PNG") << "moho" << "m.png";
    QTest::newRow("LVZ, PDF") << "lvz" << "l.pdf";
}

void TstFHodochrone::tailleDouble_data()
{
    QTest::addColumn<QString>("fenetre");
    QTest::newRow("hodochrone") << "hodochrone";
    QTest::newRow("moho") << "moho";
    QTest::newRow("fenêtre principale") << "principale";
}

// "double" in the save dialog: twice the pixels each way, drawn finer rather
// than each pixel blown up into a 2 x 2 block.
void TstFHodochrone::tailleDouble()
{
    QFETCH(QString, fenetre);
    const bool moho = fenetre == "moho", principale = fenetre == "principale";
    // The cast on one branch gives the conditional a common type, QWidget*, to which the other
    // window pointers convert.
    QWidget* w = moho ? static_cast<QWidget*>(fenetres().FMoho)
                      : principale ? static_cast<QWidget*>(fenetres().Form1) : fenetres().FHodochrone;
    QAction* enregistrer = moho ? fenetres().FMoho->Enregistrer
                                : principale ? fenetres().Form1->EnregistrerImage : fenetres().FHodochrone->MEnregistrer;
    // The main window stays as the other tests expect it: the others are
    // transient for it. Shown and laid out before the normal copy, which
    // takes the plot's size from its view.
    if (!principale)
        w->show();
    QCoreApplication::processEvents();
    const QImage normale = moho ? fenetres().FMoho->BitmapCopie()
                                : principale ? fenetres().Form1->BitmapCopie() : fenetres().FHodochrone->BitmapCopie();
    prochainNom = dossier.filePath("double-" + fenetre + ".png");
    // Answers the size question with 2. The former hook is kept and put back before the first
    // check, so a failed check cannot leave later saves doubled.
    const ChoixTailleHook avant = setChoixTailleHook([] { return 2; });
    erreurs.clear();
    enregistrer->trigger();
    setChoixTailleHook(avant);
    if (!principale)
        w->hide();
    QVERIFY2(erreurs.isEmpty(), qPrintable(erreurs.join('\n')));
    const QImage lue = QImage(prochainNom).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(lue.size(), normale.size() * 2);
    // A blow-up leaves every aligned 2 x 2 block one colour; text and
    // antialiased edges drawn at the finer scale split many of them.
    int blocsPartages = 0;
    // Steps by two to stay aligned with the blocks a plain enlargement would make, and the `+ 1`
    // bounds keep the right and lower neighbours inside the picture. A block counts once, however
    // many of its pixels differ from the top left one.
    for (int y = 0; y + 1 < lue.height(); y += 2)
        for (int x = 0; x + 1 < lue.width(); x += 2) {
            const QRgb c = lue.pixel(x, y);
            blocsPartages += lue.pixel(x + 1, y) != c || lue.pixel(x, y + 1) != c || lue.pixel(x + 1, y + 1) != c;
        }
    QVERIFY2(blocsPartages > 500, qPrintable(QString::number(blocsPartages)));
    // Nor is it the smooth enlargement of the normal picture: lines and
    // letters drawn at the finer scale are thinner and sharper than that.
    const QImage agrandie = normale.convertToFormat(QImage::Format_RGB32)
                                .scaled(lue.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int differents = 0;
    for (int y = 0; y < lue.height(); ++y)
        for (int x = 0; x < lue.width(); ++x) {
            const QRgb a = lue.pixel(x, y), b = agrandie.pixel(x, y);
            // The three channel differences are added up and must exceed 96. A grey shift of 32
            // levels gives exactly 96 and is ignored, one of 33 gives 99 and counts, so small
            // rounding differences between resamplings stay out.
            differents += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 96;
        }
    // Drawn finer: 13 (main window) to 34 (Moho) per mille differ; enlarged
    // by QPainter rather than QImage::scaled, none.
    QVERIFY2(differents * 1000 > 6 * lue.width() * lue.height(), qPrintable(QString::number(differents)));
    // The background of the top-left corner lands at twice its place.
    QCOMPARE(lue.pixel(2 * 3, 2 * 3), normale.convertToFormat(QImage::Format_RGB32).pixel(3, 3));
}

// Maximised, the Moho window keeps its designed client area, whole and centred.
void TstFHodochrone::exercicesAEchelle_data()
{
    QTest::addColumn<QString>("fenetre");
    QTest::addColumn<QSize>("taille");
    // Sizes are those of the whole window; the client area left under its menu is smaller, which
    // is why the test measures it instead of deriving the factor from this column.
    QTest::newRow("moho agrandie") << "moho" << QSize(1600, 900);
    QTest::newRow("moho sur un netbook") << "moho" << QSize(700, 400);
    QTest::newRow("lvz agrandie") << "lvz" << QSize(1600, 900);
    QTest::newRow("lvz sur un netbook") << "lvz" << QSize(900, 500);
}

// The exercises grow and shrink by one factor, the largest at which their
// designed client area (1013 x 468 and 1200 x 390) fits; their sections are
// drawn afresh at it, and their copies keep the designed size.
void TstFHodochrone::exercicesAEchelle()
{
    QFETCH(QString, fenetre);
    QFETCH(QSize, taille);
    const bool moho = fenetre == "moho";
    QMainWindow* w = moho ? static_cast<QMainWindow*>(fenetres().FMoho) : fenetres().FormDetSurf;
    const auto copie = [&] {
        return moho ? fenetres().FMoho->BitmapCopie() : fenetres().FormDetSurf->BitmapCopie();
    };
    ImageView* vue = moho ? fenetres().FMoho->coupe : fenetres().FormDetSurf->SurfGlobe;
    // The section's designed place in the client area.
    const QRect dessin = moho ? QRect(96, 192, 808, 200) : QRect(0, 0, 892, 316);
    const QSize zone = moho ? QSize(1013, 468) : QSize(1200, 390);
    w->show();
    QCoreApplication::processEvents();
    const QSize avant = w->size();
    // The reference copy at the original size, which the copy made after resizing must equal pixel
    // for pixel.
    const QImage image = copie();
    w->resize(taille);
    QCoreApplication::processEvents();
    QWidget* client = w->centralWidget();
    // The tighter direction decides. With a Moho client area of 700 x 400, 700 / 1013 = 0.691 and
    // 400 / 468 = 0.855, so f is 0.691 and the section designed at (96, 192), 808 x 200, is
    // expected at (66, 133), 558 x 138.
    const double f = std::min(double(client->width()) / zone.width(), double(client->height()) / zone.height());
    const QRect place(vue->mapTo(client, QPoint(0, 0)), vue->size());
    const QRect attendue(qRound(dessin.x() * f), qRound(dessin.y() * f), qRound(dessin.width() * f),
                         qRound(dessin.height() * f));
    // Allows for rounding, as parents and children may each be placed on whole pixels: two pixels
    // in all for the corner, one for each dimension.
    QVERIFY2((place.topLeft() - attendue.topLeft()).manhattanLength() <= 2
                 && std::abs(place.width() - attendue.width()) <= 1
                 && std::abs(place.height() - attendue.height()) <= 1,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())));
    // A device pixel ratio equal to f means the bitmap has f times as many pixels each way while
    // keeping its designed logical size. A bitmap merely stretched by the view would keep its old
    // ratio.
    QVERIFY(std::abs(vue->bitmap().devicePixelRatio() - f) < 0.01);
    for (QWidget* c : client->findChildren<QWidget*>()) {
        // Hidden widgets have no place to check. Names starting with "qt_" belong to the inner
        // parts Qt gives its composite widgets, such as the viewport of a scroll area, which are
        // not part of the design.
        if (!c->isVisible() || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QRect r(c->mapTo(client, QPoint(0, 0)), c->size());
        QVERIFY2(client->rect().contains(r), qPrintable(c->metaObject()->className()));
    }
    // Taken while the window still has the test size; the old size is restored before the last two
    // checks, so their failure does not disturb later tests.
    const QImage apres = copie();
    w->resize(avant);
    QCoreApplication::processEvents();
    w->hide();
    QCOMPARE(apres.size(), image.size());
    QVERIFY(apres == image);
}

void TstFHodochrone::coupesDoubles_data()
{
    QTest::addColumn<QString>("fenetre");
    // Per mille of the section's device pixels. Enlarged, about 2 (Moho) and
    // 11 (LVZ) differ from the reference blow-up, where the two resamplings
    // round differently; redrawn, about 5 and 90.
    QTest::addColumn<int>("pourMilleMin");
    QTest::newRow("moho") << "moho" << 4;
    QTest::newRow("lvz") << "lvz" << 40;
}

// The animated sections saved at "double" are drawn again at that scale: a
// ray or a letter drawn finer is not the bilinear blow-up of its normal self.
void TstFHodochrone::coupesDoubles()
{
    QFETCH(QString, fenetre);
    QFETCH(int, pourMilleMin);
    const bool moho = fenetre == "moho";
    QWidget* w = moho ? static_cast<QWidget*>(fenetres().FMoho) : fenetres().FormDetSurf;
    w->show();
    QCoreApplication::processEvents();
    ImageView* vue = nullptr;
    QWidget* client = nullptr;
    if (moho) {
        // Each section has to show a drawing before it is copied, since an empty one would have
        // few lines or letters to tell a redraw from a blow-up. The two windows start theirs by
        // different calls, and the LVZ window needs Ouvre() before BTracerClick().
        fenetres().FMoho->VitTrace->setValue(1000);
        fenetres().FMoho->OKClick();
        vue = fenetres().FMoho->coupe;
        client = fenetres().FMoho->Client;
    } else {
        fenetres().FormDetSurf->Ouvre();
        fenetres().FormDetSurf->BTracerClick();
        vue = fenetres().FormDetSurf->SurfGlobe;
        client = fenetres().FormDetSurf->Client;
    }
    const QImage normale = (moho ? fenetres().FMoho->BitmapCopie() : fenetres().FormDetSurf->BitmapCopie())
                               .convertToFormat(QImage::Format_RGB32);
    // Made right after the normal copy, with no event processing in between here, so that both
    // show the same stage of the animation.
    const QImage double_ = (moho ? fenetres().FMoho->BitmapCopie(2.0) : fenetres().FormDetSurf->BitmapCopie(2.0))
                               .convertToFormat(QImage::Format_RGB32);
    w->hide();
    QCOMPARE(double_.size(), normale.size() * 2);
    // The copies show the client area, so the section's place in that widget is also its place in
    // the picture. Only this part is compared, because finer text elsewhere in the window could
    // reach the threshold by itself.
    const QRect zone(vue->mapTo(client, QPoint(0, 0)), vue->size());
    const QImage section = normale.copy(zone);
    const QImage agrandie = section.scaled(section.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Corner and size are both doubled: a section at (96, 192), 808 x 200, is found at (192, 384),
    // 1616 x 400.
    const QImage fine = double_.copy(QRect(zone.topLeft() * 2, zone.size() * 2));
    int differents = 0;
    for (int y = 0; y < fine.height(); ++y)
        for (int x = 0; x < fine.width(); ++x) {
            const QRgb a = fine.pixel(x, y), b = agrandie.pixel(x, y);
            differents += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 96;
        }
    // Multiplied out to stay in whole numbers. For 1616 x 400 pixels at 4 per mille the limit is
    // 2585.6, so 2586 differing pixels pass and 2585 do not.
    QVERIFY2(differents * 1000 > pourMilleMin * fine.width() * fine.height(),
             qPrintable(QString::number(differents)));
}

// The clipboard picture is the reference: the same window is copied, then saved, and the file is
// read back and compared with it. Both sides are converted to RGB32 since QImage's == compares the
// format as well as the pixels.
void TstFHodochrone::fichiersImage()
{
    QFETCH(QString, fenetre);
    QFETCH(QString, nom);
    QAction* copier = nullptr;
    QAction* enregistrer = nullptr;
    QWidget* w = nullptr;
    if (fenetre == "hodochrone")
        w = fenetres().FHodochrone, copier = fenetres().FHodochrone->MCopier, enregistrer = fenetres().FHodochrone->MEnregistrer;
    else if (fenetre == "principale")
        w = fenetres().Form1, copier = fenetres().Form1->Copier, enregistrer = fenetres().Form1->EnregistrerImage;
    else if (fenetre == "moho")
        w = fenetres().FMoho, copier = fenetres().FMoho->Copier, enregistrer = fenetres().FMoho->Enregistrer;
    else
        w = fenetres().FormDetSurf, copier = fenetres().FormDetSurf->MCopier, enregistrer = fenetres().FormDetSurf->MEnregistrer;
    w->show();
    QCoreApplication::processEvents();

    copier->trigger();
    const QImage pressePapiers =
        QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!pressePapiers.isNull());

    prochainNom = dossier.filePath(nom);
    erreurs.clear();
    enregistrer->trigger();
    QVERIFY2(erreurs.isEmpty(), qPrintable(erreurs.join('\n')));
    QVERIFY(filtresVus.join(' ').contains("*.png"));
    QVERIFY(filtresVus.join(' ').contains("*.pdf"));

    QImage lue;
    // Case matters here, and any name that does not end in "png" is read as a PDF, including
    // "h.PDF".
    if (nom.endsWith("png")) {
        lue = QImage(prochainNom);
    } else {
        // The page holds the picture itself, losslessly.
        QFile f(prochainNom);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
        const QString prefixe = dossier.filePath("extrait-" + fenetre);
        QProcess p;
        // pdfimages is a separate program that must be found on the PATH; without it
        // waitForFinished() returns false and the PDF rows fail. It numbers what it extracts from
        // 000, so the absence of 001 below shows that the page holds a single image.
        p.start("pdfimages", {"-png", prochainNom, prefixe});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        lue = QImage(prefixe + "-000.png");
        QVERIFY(!QFile::exists(prefixe + "-001.png"));
    }
    QVERIFY(!lue.isNull());
    QCOMPARE(lue.size(), pressePapiers.size());
    QVERIFY(lue.convertToFormat(QImage::Format_RGB32) == pressePapiers);
    w->hide();
}

void TstFHodochrone::exportDesTemps()
{
    prochainNom = dossier.filePath("temps.csv");
    erreurs.clear();
    fenetres().FHodochrone->MExporter->trigger();
    QVERIFY(erreurs.isEmpty());
    QCOMPARE(filtresVus, QStringList{"Tableau CSV (*.csv)"});
    QFile f(prochainNom);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    // A title line, a header line and 181 rows for 0° to 180° make 183, each ended by CRLF, the
    // last one included. That final line end leaves an empty piece when splitting, hence
    // SkipEmptyParts further down.
    QCOMPARE(octets.count("\r\n"), 183);
    f.close();
    // Read back against the window's own state, not the writer: one row per
    // degree, its length along a 6370-km surface, the tracing's time.
    QString texte = QString::fromUtf8(octets);
    if (texte.startsWith(QChar(0xFEFF)))
        texte.remove(0, 1);
    const QStringList lignes = texte.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lignes.size(), 183);
    const QChar sep = lignes[1].at(QStringLiteral("Distance (°)").size());
    QVERIFY(sep == u';' || sep == u',');
    const std::vector<std::int32_t>& tempsParc = fenetres().Form1->Trace.TempsParc;
    for (int k = 0; k <= 180; ++k) {
        const QStringList champs = lignes[2 + k].split(sep);
        QCOMPARE(champs.size(), 8);
        QCOMPARE(champs[0], QString::number(k));
        QString km = champs[1];
        // The tolerance fits a length rounded to one decimal. At 90° the arc is 6370 x π / 2 =
        // 10005.97 km, so 10006.0 passes. replace() changes `km` in place, which is why the field
        // was copied first.
        QVERIFY2(std::abs(km.replace(u',', u'.').toDouble() - k * 6370 * M_PI / 180) <= 0.051,
                 qPrintable(lignes[2 + k]));
        // A degree beyond the end of the vector, or one with a negative time, has no traced
        // arrival, and its field must be empty rather than 0 or the negative value.
        const bool trace = k < int(tempsParc.size()) && tempsParc[std::size_t(k)] >= 0;
        QCOMPARE(champs[2], trace ? QString::number(tempsParc[std::size_t(k)]) : QString());
        QVERIFY2(champs[4].isEmpty() || QStringList({"P", "PKPab", "PKPbc", "PKIKP"}).contains(champs[4]),
                 qPrintable(lignes[2 + k]));
        // S − P is the gap between the row's two exact times, where both exist.
        auto nombre = [](QString t) { return t.replace(u',', u'.').toDouble(); };
        if (!champs[3].isEmpty() && !champs[6].isEmpty())
            QVERIFY2(std::abs(nombre(champs[7]) - (nombre(champs[6]) - nombre(champs[3]))) <= 0.011,
                     qPrintable(lignes[2 + k]));
        else
            QVERIFY2(champs[7].isEmpty(), qPrintable(lignes[2 + k]));
    }

    // The file is removed so that the main window's own export has to create it again. The same
    // path and the same state must give the same bytes from both menus.
    QVERIFY(QFile::remove(prochainNom));
    fenetres().Form1->ExporterTemps->trigger();
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), octets);
}

void TstFHodochrone::echecsSignales()
{
    // A folder that does not exist: the error box says so, nothing is written.
    prochainNom = dossier.filePath("absent/h.png");
    erreurs.clear();
    fenetres().FHodochrone->MEnregistrer->trigger();
    QCOMPARE(erreurs.size(), 1);
    QVERIFY2(erreurs[0].contains("le dossier n'existe pas"), qPrintable(erreurs[0]));
    fenetres().FHodochrone->MExporter->trigger();
    QCOMPARE(erreurs.size(), 2);
    QVERIFY(erreurs[1].startsWith("Impossible d'enregistrer le fichier"));

    // A cancelled dialog writes nothing and says nothing.
    const QStringList avant = QDir(dossier.path()).entryList(QDir::Files);
    prochainNom.clear();
    fenetres().FHodochrone->MEnregistrer->trigger();
    fenetres().FHodochrone->MExporter->trigger();
    QCOMPARE(erreurs.size(), 2);
    QCOMPARE(QDir(dossier.path()).entryList(QDir::Files), avant);
}

void TstFHodochrone::pageDInformation()
{
    // Unless set separately, iconText() is the entry's text without its `&` shortcut mark, so the
    // check does not depend on which letter is underlined.
    QCOMPARE(fenetres().Info_b->MHodochrone->iconText(), "L'hodochrone");
    QCOMPARE(fenetres().Info_b->MHodochrone->data().toInt(), 4);
    fenetres().Info_b->MHodochrone->trigger();
    const QString texte = fenetres().Info_b->Texte->toPlainText();
    QVERIFY(texte.contains("PKIKP"));
    QVERIFY(texte.contains("5 secondes"));
    QVERIFY(!fenetres().Info_b->Illustration->isVisible());
}

void TstFHodochrone::titreNommeLeModele_data()
{
    QTest::addColumn<QString>("fichier");  // a shipped model, a copy under another name, or none
    QTest::addColumn<int>("modele");
    QTest::addColumn<QString>("nom");
    QTest::newRow("usuel") << QString() << 0 << "modèle usuel";
    QTest::newRow("entré") << QString() << 1 << "modèle entré";
    QTest::newRow("ak135 livré") << "ak135" << 1 << "ak135";
    QTest::newRow("fichier de l'élève") << "maTerre.tvel" << 1 << "maTerre.tvel";
}

// A model can be reached in three ways: through its entry in the menu of shipped models, by
// loading a file, or by setting the number directly. Each must end with the expected `Modele` and
// a title closing with " : " and the name, which a full path would not satisfy.
void TstFHodochrone::titreNommeLeModele()
{
    QFETCH(QString, fichier);
    QFETCH(int, modele);
    QFETCH(QString, nom);
    TForm1* f = fenetres().Form1;
    const QString ak135 = cheminDonnees(QString::fromLatin1(kFichierAk135));
    QVERIFY(!ak135.isEmpty());
    if (fichier == "ak135") {
        for (QAction* a : f->ModelesTerre->actions())
            if (a->text() == "ak135")
                a->trigger();
    } else if (!fichier.isEmpty()) {
        const QString copie = dossier.filePath(fichier);
        // QFile::copy() refuses to overwrite, so a copy left from before would make it fail.
        QFile::remove(copie);
        QVERIFY(QFile::copy(ak135, copie));
        // Stands in for the file dialog for one load. The path is captured by value, and the hook
        // is emptied straight afterwards.
        f->ChoixFichierCharger = [copie] { return copie; };
        f->ChargerModClick();
        f->ChoixFichierCharger = {};
    } else {
        // A file name left by an earlier row would otherwise remain available for the title, where
        // this row expects the general wording.
        f->NomModeleEntre.clear();
        f->Modele = modele;
        f->RetraceModele();
    }
    QCOMPARE(f->Modele, modele);
    const QString titre = fenetres().FHodochrone->donnees().titre;
    QVERIFY2(titre.endsWith(" : " + nom), qPrintable(titre));
    f->Modele = 0;
    f->RetraceModele();
}

void TstFHodochrone::resultatDepasseIgnore()
{
    TFHodochrone* h = fenetres().FHodochrone;
    h->show();
    // Waits for the curves already requested, so that the generation read next belongs to a
    // finished request and nothing older is still on its way.
    h->attendCourbes();
    // A result that answers an older request than the last one is dropped,
    // even when it arrives last.
    ResultatCourbes ancien;
    ancien.generation = h->generationCourante();
    // Every sample is set to 1 s, a marker that the models used here do not give at the sample
    // checked, so a wrongly accepted result shows at once.
    ancien.modele.premiereP.assign(kHodoNbEchantillons, ArriveeTabulee{1, "P"});
    ModeleExact autre;
    autre.points = {{0, 5, 3}, {kRT, 5, 3}};
    h->NouveauModele(autre, QStringLiteral("modèle entré"));
    QVERIFY(h->generationCourante() != ancien.generation);
    QVERIFY(!h->recoitCourbes(ancien));
    h->attendCourbes();
    QVERIFY(h->donnees().courbes.premiereP.empty() || h->donnees().courbes.premiereP[600].temps != 1);
    // The latest one is taken.
    ResultatCourbes dernier = ancien;
    dernier.generation = h->generationCourante();
    h->NouveauModele(fenetres().Form1->modeleExactCourant(), QStringLiteral("modèle usuel"));
    // Read again after NouveauModele(), since each new request moves the number on and a result is
    // accepted only with the current one. The marker curves are handed in directly, without
    // waiting for the real computation.
    dernier.generation = h->generationCourante();
    QVERIFY(h->recoitCourbes(dernier));
    QCOMPARE(h->donnees().courbes.premiereP[600].temps, 1.0);
    h->NouveauModele(autre, QStringLiteral("modèle entré"));
    // The last request is for the main window's own model, so that the marker curves do not stay
    // behind for later tests.
    h->NouveauModele(fenetres().Form1->modeleExactCourant(), QStringLiteral("modèle usuel"));
    h->close();
}

void TstFHodochrone::sMoinsPDansLeTableau()
{
    // A uniform sphere, P at 8 km/s and S at 4 km/s: at 60° the ray is a chord
    // as long as the radius, 6370 km, so P takes 796.25 s, S 1592.5 s, and
    // S - P is 796.25 s.
    TFHodochrone* h = fenetres().FHodochrone;
    ModeleExact uniforme;
    uniforme.points = {{0, 8, 4}, {kRT, 8, 4}};
    h->NouveauModele(uniforme, QStringLiteral("modèle entré"));
    // csv() is called without attendCourbes(), so it has to give the new model's times by itself
    // and not those of the curves last shown.
    const QStringList lignes = QString::fromUtf8(h->csv()).split("\r\n");
    QVERIFY(lignes.size() > 62);
    const QChar sep = lignes[1].contains(';') ? ';' : ',';
    QCOMPARE(lignes[1].split(sep).value(7), QString("S − P (s)"));
    // Two heading lines come before the row of 0°, so 60° is at index 62. value() gives an empty
    // string for a missing field, which makes a short row fail its comparison instead of indexing
    // past the end.
    QStringList champs = lignes[62].split(sep);
    QCOMPARE(champs.value(0), QString("60"));
    const auto nombre = [](QString t) { return t.replace(',', '.').toDouble(); };
    QVERIFY2(std::abs(nombre(champs.value(3)) - 796.25) < 0.05, qPrintable(lignes[62]));
    QCOMPARE(champs.value(4), QString("P"));
    QVERIFY2(std::abs(nombre(champs.value(6)) - 1592.5) < 0.05, qPrintable(lignes[62]));
    QVERIFY2(std::abs(nombre(champs.value(7)) - 796.25) < 0.05, qPrintable(lignes[62]));
    h->NouveauModele(fenetres().Form1->modeleExactCourant(), QStringLiteral("modèle usuel"));
}

void TstFHodochrone::profondeurEtFamilles()
{
    TFHodochrone* h = fenetres().FHodochrone;
    ModeleExact uniforme;
    uniforme.points = {{0, 8, 4}, {kRT, 8, 4}};
    h->NouveauModele(uniforme, QStringLiteral("modèle entré"));
    h->show();
    h->attendCourbes();
    // Read once the uniform model's curves are in, so the change checked below can come only from
    // the depth box.
    const int avant = h->generationCourante();
    // A new depth is a new computation, and the box stops at 700 km. From
    // 700 km the chord to 60° is sqrt(6370² + 5670² - 2 x 6370 x 5670 cos 60°)
    // = 6050.4 km: P takes 756.3 s.
    h->Profondeur->setValue(800);
    QCOMPARE(h->Profondeur->value(), 700);
    QVERIFY(h->generationCourante() != avant);
    h->attendCourbes();
    QVERIFY(h->donnees().titre.contains("foyer à 700 km"));
    // The result may hold no arrival, so it is tested before being dereferenced.
    const auto p60 = premiereArrivee(h->donnees().courbes.premiereP, 60);
    QVERIFY(p60);
    QVERIFY2(std::abs(*p60 - 756.3) < 0.1, qPrintable(QString::number(*p60)));

    // The families choose the curves drawn.
    const auto noms = [h] {
        // Built afresh at each call from the window's current data, so the same lambda serves
        // before and after the boxes change.
        QStringList n;
        for (const CourbePhase& c : h->donnees().courbes.phases)
            n << c.phase;
        return n;
    };
    QVERIFY(noms().contains("S"));
    QVERIFY(!noms().contains("ScS"));
    // The list is checked straight after the clicks, with no wait: changing families must take
    // effect at once.
    h->CBOndesS->setChecked(false);
    h->CBReflexions->setChecked(true);
    QVERIFY(!noms().contains("S"));
    h->CBOndesS->setChecked(true);
    h->CBReflexions->setChecked(false);
    // Depth, families and model return to their starting values, as the window outlives this test.
    h->Profondeur->setValue(0);
    h->NouveauModele(fenetres().Form1->modeleExactCourant(), QStringLiteral("modèle usuel"));
    h->close();
}

// Creates the QApplication before the test object, which initTestCase() needs for qApp. The class
// with Q_OBJECT is defined in a .cpp file, so its generated moc code is included after it, once
// the class is complete.
QTEST_MAIN(TstFHodochrone)
#include "tst_fhodochrone.moc"
