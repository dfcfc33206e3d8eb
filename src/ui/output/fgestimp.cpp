/*
 * Builds the print layout dialog at fixed coordinates and keeps Page in step with its spin boxes.
 * A margin or grid edit writes into Page and shows Bverifier, which lies over OK; TraceCadre then
 * checks Page, copies corrected margins back to the boxes and, when the layout is correct, redraws
 * the preview and hides Bverifier. Changing the orientation or the grid also resets the margins
 * through RAZClick. Ajustement is raised while RAZClick and TraceCadre write the boxes, so that
 * margeChange ignores those writes. OK closes the window only after a successful print.
 */
#include "ui/output/fgestimp.h"

#include "ui/widgets/controles.h"
#include "ui/widgets/errorbox.h"
#include "ui/widgets/panel.h"
#include "core/raster/draw.h"
#include "ui/widgets/imageview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>

using vellaro::Panel;

namespace {

// Group boxes draw their title inside their rectangle: their children's
// designed places start below it.
constexpr int kTitreGroupe = 14;

QLabel* texte(QWidget* parent, int x, int y, const QString& t)
{
    auto* label = new QLabel(t, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

} // namespace

TFgestimp::TFgestimp(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Choix de l'impression"));
    setModal(true);
    // The controls stand at fixed places: the dialog may grow, never hide them.
    setMinimumSize(590, 317);
    resize(590, 317);
    // The controls come first: FormCreate reaches rafraichitImprimante, which reads Portrait and
    // writes LabImprimante, and Echelle is given the dialog once its controls stand in their
    // designed places.
    creeControles();
    Echelle.retiens(this);
    FormCreate();
}

void TFgestimp::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (Echelle.applique(Echelle.facteurPour(size()))) {
        ImagePage->setFacteur(Echelle.facteur());
        dessineApercu();
    }
}

void TFgestimp::dessineApercu()
{
    const QSize taille = Echelle.dessin(ImagePage).size();
    ImagePage->setBitmap(vellaro::apercuPage(Page, taille.width(), taille.height(), ImagePage->echelle()));
}

// Defined here because the header only forward-declares QPrinter, and unique_ptr needs the
// complete type to delete it.
TFgestimp::~TFgestimp() = default;

void TFgestimp::creeControles()
{
    LabImprimante = new QLabel(QStringLiteral("Imprimante par défaut"), this);
    LabImprimante->setGeometry(144, 0, 240, 24);
    LabImprimante->setAlignment(Qt::AlignCenter);
    // A QLabel does not fill its background by default; the white Window colour shows only with
    // this on.
    LabImprimante->setAutoFillBackground(true);
    QPalette blanc = LabImprimante->palette();
    blanc.setColor(QPalette::Window, Qt::white);
    LabImprimante->setPalette(blanc);
    QFont gras = font();
    gras.setPixelSize(13);
    gras.setBold(true);
    LabImprimante->setFont(gras);

    orientation = new QGroupBox(QStringLiteral(" orientation de la page "), this);
    orientation->setGeometry(8, 8, 129, 65);
    Portrait = new QRadioButton(QStringLiteral("portrait"), orientation);
    Portrait->move(8, 18);
    Paysage = new QRadioButton(QStringLiteral("paysage"), orientation);
    Paysage->move(8, 40);
    Portrait->setChecked(true);
    OrientationGroupe = new QButtonGroup(this);
    OrientationGroupe->addButton(Portrait);
    OrientationGroupe->addButton(Paysage);

    BConfig = new QPushButton(QStringLiteral("Configuration de l'imprimante"), this);
    BConfig->setGeometry(152, 32, 152, 25);

    GroupBox1 = new QGroupBox(QStringLiteral(" Alignement "), this);
    GroupBox1->setGeometry(168, 72, 185, 184);
    // Moves a place below the group title: margehaut, at y 72, lands at 86, and its label at 72 +
    // 14 + 3 = 89.
    auto dans = [](int x, int y, int w, int h) { return QRect(x, y + kTitreGroupe, w, h); };
    centrevert = new QPushButton(QStringLiteral("Centrer verticalement"), GroupBox1);
    centrevert->setGeometry(dans(14, 8, 121, 25));
    CentreHrz = new QPushButton(QStringLiteral("Centrer horizontalement"), GroupBox1);
    CentreHrz->setGeometry(dans(14, 40, 121, 25));
    RAZ = new QPushButton(QStringLiteral("RAZ"), GroupBox1);
    RAZ->setGeometry(dans(142, 32, 35, 25));
    struct Marge { QSpinBox** box; int y; const char* libelle; };
    const Marge marges[] = {{&margehaut, 72, "marge du haut"}, {&margebas, 96, "marge du bas"},
                            {&margegauche, 120, "marge gauche"}, {&margedroite, 144, "marge droite"}};
    for (const Marge& m : marges) {
        *m.box = vellaro::creeBoiteEntiere(GroupBox1, dans(86, m.y, 65, 21), 0, 100, 10);
        texte(GroupBox1, 6, m.y + kTitreGroupe + 3, QString::fromUtf8(m.libelle));
        texte(GroupBox1, 155, m.y + kTitreGroupe + 3, QStringLiteral("mm"));
    }

    imprimgris = new QCheckBox(QStringLiteral("imprimer en niveaux de gris"), this);
    imprimgris->setGeometry(8, 144, 147, 19);
    imprimgris->adjustSize();  // its text runs a little wider than designed

    Panel2 = new Panel(this, QRect(8, 168, 153, 121), {}, Panel::Sunken);
    nblig = vellaro::creeBoiteEntiere(Panel2, QRect(80, 18, 49, 21), 1, 10, 1);
    texte(Panel2, 8, 14, QStringLiteral("nombre de\nlignes"));
    nbcol = vellaro::creeBoiteEntiere(Panel2, QRect(80, 50, 49, 21), 1, 10, 1);
    texte(Panel2, 8, 46, QStringLiteral("nombre de\ncolonnes"));
    espaces = vellaro::creeBoiteEntiere(Panel2, QRect(62, 88, 51, 21), 0, 200, 5);
    texte(Panel2, 8, 91, QStringLiteral("espaces"));
    texte(Panel2, 117, 91, QStringLiteral("mm"));

    Panel4 = new Panel(this, QRect(168, 256, 185, 57));
    texte(Panel4, 4, 16, QStringLiteral("taille de l'image (mm) :"));
    taillim = texte(Panel4, 120, 16, QString());

    // Covers Panel4, and with it the size text, while it is shown.
    Avertis = new Panel(this, QRect(168, 248, 185, 65),
                        QStringLiteral("Image trop petite.\nAjustez les valeurs"));
    Avertis->setCaptionFont(vellaro::policeGrasse(16));
    Avertis->setCaptionColour(QColor(0xB0, 0x00, 0x00));  // pure red reads poorly on grey
    Avertis->hide();

    ImagePage = new vellaro::ImageView(this);
    ImagePage->setGeometry(392, 16, 130, 182);

    Panel3 = new Panel(this, QRect(376, 232, 161, 41));
    Nombrecopies = vellaro::creeBoiteEntiere(Panel3, QRect(104, 10, 49, 21), 1, 100, 1);
    texte(Panel3, 6, 13, QStringLiteral("nombre de copies"));

    OK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"),
                         this);
    OK->setGeometry(376, 280, 75, 25);
    Bverifier = new QPushButton(QStringLiteral("Vérifier"), this);
    // Same rectangle as OK: while shown it hides that button, so a click there checks the layout
    // first.
    Bverifier->setGeometry(376, 280, 75, 25);
    Bverifier->raise();
    BAnnuler = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                               QStringLiteral("Annuler"), this);
    BAnnuler->setGeometry(456, 280, 75, 25);

    // Connected last, so the starting values set above trigger no slot.
    connect(BConfig, &QPushButton::clicked, this, &TFgestimp::BConfigClick);
    connect(OrientationGroupe, &QButtonGroup::buttonClicked, this, &TFgestimp::orientationClick);
    connect(centrevert, &QPushButton::clicked, this, &TFgestimp::centrevertClick);
    connect(CentreHrz, &QPushButton::clicked, this, &TFgestimp::CentreHrzClick);
    connect(RAZ, &QPushButton::clicked, this, &TFgestimp::RAZClick);
    for (QSpinBox* box : {margehaut, margebas, margegauche, margedroite, espaces})
        connect(box, &QSpinBox::valueChanged, this, &TFgestimp::margeChange);
    for (QSpinBox* box : {nblig, nbcol})
        connect(box, &QSpinBox::valueChanged, this, &TFgestimp::nbligChange);
    connect(Bverifier, &QPushButton::clicked, this, &TFgestimp::BverifierClick);
    connect(OK, &QPushButton::clicked, this, &TFgestimp::OKClick);
    connect(BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

void TFgestimp::FormCreate()
{
    Page = vellaro::MiseEnPage{};
    Ajustement = false;
    MonBitmap = QImage();
    rafraichitImprimante();
}

bool TFgestimp::event(QEvent* e)
{
    // The layout is rechecked each time the window becomes active, including when a dialog opened
    // from it closes. The event still goes on to QDialog.
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(e);
}

void TFgestimp::FormActivate()
{
    Bverifier->show();
    TraceCadre();
}

void TFgestimp::Imprime(const QImage& LeBitmap)
{
    MonBitmap = LeBitmap.copy();
    // Catches a null image too, whose sides are 0, before the division below.
    if (MonBitmap.width() * MonBitmap.height() == 0)
        return;
    // A picture 800 wide and 600 high gives 0.75; the ratio must be in Page before TraceCadre
    // checks the layout.
    Page.CoefHautSLarg = static_cast<double>(MonBitmap.height()) / MonBitmap.width();
    rafraichitImprimante();
    Bverifier->show();
    TraceCadre();
    exec();
}

void TFgestimp::BConfigClick()
{
    QPrintDialog dialogue(Printer.get(), this);
    if (dialogue.exec() != QDialog::Accepted)
        return;
    if (Printer->pageLayout().orientation() == QPageLayout::Portrait)
        Portrait->setChecked(true);
    else
        Paysage->setChecked(true);
    // setChecked does not emit buttonClicked, so the slot is called by hand to update Page and the
    // preview.
    orientationClick();
    ImprimanteChoisie = true;
    LabImprimante->setText(libelleImprimante());
}

void TFgestimp::orientationClick()
{
    if (Portrait->isChecked()) {
        Printer->setPageOrientation(QPageLayout::Portrait);
        Page.LargeurPage = Page.LPage;
        Page.HauteurPage = Page.HPage;
        // The two preview places share nearly the same centre: about (457, 107) here and (459,
        // 105) for landscape.
        Echelle.place(ImagePage, QRect(392, 16, 130, 183));
    } else {
        Printer->setPageOrientation(QPageLayout::Landscape);
        Echelle.place(ImagePage, QRect(368, 40, 183, 130));
        Page.LargeurPage = Page.HPage;
        Page.HauteurPage = Page.LPage;
    }
    // Shown before RAZClick, whose TraceCadre hides it again if the layout is correct; the other
    // order would leave it covering OK.
    Bverifier->show();
    RAZClick();
}

void TFgestimp::margeChange()
{
    // Without this, writing the left margin box would copy the right box's old value over the
    // corrected one in Page before that box is written.
    if (Ajustement)
        return;
    Page.MargeGaucheMM = margegauche->value();
    Page.MargeDroiteMM = margedroite->value();
    Page.MargeHautMM = margehaut->value();
    Page.MargeBasMM = margebas->value();
    Page.EspaceMM = espaces->value();
    Bverifier->show();
}

void TFgestimp::nbligChange()
{
    Page.NbrLig = nblig->value();
    Page.NbrCol = nbcol->value();
    Bverifier->show();
    RAZClick();
}

void TFgestimp::ecritMarge(QSpinBox* box, int valeur)
{
    box->setValue(valeur);  // the box clamps to 100 mm; the field keeps the value
}

void TFgestimp::RAZClick()
{
    Ajustement = true;
    Page.MargeGaucheMM = Page.MargeDroiteMM = Page.MargeHautMM = Page.MargeBasMM = 10;
    for (QSpinBox* box : {margegauche, margedroite, margehaut, margebas})
        ecritMarge(box, 10);
    Ajustement = false;
    TraceCadre();
}

void TFgestimp::centrevertClick()
{
    // Integer division rounds down: 10 and 25 give 17 each, so the total may lose 1 mm.
    const int Moyenne = (margehaut->value() + margebas->value()) / 2;
    // Ajustement stays false here, so a box whose value changes runs margeChange, which brings
    // Bverifier back. With 10 and 25, Page briefly holds 17 and 25 after this write; the next
    // makes it 17 and 17.
    ecritMarge(margehaut, Moyenne);
    ecritMarge(margebas, Moyenne);
    Page.MargeHautMM = Moyenne;
    Page.MargeBasMM = Moyenne;
}

void TFgestimp::CentreHrzClick()
{
    const int Moyenne = (margegauche->value() + margedroite->value()) / 2;
    ecritMarge(margegauche, Moyenne);
    ecritMarge(margedroite, Moyenne);
    Page.MargeGaucheMM = Moyenne;
    Page.MargeDroiteMM = Moyenne;
}

void TFgestimp::BverifierClick()
{
    TraceCadre();
}

void TFgestimp::TraceCadre()
{
    Ajustement = true;
    // The flags tell which pair of margins to copy from Page into the boxes; a margin above 100 mm
    // shows as 100 while Page keeps the real value.
    const vellaro::Verification v = vellaro::verifieMiseEnPage(Page);
    if (v.margesLaterales) {
        ecritMarge(margegauche, Page.MargeGaucheMM);
        ecritMarge(margedroite, Page.MargeDroiteMM);
    }
    if (v.margesVerticales) {
        ecritMarge(margehaut, Page.MargeHautMM);
        ecritMarge(margebas, Page.MargeBasMM);
    }
    if (!v.correcte) {
        Avertis->show();
        Avertis->raise();
        // Lowered on this way out too, or margeChange would ignore the next margin edits. The
        // previous size text and preview stay as they were, and Bverifier is not hidden.
        Ajustement = false;
        return;
    }
    Ajustement = false;
    taillim->setText(QStringLiteral("%1 x %2").arg(Page.LargDocMM).arg(Page.HautDocMM));
    // The label was created empty, so it must be resized to fit its text.
    taillim->adjustSize();
    dessineApercu();
    Avertis->hide();
    // Uncovers OK: the layout it would print has just passed the check.
    Bverifier->hide();
}

void TFgestimp::OKClick()
{
    // False covers both a cancelled and a failed print: the window stays open with its settings
    // for another try.
    if (LanceImpression())
        accept();
}

