#include "app/application.h"
#include "ui/widgets/errorbox.h"
#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "ui/widgets/panel.h"
#include "ui/lvz/formdetsurf.h"
#include "ui/moho/fmoho.h"
#include "ui/output/fgestimp.h"
#include "ui/widgets/imageview.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QPrinter>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <unistd.h>

using namespace vellaro;

class TstSortie : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void instantaneGlobe();
    void pressePapiers();
    void instantanesFenetres();
    void imprimerDepuisLvzCreeLaFenetre();
    void imageVideRienAffiche();
    void verificationDansLaFenetre();
    void changementsDeMiseEnPage();
    void miseEnPageAgrandie();
    void impressionPdf();
    void impressionDisquePlein();

private:
    QStringList erreurs;
    static void fermeLaFenetreDImpression()
    {
        QTimer::singleShot(0, [] {
            if (fenetres().Fgestimp && fenetres().Fgestimp->isVisible())
                fenetres().Fgestimp->reject();
        });
    }
};

void TstSortie::initTestCase()
{
    prepareApplication(*qApp);
    creerFenetres();
    setErreurHook([this](const QString& m) { erreurs << m; });
}

void TstSortie::cleanupTestCase()
{
    setErreurHook({});
    detruireFenetres();
}

void TstSortie::instantaneGlobe()
{
    fenetres().Form1->graphe->hide();
    QImage s = fenetres().Form1->BitmapCopie();
    QCOMPARE(s.size(), QSize(500, 520));
    QCOMPARE(s.pixel(0, 0), 0xFF0000FFu);      // the globe's blue corner
    QCOMPARE(s.pixel(250, 250), 0xFF000000u);
    QCOMPARE(s.pixel(5, 510), 0xFFFFFFFFu);    // the white band, left of the title
    QCOMPARE(s.pixel(400, 515), 0xFFFFFFFFu);
    int noirs = 0;
    for (int y = 500; y < 520; ++y)
        for (int x = 30; x < 200; ++x)
            noirs += qRed(s.pixel(x, y)) < 100;
    QVERIFY(noirs > 30);                       // "Coupe du globe terrestre"
    // A circle on the layer shows in the snapshot.
    fenetres().Form1->Cercles.CoucheCercle->Bitmap.setPixel(250, 100, 0xFFFFFF00);
    QCOMPARE(fenetres().Form1->BitmapCopie().pixel(250, 100), 0xFFFFFF00u);
    fenetres().Form1->Cercles.CoucheCercle->Bitmap.fill(Qt::transparent);

    fenetres().Form1->legraphe->trigger();                // the graph over the top-left corner
    QVERIFY(fenetres().Form1->graphe->isVisible() || !fenetres().Form1->graphe->isHidden());
    s = fenetres().Form1->BitmapCopie();
    QCOMPARE(s.pixel(100, 100), fenetres().Form1->graphe->bitmap().pixel(100, 100));
    QCOMPARE(s.pixel(5, 5), 0xFFFFFFCCu);
    QCOMPARE(s.pixel(260, 260), 0xFF000000u);  // the globe beyond the graph
    fenetres().Form1->legraphe->trigger();
}

void TstSortie::pressePapiers()
{
    fenetres().Form1->Copier->trigger();
    const QImage image = QGuiApplication::clipboard()->image();
    QCOMPARE(image.size(), QSize(500, 520));
    QCOMPARE(image.pixel(250, 250), 0xFF000000u);
}

void TstSortie::instantanesFenetres()
{
    fenetres().FormDetSurf->show();
    QCOMPARE(fenetres().FormDetSurf->BitmapCopie().size(), QSize(1190, 386));
    fenetres().FMoho->show();
    QCOMPARE(fenetres().FMoho->BitmapCopie().size(), QSize(1003, 464));
    // Before any animation: no scale bar under the picture.
    auto barre = [](const QImage& s) {
        int noirs = 0;
        for (int x = fenetres().FMoho->XEH + 2; x < fenetres().FMoho->XEH + fenetres().FMoho->LSE - 2; ++x)
            noirs += qRed(s.pixel(x, fenetres().FMoho->YEH)) < 60 && qBlue(s.pixel(x, fenetres().FMoho->YEH)) < 60;
        return noirs;
    };
    fenetres().FMoho->VitTrace->setValue(1000);
    fenetres().FMoho->OKClick();
    QVERIFY(fenetres().FMoho->LSE > 0);
    const QImage apres = fenetres().FMoho->BitmapCopie();
    QVERIFY(barre(apres) >= fenetres().FMoho->LSE - 6);
    fenetres().FMoho->Copier->trigger();
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(1003, 464));
    fenetres().FMoho->hide();
}

