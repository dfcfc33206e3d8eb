/*
 * Builds a small fixed-size window that tells what the program is, and closes it again. The
 * constructor places its controls at fixed pixel positions without a layout, so each label has to
 * be sized by hand. The OK button and a plain Escape both end in Button1Click.
 */
#include "ui/info/apropos.h"

#include "ui/widgets/window.h"
#include "core/info/version.h"
#include "core/raster/cercle.h"
#include "core/raster/draw.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QKeyEvent>

namespace {

// A small globe with a ray, drawn rather than shipped.
QIcon iconeGlobe()
{
    QImage image = vellaro::makeBitmap(32, 32, 0x00000000);
    vellaro::TraceCercle(image, 16, 16, 15, 0xFF00AAFF, true);
    vellaro::TraceCercle(image, 16, 16, 13, 0xFF000000, true);
    QPainter painter;
    vellaro::beginPainter(painter, image);
    vellaro::drawLineAA(painter, 25, 7, 7, 20, 0xFFFF0000, true);
    // Painting stops here, so the pixmap is converted from finished pixels.
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

// Qt::Window keeps this a separate top-level window even with a parent, which would otherwise show
// it inside itself; the parent still owns it.
TAPropos::TAPropos(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("A Propos du logiciel Vellaro"));
    setWindowIcon(iconeGlobe());
    resize(444, 300);

    Label1 = new QLabel(QStringLiteral("Logiciel Vellaro"), this);
    QFont titre = font();
    titre.setPixelSize(19);
    titre.setBold(true);
    Label1->setFont(titre);
    Label1->move(120, 16);
    // Has to follow setFont: the size is worked out from the text in the 19-pixel bold font, and
    // no layout will correct it later.
    Label1->adjustSize();

    Label4 = new QLabel(
        QStringLiteral("Utilisation des données sismiques pour modéliser la structure du globe "
                       "terrestre."),
        this);
    Label4->move(8, 47);
    Label4->adjustSize();

    Label2 = new QLabel(QStringLiteral("(version %1, pour Linux)").arg(vellaro::versionVellaro()),
                        this);
    Label2->move(80, 72);
    Label2->adjustSize();

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setGeometry(152, 160, 75, 25);

    // Below the button, which keeps its place in the box.
    Licence = new QLabel(kTexteLicence, this);
    Licence->move(8, 196);
    Licence->adjustSize();

    Donnees = new QLabel(kTexteDonnees, this);
    Donnees->setWordWrap(true);
    // From x = 8, a width of 428 ends at 436 and leaves the same 8-pixel margin in the 444-pixel
    // window; the bottom falls at 296 out of 300.
    Donnees->setGeometry(8, 216, 428, 80);
    Donnees->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    connect(Button1, &QPushButton::clicked, this, &TAPropos::Button1Click);

    Button1->setDefault(true);
    vellaro::fermeParClavier(this);
    vellaro::centreSurEcran(this);
}

void TAPropos::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the box, as it closes a dialog on every desktop.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Button1Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TAPropos::Button1Click()
{
    close();
}
