#include "core/localisation/dessinwadati.h"

#include "core/sismo/coupe.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace vellaro {

namespace {

constexpr int kMargeGauche = 60, kMargeDroite = 20, kMargeHaut = 36, kMargeBas = 44;

} // namespace

CadreWadati cadreWadati(QSize taille, const Wadati& w)
{
    CadreWadati c;
    c.zone = QRect(kMargeGauche, kMargeHaut, std::max(10, taille.width() - kMargeGauche - kMargeDroite),
                   std::max(10, taille.height() - kMargeHaut - kMargeBas));
    if (w.points.empty())
        return c;
    double t0 = w.points.front().tempsP, t1 = t0, sp = 0;
    for (const Wadati::Point& p : w.points) {
        t0 = std::min(t0, p.tempsP);
        t1 = std::max(t1, p.tempsP);
        sp = std::max(sp, p.sMoinsP);
    }
    // The line is drawn down to the origin: the axis starts before it.
    if (w.origine && *w.origine < t0 && t0 - *w.origine < 3600)
        t0 = *w.origine;
    const double marge = std::max(2.0, 0.08 * (t1 - t0));
    c.tDebut = t0 - marge;
    c.tFin = t1 + marge;
    c.spMax = std::max(1.0, sp * 1.15);
    return c;
}

QString texteWadati(const Wadati& w, const QLocale& locale)
{
    if (w.points.size() < 2)
        return QStringLiteral("Il faut P et S à deux stations au moins pour tracer la droite de Wadati.");
    if (!w.origine || !w.vpvs)
        return QStringLiteral("Les points ne donnent pas de droite montante : vérifiez les pointés.");
    return QStringLiteral("Origine %1 UTC ; Vp/Vs = %2")
        .arg(texteHeureUTC(*w.origine, 1, locale), locale.toString(*w.vpvs, 'f', 2));
}

QImage dessineWadati(QSize taille, const Wadati& w, const QLocale& locale, double echelle)
{
    taille = taille.expandedTo(QSize(40, 40));
    QImage image(taille * echelle, QImage::Format_RGB32);
    image.setDevicePixelRatio(echelle);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const CadreWadati c = cadreWadati(taille, w);
    const QRect& z = c.zone;
    const auto x = [&](double t) { return z.left() + (t - c.tDebut) / (c.tFin - c.tDebut) * z.width(); };
    const auto y = [&](double sp) { return z.bottom() - sp / c.spMax * z.height(); };

    p.setPen(Qt::black);
    p.drawText(QRect(0, 4, taille.width(), 24), Qt::AlignHCenter,
               QStringLiteral("Diagramme de Wadati : ") + texteWadati(w, locale));
    p.drawRect(z);
    // Time ticks as UTC hours, minutes and seconds.
    const double pasT = pasAxeTemps((c.tFin - c.tDebut) / z.width() * 110);
    const bool dixiemes = pasT < 1;
    for (double t = std::ceil(c.tDebut / pasT) * pasT; t <= c.tFin; t += pasT) {
        const double px = x(t);
        p.drawLine(QPointF(px, z.bottom()), QPointF(px, z.bottom() + 4));
        p.drawText(QRectF(px - 50, z.bottom() + 6, 100, 16), Qt::AlignHCenter, texteHeureUTC(t, dixiemes ? 1 : 0, locale));
    }
    p.drawText(QRect(z.left(), z.bottom() + 24, z.width(), 18), Qt::AlignHCenter,
               QStringLiteral("Arrivée de P (UTC)"));
    const double pasSp = pasAxeTemps(c.spMax / z.height() * 40);
    for (double sp = 0; sp <= c.spMax; sp += pasSp) {
        const double py = y(sp);
        p.drawLine(QPointF(z.left() - 4, py), QPointF(z.left(), py));
        p.drawText(QRectF(0, py - 8, z.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                   locale.toString(sp, 'f', pasSp < 1 ? 1 : 0));
    }
    p.save();
    p.translate(12, z.center().y());
    p.rotate(-90);
    p.drawText(QRect(-100, -10, 200, 20), Qt::AlignCenter, QStringLiteral("S − P (s)"));
    p.restore();

    p.setClipRect(z);
    if (w.pente && w.origine) {
        const double sp0 = *w.pente * (c.tDebut - *w.origine), sp1 = *w.pente * (c.tFin - *w.origine);
        p.setPen(QPen(QColor(200, 30, 30), 2));
        p.drawLine(QPointF(x(c.tDebut), y(sp0)), QPointF(x(c.tFin), y(sp1)));
        p.setBrush(QColor(200, 30, 30));
        p.drawEllipse(QPointF(x(*w.origine), y(0)), 5, 5);
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(30, 80, 200));
    for (const Wadati::Point& pt : w.points) {
        const QPointF centre(x(pt.tempsP), y(pt.sMoinsP));
        p.drawEllipse(centre, 4.5, 4.5);
        p.drawText(centre + QPointF(7, -5), pt.station);
    }
    return image;
}

} // namespace vellaro
