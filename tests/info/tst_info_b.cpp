/*
 * Drives the information window, the about box, the drawn illustration and the main window's
 * command that opens the information window. Reported errors reach a hook that appends them to one
 * shared list, so a test reads that list to tell a page that loaded from one that failed. Page
 * texts come from the current directory first, then from fallback folders; several tests change
 * both, and init puts them back before each test. The run has to start in the folder that holds
 * the installed texts, since initTestCase records that folder as the reference.
 */
#include "app/application.h"
#include "ui/widgets/errorbox.h"
#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "core/info/illustration.h"
#include "ui/info/apropos.h"
#include "ui/info/info_b.h"
#include "core/model/donnees.h"
#include "ui/widgets/imageview.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

class TestInfo_b : public QObject {
    Q_OBJECT
private:
    QStringList Erreurs;
    QString DossierDonnees;

private slots:
    void initTestCase()
    {
        DossierDonnees = QDir::currentPath();
        // Installed once for the whole run. The lambda keeps a pointer to this object, so the
        // messages of every test land in the same list.
        vellaro::setErreurHook([this](const QString& m) { Erreurs << m; });
    }
    void init()
    {
        Erreurs.clear();
        QDir::setCurrent(DossierDonnees);
        // Drops the list a previous test set. An empty list is a different request: no fallback
        // folder at all, as fichierAbsent uses it.
        vellaro::fixeDossiersSecours(std::nullopt);
    }

