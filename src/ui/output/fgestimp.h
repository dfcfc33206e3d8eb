#pragma once

// The print layout window: lays copies of a picture out on an A4 sheet and
// prints it, or writes a PDF file when the machine has no printer.

#include "core/output/miseenpage.h"
#include "ui/widgets/miseaechelle.h"

#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vellaro {
class ImageView;
class Panel;
}

class TFgestimp : public QDialog {
    Q_OBJECT
public:
    explicit TFgestimp(QWidget* parent = nullptr);
    ~TFgestimp() override;

    // Copies the picture, checks the layout and shows the window modally;
    // an empty picture shows nothing.
    void Imprime(const QImage& LeBitmap);

    QLabel* LabImprimante = nullptr;
    QGroupBox* orientation = nullptr;
    QRadioButton* Portrait = nullptr;
    QRadioButton* Paysage = nullptr;
    QButtonGroup* OrientationGroupe = nullptr;
    QPushButton* BConfig = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QPushButton* centrevert = nullptr;
    QPushButton* CentreHrz = nullptr;
    QPushButton* RAZ = nullptr;
    QSpinBox* margehaut = nullptr;
    QSpinBox* margebas = nullptr;
    QSpinBox* margegauche = nullptr;
    QSpinBox* margedroite = nullptr;
    QCheckBox* imprimgris = nullptr;
    vellaro::Panel* Panel2 = nullptr;
    QSpinBox* nblig = nullptr;
    QSpinBox* nbcol = nullptr;
    QSpinBox* espaces = nullptr;
    vellaro::Panel* Panel4 = nullptr;
    QLabel* taillim = nullptr;
    vellaro::Panel* Avertis = nullptr;
    vellaro::ImageView* ImagePage = nullptr;
    vellaro::Panel* Panel3 = nullptr;
    QSpinBox* Nombrecopies = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Bverifier = nullptr;
    QPushButton* BAnnuler = nullptr;

    vellaro::MiseEnPage Page;  // margins, gap, rows, columns, sizes of a copy
    bool Ajustement = false;
    QImage MonBitmap;
    std::unique_ptr<QPrinter> Printer;

    // Where a machine without a printer writes its page; asks the pupil unless
    // a test has set it. An empty name cancels the printing.
    std::function<QString()> ChoixFichierPdf;
    // Sends every page to a PDF file even when a printer exists; tests set it
    // so that they never print on paper.
    bool ForcePdf = false;
    // The pupil picked the printer in the set-up dialog: keep it while it exists.
    bool ImprimanteChoisie = false;

    void FormCreate();
    void FormActivate();
    void BConfigClick();
    void orientationClick();
    void margeChange();
    void nbligChange();
    void RAZClick();
    void centrevertClick();
    void CentreHrzClick();
    void BverifierClick();
    void OKClick();
    void TraceCadre();
    // Prints the page; false when nothing was printed: cancelled, or failed
    // after a French error box naming the reason.
    bool LanceImpression();
    // Looks the default printer up again (one may have come or gone since the
    // window was last open) unless the pupil picked one, and shows its name.
    void rafraichitImprimante();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void creeControles();
    void ecritMarge(QSpinBox* box, int valeur);
    bool versPdf() const;
    QString libelleImprimante() const;
    QString nomFichierPdf();
    bool imprimePdf(const QImage& image, int NCop);
    bool imprimeSurImprimante(const QImage& image, int NCop);
    bool echecImpression(const QString& raison);

    // The controls' designed places, scaled with the dialog as it grows.
    vellaro::MiseAEchelle Echelle{QSize(590, 317)};
    void dessineApercu();
};