void TstSortie::imprimerDepuisLvzCreeLaFenetre()
{
    delete fenetres().Fgestimp;
    fenetres().Fgestimp = nullptr;
    bool vue = false;
    QTimer::singleShot(0, [&] {
        vue = fenetres().Fgestimp && fenetres().Fgestimp->isVisible();
        if (fenetres().Fgestimp)
            fenetres().Fgestimp->reject();
    });
    fenetres().FormDetSurf->MImprimer->trigger();
    QVERIFY(fenetres().Fgestimp);
    QVERIFY(vue);
    QCOMPARE(fenetres().Fgestimp->Page.CoefHautSLarg, 386.0 / 1190.0);
    fenetres().FormDetSurf->hide();
}

void TstSortie::imageVideRienAffiche()
{
    if (!fenetres().Fgestimp)
        fenetres().Fgestimp = new TFgestimp;
    bool vue = false;
    QTimer::singleShot(0, [&] {
        vue = fenetres().Fgestimp->isVisible();
        fenetres().Fgestimp->reject();
    });
    fenetres().Fgestimp->Imprime(QImage());
    QVERIFY(!fenetres().Fgestimp->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(!vue);
}

void TstSortie::verificationDansLaFenetre()
{
    TFgestimp f;
    f.Page.CoefHautSLarg = 200.0 / 808;
    f.Bverifier->show();
    f.TraceCadre();
    QCOMPARE(f.taillim->text(), QStringLiteral("190 x 47"));
    QCOMPARE(f.Page.MargeHautMM, 125);
    QCOMPARE(f.margehaut->value(), 100);  // the box clamps, the field keeps the value
    QCOMPARE(f.margebas->value(), 100);
    QVERIFY(f.Bverifier->isHidden());
    QVERIFY(f.Avertis->isHidden());
    const QImage& apercu = f.ImagePage->bitmap();
    QCOMPARE(apercu.pixel(6, 77), 0xFFBFBFBFu);
    QCOMPARE(apercu.pixel(5, 77), 0xFFFFFFFFu);

    // Too small: the warning shows over the size, the rest stays.
    f.nbcol->setValue(10);
    f.espaces->setValue(15);
    f.BverifierClick();
    QVERIFY(!f.Avertis->isHidden());
    QCOMPARE(f.Avertis->caption(), QStringLiteral("Image trop petite.\nAjustez les valeurs"));
}

// Grown to twice its designed 590 x 317, the dialog doubles its controls and
// draws its page preview afresh at twice the device pixels.
void TstSortie::miseEnPageAgrandie()
{
    TFgestimp f;
    f.Page.CoefHautSLarg = 200.0 / 808;
    f.TraceCadre();
    f.show();
    f.resize(1180, 634);
    QTRY_COMPARE(f.ImagePage->geometry(), QRect(784, 32, 260, 364));
    const QImage& apercu = f.ImagePage->bitmap();
    QCOMPARE(apercu.devicePixelRatio(), 2.0);
    QCOMPARE(apercu.size(), QSize(260, 364));
    // The copy's left edge, at 2 x 6 as it was at 6 (see verificationDansLaFenetre).
    QCOMPARE(apercu.pixel(12, 154), 0xFFBFBFBFu);
    QCOMPARE(apercu.pixel(11, 154), 0xFFFFFFFFu);
    QCOMPARE(f.OK->geometry(), QRect(752, 560, 150, 50));
    f.Paysage->click();
    QCOMPARE(f.ImagePage->geometry(), QRect(736, 80, 366, 260));
    QCOMPARE(f.ImagePage->bitmap().devicePixelRatio(), 2.0);
}

void TstSortie::changementsDeMiseEnPage()
{
    TFgestimp f;
    f.Page.CoefHautSLarg = 0.75;
    f.TraceCadre();
    QVERIFY(f.Bverifier->isHidden());
    // A margin or the gap only asks for a new check.
    f.margegauche->setValue(20);
    QVERIFY(!f.Bverifier->isHidden());
    QCOMPARE(f.Page.MargeGaucheMM, 20);
    f.TraceCadre();
    // Rows reset the margins and check at once.
    f.nblig->setValue(2);
    QCOMPARE(f.Page.NbrLig, 2);
    QCOMPARE(f.Page.MargeHautMM, 10);
    QCOMPARE(f.taillim->text(), QStringLiteral("181 x 136"));  // height-limited, centred across
    QCOMPARE(f.Page.MargeGaucheMM, 14);
    QVERIFY(f.Bverifier->isHidden());
    f.nbcol->setValue(3);
    QCOMPARE(f.taillim->text(), QStringLiteral("60 x 45"));
    QCOMPARE(f.Page.MargeHautMM, 101);
    // Landscape swaps the sheet and resets the margins.
    f.Paysage->click();
    QCOMPARE(f.Page.LargeurPage, 297);
    QCOMPARE(f.ImagePage->geometry(), QRect(368, 40, 183, 130));
    // 2 x 3 copies of ratio 0.75 across 297 x 210 mm: (297 - 20 - 2 x 5) div 3
    // = 89 mm wide, nearest(66.75) = 67 mm high; two rows and a gap take 139 of
    // 190 mm, so the width limits and the rows are centred down the sheet:
    // Dif = 210 - 20 - 134 - 5 = 51, top and bottom 10 + 25; sides stay at 10.
    QCOMPARE(f.taillim->text(), QStringLiteral("89 x 67"));
    QCOMPARE(f.Page.MargeGaucheMM, 10);
    QCOMPARE(f.Page.MargeDroiteMM, 10);
    QCOMPARE(f.Page.MargeHautMM, 35);
    QCOMPARE(f.Page.MargeBasMM, 35);
    f.Portrait->click();
    QCOMPARE(f.ImagePage->geometry(), QRect(392, 16, 130, 183));
    // Centring takes the truncated mean of the two boxes.
    f.margehaut->setValue(10);
    f.margebas->setValue(31);
    f.centrevertClick();
    QCOMPARE(f.margehaut->value(), 20);
    QCOMPARE(f.margebas->value(), 20);
    QCOMPARE(f.Page.MargeHautMM, 20);
    QVERIFY(!f.Bverifier->isHidden());
}

namespace {

// The pages of a PDF at 20 dpi (A4: 165 x 234 pixels).
QList<QImage> pagesPdf(const QString& pdf, const QString& dossier)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {"-r", "20", "-png", pdf, dossier + "/p"});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    QList<QImage> pages;
    for (const QString& nom : QDir(dossier).entryList({"p*.png"}, QDir::Files, QDir::Name)) {
        pages << QImage(dossier + "/" + nom);
        QFile::remove(dossier + "/" + nom);
    }
    return pages;
}