    // Each number is both the action's position in the menu and the argument of Affiche; the title
    // is what the page's text must begin with.
    void pages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("titre");
        QTest::newRow("0") << 0 << "ZONE D'OMBRE ET STRUCTURE DU GLOBE";
        QTest::newRow("1") << 1 << "LES RAIS SISMIQUES";
        QTest::newRow("2") << 2 << "LA RECHERCHE DU MOHO";
        QTest::newRow("3") << 3 << "LA LVZ";
        QTest::newRow("4") << 4 << "L'HODOCHRONE";
        QTest::newRow("5") << 5 << "LES ONDES S ET LE NOYAU LIQUIDE";
        QTest::newRow("6") << 6 << "LIRE UN SISMOGRAMME";
        QTest::newRow("7") << 7 << "LOCALISER UN SÉISME";
    }
    void pages()
    {
        QFETCH(int, page);
        QFETCH(QString, titre);
        TInfo_b w;
        // Every page sits in the one "Pages" menu, which is the whole menu bar:
        // nothing can fall behind an overflow arrow.
        QCOMPARE(w.menuBar()->actions().size(), 1);
        QCOMPARE(w.menuBar()->actions().at(0)->menu(), w.MPages);
        QCOMPARE(w.MPages->actions().size(), 8);
        QAction* item = w.MPages->actions().at(page);
        // Start from a page whose illustration state is the opposite: page 2 is reached from 0,
        // the others from 2. The trigger then has to flip the illustration in every row, and a
        // dead menu item cannot pass.
        w.Affiche(page == 2 ? 0 : 2);
        item->trigger();
        QVERIFY(w.Texte->toPlainText().startsWith(titre));
        // Accents come through as UTF-8.
        QVERIFY(w.Texte->toPlainText().contains(QStringLiteral("é")));
        // isHidden() rather than isVisible(): the window is never shown here, so isVisible() would
        // be false for its children whatever the page.
        QCOMPARE(w.Illustration->isHidden(), page != 2);
        QVERIFY(Erreurs.isEmpty());
        QCOMPARE(item->data().toInt(), page);
        // The tick shows the page being read, and only it.
        for (QAction* autre : w.MPages->actions())
            QCOMPARE(autre->isChecked(), autre == item);
    }

    void fenetre()
    {
        TInfo_b w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Informations"));
        QCOMPARE(w.centralWidget()->minimumSize(), QSize(676, 439));
        QCOMPARE(w.pos(), QPoint(294, 146));
        QVERIFY(w.Texte->isReadOnly());
        QCOMPARE(w.MLVZ->iconText(), QStringLiteral("La LVZ"));
        w.Affiche(2);
        // The geometry below is read after showing, once the layout has been applied. With a
        // central widget 439 high, the 210-pixel illustration would start at y = 229 and end flush
        // with the bottom.
        w.show();
        QCOMPARE(w.Illustration->height(), 210);
        QCOMPARE(w.Illustration->width(), w.centralWidget()->width());
        QCOMPARE(w.Illustration->y() + 210, w.centralWidget()->height());
    }

    void illustration()
    {
        const QImage image = vellaro::illustrationMoho();
        QCOMPARE(image.size(), QSize(499, 210));
        QCOMPARE(qRed(image.pixel(60, 56)), 255);  // the focus disc
        QCOMPARE(qGreen(image.pixel(60, 56)), 0);
        QVERIFY(qGray(image.pixel(300, 112)) < 80);  // the Moho line
        // Counts dark pixels in a box of 292 x 16 instead of comparing exact ones, so that the
        // check does not hang on how a given font is rendered.
        int sombres = 0;  // the formula's text
        for (int y = 146; y < 162; ++y)
            for (int x = 8; x < 300; ++x)
                sombres += qGray(image.pixel(x, y)) < 100;
        QVERIFY(sombres > 100);
    }

    void fichierAbsent()
    {
        QTemporaryDir dossier;
        QVERIFY(QFile::copy(DossierDonnees + "/info0.txt", dossier.filePath("info0.txt")));
        QDir::setCurrent(dossier.path());
        // Without this, page 1 could still be found in a fallback folder and no error would be
        // raised.
        vellaro::fixeDossiersSecours(QStringList{});
        TInfo_b w;
        w.Affiche(0);
        QVERIFY(!w.Affiche(1));
        // Page 0 loaded silently, so the single message belongs to page 1. A failed page also
        // clears the text instead of leaving the previous one on display.
        QCOMPARE(Erreurs.size(), 1);
        QVERIFY(Erreurs[0].contains(QStringLiteral("info1.txt")));
        QVERIFY(Erreurs[0].contains(QStringLiteral("fichier introuvable")));
        QVERIFY(w.Texte->toPlainText().isEmpty());
        QVERIFY(!w.Affiche(2));
        // The drawing does not depend on the text file: page 2 fails to load, yet its illustration
        // is shown.
        QVERIFY(!w.Illustration->isHidden());
        QVERIFY(w.Affiche(0));
        QVERIFY(!w.Texte->toPlainText().isEmpty());
    }

    // Pages 0 and 4 exist in both folders, so they prove that the teacher's copy wins; 5 to 7
    // exist only among the installed texts.
    void textesDuProfesseur_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("debut");
        QTest::newRow("info0 du professeur") << 0 << "TEXTE DU PROFESSEUR 0";
        QTest::newRow("info4 du professeur") << 4 << "TEXTE DU PROFESSEUR 4";
        QTest::newRow("info5 installé") << 5 << "LES ONDES S ET LE NOYAU LIQUIDE";
        QTest::newRow("info6 installé") << 6 << "LIRE UN SISMOGRAMME";
        QTest::newRow("info7 installé") << 7 << "LOCALISER UN SÉISME";
    }
    void textesDuProfesseur()
    {
        // A teacher's folder written before the later pages existed: each page
        // comes from it when it has that page, from the installed texts otherwise.
        QFETCH(int, page);
        QFETCH(QString, debut);
        QTemporaryDir dossier;
        for (int k = 0; k <= 4; ++k) {
            QFile texte(dossier.filePath(QStringLiteral("info%1.txt").arg(k)));
            QVERIFY(texte.open(QIODevice::WriteOnly));
            QVERIFY(texte.write(QStringLiteral("TEXTE DU PROFESSEUR %1\nÉlèves de seconde.\n")
                                    .arg(k).toUtf8()) > 0);
            // close() returns nothing, so flushing first lets a failed write show up here and not
            // as a wrong page later.
            QVERIFY(texte.flush());
            texte.close();
        }
        QDir::setCurrent(dossier.path());
        vellaro::fixeDossiersSecours(QStringList{DossierDonnees});
        TInfo_b w;
        w.MPages->actions().at(page)->trigger();
        QVERIFY2(w.Texte->toPlainText().startsWith(debut), qPrintable(w.Texte->toPlainText().left(40)));
        QVERIFY(Erreurs.isEmpty());
    }

    void aProposLicenceEtDonnees()
    {
        TAPropos w;
        w.show();
        QCOMPARE(w.Licence->text(), QStringLiteral("Logiciel libre : GNU GPL version 3 ou ultérieure."));
        for (const char* attendu : {"réseau IU", "doi:10.7914/SN/IU", "réseau CI", "doi:10.7914/SN/CI",
                                    "IRIS/EarthScope"})
            QVERIFY2(w.Donnees->text().contains(QString::fromUtf8(attendu)), attendu);
        // Both lines can be read whole: inside the box, clear of the button,
        // the wrapped credit within its own height, the licence in one line.
        const QRect boite = w.rect();
        for (QLabel* l : {w.Licence, w.Donnees}) {
            QVERIFY(l->isVisible());
            QVERIFY(boite.contains(l->geometry()));
            QVERIFY(!l->geometry().intersects(w.Button1->geometry()));
        }
        // heightForWidth() gives the height the wrapped text needs at the label's present width; a
        // larger value would mean cut lines.
        QVERIFY(w.Donnees->heightForWidth(w.Donnees->width()) <= w.Donnees->height());
        QVERIFY(w.Licence->width() >= w.Licence->fontMetrics().horizontalAdvance(w.Licence->text()));
        QVERIFY(!w.Licence->geometry().intersects(w.Donnees->geometry()));
        QVERIFY(!w.Label2->geometry().intersects(w.Licence->geometry()));
    }

    void depuisLaFenetrePrincipale()
    {
        vellaro::creerFenetres();
        TForm1* f = vellaro::fenetres().Form1;
        TInfo_b* info = vellaro::fenetres().Info_b;
        info->move(10, 10);
        // Leaves page 2 showing, away from the target position, so the click must itself bring
        // back page 0, hide the illustration and move the window.
        info->Affiche(2);
        // The placement uses the heights of the moment (a first showing may change them).
        const QRect cadre = f->frameGeometry();
        // Expected place: 15 pixels right of the globe, centred vertically on the main window. For
        // a main frame at y = 100 and 600 high, an information frame 400 high goes to y = 200.
        const QPoint attendu(cadre.x() + f->globe->x() + f->globe->width() + 15,
                             cadre.y() + (cadre.height() - info->frameGeometry().height()) / 2);
        f->InformationsClick();
        QVERIFY(info->isVisible());
        QVERIFY(info->Illustration->isHidden());
        QVERIFY(info->Texte->toPlainText().startsWith(QStringLiteral("ZONE D'OMBRE")));
        QCOMPARE(info->frameGeometry().topLeft(), attendu);

        // A missing text: the window is moved but not shown.
        info->hide();
        QTemporaryDir vide;
        QDir::setCurrent(vide.path());
        vellaro::fixeDossiersSecours(QStringList{});
        info->move(10, 10);
        const int hauteur = info->frameGeometry().height();
        // Showing a window that is transient for the main window gave the
        // main window its frame: place from the frame it has now.
        const QRect cadreMaintenant = f->frameGeometry();
        f->InformationsClick();
        // The first click added nothing to the list, so this one message comes from the second.
        QCOMPARE(Erreurs.size(), 1);
        QVERIFY(!info->isVisible());
        QCOMPARE(info->frameGeometry().topLeft(),
                 QPoint(cadreMaintenant.x() + f->globe->x() + f->globe->width() + 15,
                        cadreMaintenant.y() + (cadreMaintenant.height() - hauteur) / 2));
        // Ends the life of the windows made by creerFenetres; f and info must not be used past
        // this point.
        vellaro::detruireFenetres();
    }
};

QTEST_MAIN(TestInfo_b)
#include "tst_info_b.moc"
