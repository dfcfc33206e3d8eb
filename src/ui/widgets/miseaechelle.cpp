#include "ui/widgets/miseaechelle.h"

#include "ui/widgets/imageview.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace vellaro {

namespace {

// Qt names the inner parts of its composite controls; their control lays them out.
bool partieInterne(const QWidget* w, const QWidget* racine)
{
    for (; w && w != racine; w = w->parentWidget())
        if (w->objectName().startsWith(QLatin1String("qt_")))
            return true;
    return false;
}

int arrondi(double x)
{
    return static_cast<int>(std::lround(x));
}

} // namespace

void MiseAEchelle::retiens(QWidget* racine)
{
    for (QWidget* w : racine->findChildren<QWidget*>()) {
        if (partieInterne(w, racine))
            continue;
        Places.insert(w, Place{w, w->geometry(), w->font(), Places.value(w).auTexte});
    }
}

void MiseAEchelle::tailleAuTexte(QWidget* label)
{
    Places[label].auTexte = true;
}

double MiseAEchelle::facteurPour(QSize client) const
{
    if (client.isEmpty())
        return Facteur;
    const double f = std::min(double(client.width()) / Dessin.width(),
                              double(client.height()) / Dessin.height());
    // Within a hair of the designed size the designed pixels stay exact: a
    // window manager's menu bar a few pixels taller must not resample them all.
    if (std::abs(f - 1.0) <= 0.02)
        return 1.0;
    // Below this, text is no longer legible and pictures no longer usable.
    return std::max(f, 0.25);
}

bool MiseAEchelle::applique(double facteur)
{
    if (facteur == Facteur)
        return false;
    Facteur = facteur;
    for (const Place& p : std::as_const(Places))
        pose(p);
    return true;
}

void MiseAEchelle::pose(const Place& p) const
{
    QWidget* w = p.widget;
    if (!w)
        return;
    QFont police = p.police;
    if (police.pixelSize() > 0)
        police.setPixelSize(std::max(1, arrondi(police.pixelSize() * Facteur)));
    else if (police.pointSizeF() > 0)
        police.setPointSizeF(police.pointSizeF() * Facteur);
    w->setFont(police);
    // Positions and sizes are rounded alike, so that a child the size of its
    // parent's designed rectangle stays the size of the parent.
    const QPoint coin(arrondi(p.rect.x() * Facteur), arrondi(p.rect.y() * Facteur));
    if (p.auTexte) {
        w->move(coin);
        w->adjustSize();
        return;
    }
    QSize taille(arrondi(p.rect.width() * Facteur), arrondi(p.rect.height() * Facteur));
    // Hinted text does not scale quite in proportion: a one-line label that
    // reads from its left edge may need a few more pixels than its share.
    const auto* label = qobject_cast<const QLabel*>(w);
    if (Facteur != 1.0 && label && !label->wordWrap() && (label->alignment() & Qt::AlignLeft))
        taille.setWidth(std::max(taille.width(), label->sizeHint().width()));
    w->setGeometry(QRect(coin, taille));
}

QRect MiseAEchelle::dessin(const QWidget* w) const
{
    const auto it = Places.constFind(w);
    return it != Places.constEnd() ? it->rect : w->geometry();
}

void MiseAEchelle::place(QWidget* w, const QRect& dessin)
{
    auto it = Places.find(w);
    if (it == Places.end())
        it = Places.insert(w, Place{w, dessin, w->font(), false});
    it->rect = dessin;
    pose(*it);
}

void MiseAEchelle::deplace(QWidget* w, QPoint dessin)
{
    QRect r = this->dessin(w);
    r.moveTopLeft(dessin);
    place(w, r);
}

int MiseAEchelle::versDessin(int logique) const
{
    return arrondi(logique / Facteur);
}

int MiseAEchelle::versEcran(int dessin) const
{
    return arrondi(dessin * Facteur);
}

AuDessin::AuDessin(MiseAEchelle& mise, std::initializer_list<ImageView*> vues)
    : Mise(mise)
    , Vues(vues)
    , Facteur(mise.facteur())
{
    Mise.applique(1.0);
    for (ImageView* v : Vues)
        v->setFacteur(1.0);
}

AuDessin::~AuDessin()
{
    Mise.applique(Facteur);
    for (ImageView* v : Vues)
        v->setFacteur(Facteur);
}

} // namespace vellaro