QByteArray contenu(const QString& nom)
{
    QFile f(nom);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void TstSortie::impressionPdf()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page"));
    TFgestimp f;
    f.ForcePdf = true;  // never paper, whatever printer this machine has
    f.ChoixFichierPdf = [&] { return pdf; };
    QImage image(808, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgb(255, 0, 0));
    f.MonBitmap = image;
    f.Page.CoefHautSLarg = 200.0 / 808;
    f.nblig->setValue(2);  // two copies down the page, margins reset, checked
    f.imprimgris->setChecked(true);
    f.Nombrecopies->setValue(3);
    erreurs.clear();
    QVERIFY(f.LanceImpression());
    QVERIFY(erreurs.isEmpty());
    // Grey went on a copy: the window's picture is still red.
    QCOMPARE(f.MonBitmap.pixel(0, 0), qRgb(255, 0, 0));

    // Three copies asked: a PDF has no copy count, so three pages.
    const QList<QImage> pages = pagesPdf(pdf + ".pdf", dir.path());
    QCOMPARE(pages.size(), 3);
    for (const QImage& page : pages) {
        QVERIFY(qAbs(page.width() - 165) <= 1 && qAbs(page.height() - 234) <= 1);
        const double ppmm = page.width() / 210.0;
        auto at = [&](double xmm, double ymm) { return page.pixel(int(xmm * ppmm), int(ymm * ppmm)); };
        // Both copies lie in their rectangles (margins from the printable
        // area's origin, so allow a few millimetres), grey, on a white page.
        const auto& m = f.Page;
        for (int row = 0; row < 2; ++row) {
            const double top = m.MargeHautMM + row * (m.HautDocMM + m.EspaceMM);
            const QRgb c = at(m.MargeGaucheMM + m.LargDocMM / 2.0, top + m.HautDocMM / 2.0);
            // Red 255 in grey: 61 x 255 div 256 = 60.
            QVERIFY2(qAbs(qGray(c) - 60) < 20 && qAbs(qRed(c) - qBlue(c)) < 20,
                     qPrintable(QString::number(row)));
        }
        QCOMPARE(qGray(at(105, 3)), 255);
        QCOMPARE(qGray(at(105, 294)), 255);
    }

    // A colour retry prints in colour.
    f.imprimgris->setChecked(false);
    f.Nombrecopies->setValue(1);
    QVERIFY(f.LanceImpression());
    const QList<QImage> couleur = pagesPdf(pdf + ".pdf", dir.path());
    QCOMPARE(couleur.size(), 1);
    const QRgb c = couleur[0].pixel(couleur[0].width() / 2, int((f.Page.MargeHautMM + f.Page.HautDocMM / 2.0)
                                                              * couleur[0].width() / 210.0));
    QVERIFY2(qRed(c) > 200 && qGreen(c) < 60, qPrintable(QString::number(c, 16)));

    // A file that cannot be written: a French error box, nothing printed; the
    // next print works.
    f.ChoixFichierPdf = [] { return QStringLiteral("/nonexistent/dir/page.pdf"); };
    QVERIFY(!f.LanceImpression());
    QCOMPARE(erreurs.size(), 1);
    QVERIFY2(erreurs.first().startsWith(QStringLiteral("L'impression a échoué : le fichier "
                                                       "« /nonexistent/dir/page.pdf » n'a pas pu "
                                                       "être enregistré : le dossier n'existe pas")),
             qPrintable(erreurs.first()));
    f.ChoixFichierPdf = [&] { return pdf; };
    QVERIFY(f.LanceImpression());
    QCOMPARE(pagesPdf(pdf + ".pdf", dir.path()).size(), 1);
    // Cancelling the file choice prints nothing and reports nothing.
    f.ChoixFichierPdf = [] { return QString(); };
    QVERIFY(!f.LanceImpression());
    QCOMPARE(erreurs.size(), 1);
}

void TstSortie::impressionDisquePlein()
{
    // The page goes to a full 64 KB tmpfs. The test runs again in a child, in a
    // private mount namespace (as root, or mapped to root where user
    // namespaces are allowed), so that the mount dies with it.
    const QByteArray disque = qgetenv("VELLARO_DISQUE_PLEIN");
    if (disque.isEmpty()) {
        if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
            QSKIP("unshare is not installed");
        QTemporaryDir dir;
        const QString script = QStringLiteral(
            "mount -t tmpfs -o size=64k vellaro \"$1\" || exit 77\n"
            "echo ancien > \"$1/page.pdf\"\n"
            "cat /dev/zero > \"$1/plein\" 2>/dev/null\n"
            "VELLARO_DISQUE_PLEIN=\"$1\" VELLARO_AILLEURS=\"$2\" \"$3\" impressionDisquePlein\n");
        QStringList args{"-m", "--propagation", "private"};
        if (::geteuid() != 0)
            args.prepend(QStringLiteral("-r"));
        QVERIFY(QDir().mkpath(dir.filePath("disque")));
        args << "sh" << "-c" << script << "sh" << dir.filePath("disque") << dir.path()
             << QCoreApplication::applicationFilePath();
        QProcess p;
        p.start(QStringLiteral("unshare"), args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QString sortie = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        if (p.exitCode() == 77 || !sortie.contains(QStringLiteral("impressionDisquePlein")))
            QSKIP(qPrintable(QStringLiteral("no private tmpfs here: ") + sortie));
        QVERIFY2(p.exitCode() == 0 && sortie.contains(QStringLiteral("PASS   : TstSortie::impressionDisquePlein()")),
                 qPrintable(sortie));
        return;
    }
    const QString plein = QString::fromLocal8Bit(disque) + QStringLiteral("/page.pdf");
    const QString ailleurs = QString::fromLocal8Bit(qgetenv("VELLARO_AILLEURS")) + QStringLiteral("/page.pdf");
    TFgestimp f;
    f.ForcePdf = true;
    f.ChoixFichierPdf = [&] { return plein; };
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgb(0, 0, 255));
    f.MonBitmap = image;
    f.Page.CoefHautSLarg = 0.75;
    f.TraceCadre();
    erreurs.clear();
    QVERIFY(!f.LanceImpression());
    QCOMPARE(erreurs.size(), 1);
    QVERIFY2(erreurs.first().contains(QStringLiteral("le disque est plein")), qPrintable(erreurs.first()));
    QCOMPARE(contenu(plein), QByteArray("ancien\n"));
    // Elsewhere, the next print works.
    f.ChoixFichierPdf = [&] { return ailleurs; };
    QVERIFY(f.LanceImpression());
    QCOMPARE(erreurs.size(), 1);
    QVERIFY(contenu(ailleurs).startsWith("%PDF"));
    QVERIFY(contenu(ailleurs).trimmed().endsWith("%%EOF"));
}

QTEST_MAIN(TstSortie)
#include "tst_sortie.moc"
