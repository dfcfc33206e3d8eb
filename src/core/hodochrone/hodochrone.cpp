#include "core/hodochrone/hodochrone.h"

#include "core/model/celer.h"
#include "core/raster/draw.h"
#include "core/texte/formatnombre.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellaro {

namespace {

constexpr QRgb kNoir = 0xFF000000;
constexpr QRgb kGrille = 0xFFE2E2C8;

// versPixel names pixel centres; the painter's pixel k spans [k, k + 1).
QPointF peint(QPointF centre)
{
    return centre + QPointF(0.5, 0.5);
}

bool aUnTrace(const DonneesHodochrone& d)
{
    return d.tempsTrace.size() == 181;
}

double tempsMax(const DonneesHodochrone& d)
{
    double t = 0;
    if (aUnTrace(d))
        for (const std::int32_t s : d.tempsTrace)
            t = std::max(t, static_cast<double>(s));
    for (const ArriveeExacte& a : d.courbe)
        t = std::max(t, a.temps);
    if (d.courbeReference)
        for (const ArriveeExacte& a : *d.courbeReference)
            t = std::max(t, a.temps);
    return t;
}

QRgb couleurPhase(TypePhase phase)
{
    switch (phase) {
    case TypePhase::P: return kHodoP;
    case TypePhase::PKP: return kHodoPKP;
    case TypePhase::PKIKP: return kHodoPKIKP;
    case TypePhase::Aucune: break;
    }
    return kHodoReference;
}

// Consecutive degrees of the same phase are joined; a change of branch is a
// jump in the curve and is left open.
void traceCourbe(QPainter& p, const CadreHodochrone& c, const CourbeExacte& courbe,
                 double epaisseur, std::optional<QRgb> couleurUnique)
{
    for (int d = 0; d < 180; ++d) {
        const ArriveeExacte& a = courbe[static_cast<std::size_t>(d)];
        const ArriveeExacte& b = courbe[static_cast<std::size_t>(d + 1)];
        if (a.temps < 0 || b.temps < 0 || a.phase != b.phase)
            continue;
        p.setPen(QPen(QColor::fromRgba(couleurUnique.value_or(couleurPhase(a.phase))), epaisseur,
                      Qt::SolidLine, Qt::RoundCap));
        p.drawLine(peint(versPixel(c, d, a.temps)), peint(versPixel(c, d + 1, b.temps)));
    }
}

void traceAxes(QPainter& p, const CadreHodochrone& c, const QFont& font)
{
    const QRect& z = c.zone;
    for (int d = 0; d <= 180; d += 10) {
        const int x = static_cast<int>(std::lround(versPixel(c, d, 0).x()));
        if (d % 30 == 0) {
            if (d > 0 && d < 180)
                drawLine(p, x, z.top(), x, z.bottom(), kGrille);
            const QString t = QString::number(d);
            drawTextAA(p, x - textSize(font, t).width() / 2, z.bottom() + 8, t, font, kNoir);
        }
        drawLine(p, x, z.bottom() + 1, x, z.bottom() + (d % 30 == 0 ? 6 : 4), kNoir);
    }
    const double pasFin = c.pasMinutes / 5;
    const int nbFins = static_cast<int>(std::lround(c.tMax / 60 / pasFin));
    for (int k = 0; k <= nbFins; ++k) {
        const double minutes = k * pasFin;
        const int y = static_cast<int>(std::lround(versPixel(c, 0, minutes * 60).y()));
        const bool etiquette = k % 5 == 0;
        if (etiquette) {
            if (k > 0 && k < nbFins)
                drawLine(p, z.left(), y, z.right(), y, kGrille);
            const QString t = QString::number(minutes);
            const QSize s = textSize(font, t);
            drawTextAA(p, z.left() - 9 - s.width(), y - s.height() / 2, t, font, kNoir);
        }
        drawLine(p, z.left() - (etiquette ? 6 : 4), y, z.left() - 1, y, kNoir);
    }
    drawLine(p, z.left(), z.top(), z.left(), z.bottom() + 1, kNoir);
    drawLine(p, z.left(), z.bottom(), z.right() + 1, z.bottom(), kNoir);

    const QString titreX = QStringLiteral("Distance épicentrale (°)");
    drawTextAA(p, z.center().x() - textSize(font, titreX).width() / 2, z.bottom() + 24, titreX,
               font, kNoir);
    drawTextAA(p, 6, 8, QStringLiteral("Temps (min)"), font, kNoir);
}

void traceTitre(QPainter& p, const CadreHodochrone& c, const QString& titre)
{
    const QFont gras = rasterFont(defaultFamily(), 10, true);
    drawTextAA(p, c.zone.center().x() - textSize(gras, titre).width() / 2, 6, titre, gras, kNoir);
}

void traceBandes(QPainter& p, const CadreHodochrone& c, const std::vector<BandeOmbre>& bandes,
                 const QFont& font)
{
    const BandeOmbre* large = nullptr;
    for (const BandeOmbre& b : bandes) {
        const double x1 = std::max(peint(versPixel(c, b.debut - 0.5, 0)).x(), c.zone.left() + 0.0);
        const double x2 = std::min(peint(versPixel(c, b.fin + 0.5, 0)).x(), c.zone.right() + 1.0);
        p.fillRect(QRectF(x1, c.zone.top(), x2 - x1, c.zone.height()), QColor::fromRgba(kHodoOmbre));
        if (!large || b.fin - b.debut > large->fin - large->debut)
            large = &b;
    }
    if (!large)
        return;
    const QString t = QStringLiteral("zone d'ombre");
    const double milieu = versPixel(c, (large->debut + large->fin) / 2.0, 0).x();
    drawTextAA(p, static_cast<int>(std::lround(milieu)) - textSize(font, t).width() / 2,
               c.zone.bottom() - 40, t, font, 0xFFB000B0);
}

void traceLegende(QPainter& p, const CadreHodochrone& c, bool reference, const QFont& font)
{
    struct Ligne {
        QRgb couleur;
        QString texte;
    };
    std::vector<Ligne> lignes = {{kHodoPoint, QStringLiteral("Points du tracé (pas de 5 s)")},
                                 {kHodoP, QStringLiteral("Courbe exacte : P")},
                                 {kHodoPKP, QStringLiteral("Courbe exacte : PKP")},
                                 {kHodoPKIKP, QStringLiteral("Courbe exacte : PKIKP")}};
    if (reference)
        lignes.push_back({kHodoReference, QStringLiteral("Terre réelle (ak135)")});
    int largeur = 0;
    for (const Ligne& l : lignes)
        largeur = std::max(largeur, textSize(font, l.texte).width());
    const int x0 = c.zone.left() + kHodoLegendeX;
    const int y0 = c.zone.top() + kHodoLegendeY;
    const QRect cadre(x0 - 14, y0 - 10, 20 + 8 + largeur + 20,
                      kHodoLegendePas * static_cast<int>(lignes.size()) + 4);
    p.fillRect(cadre, QColor::fromRgba(kHodoFond));
    p.setPen(QColor::fromRgba(kGrille));
    p.setBrush(Qt::NoBrush);
    p.drawRect(cadre.adjusted(0, 0, -1, -1));
    for (std::size_t k = 0; k < lignes.size(); ++k) {
        const int y = y0 + kHodoLegendePas * static_cast<int>(k);
        if (k == 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(kHodoPoint));
            p.drawEllipse(QPointF(x0 + 0.5, y + 0.5), 2.5, 2.5);
        } else {
            p.fillRect(QRect(x0 - 10, y - 1, 20, 3), QColor::fromRgba(lignes[k].couleur));
        }
        const int h = textSize(font, lignes[k].texte).height();
        drawTextAA(p, x0 + 18, y - h / 2, lignes[k].texte, font, kNoir);
    }
}

QString champCsv(const QString& texte, QChar separateur)
{
    if (!texte.contains(separateur) && !texte.contains(QLatin1Char('"'))
        && !texte.contains(QLatin1Char('\n')) && !texte.contains(QLatin1Char('\r')))
        return texte;
    QString t = texte;
    t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace

CadreHodochrone calculeCadreHodochrone(QSize taille, const DonneesHodochrone& d)
{
    CadreHodochrone c;
    c.zone = QRect(QPoint(kHodoMargeGauche, kHodoMargeHaut),
                   QPoint(taille.width() - 1 - kHodoMargeDroite,
                          taille.height() - 1 - kHodoMargeBas));
    // A round top a little above the latest arrival, with at most 8 labels.
    double minutes = tempsMax(d) / 60;
    for (const TempsMesure& m : d.tempsMesures)
        if (std::isfinite(m.secondes))
            minutes = std::max(minutes, m.secondes / 60);
    if (!(minutes > 0) || !std::isfinite(minutes))
        minutes = 20;
    for (const double pas : {1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 300.0, 600.0}) {
        c.pasMinutes = pas;
        if (std::floor(minutes / pas) + 1 <= 8)
            break;
    }
    c.tMax = (std::floor(minutes / c.pasMinutes) + 1) * c.pasMinutes * 60;
    return c;
}

QPointF versPixel(const CadreHodochrone& c, double degres, double secondes)
{
    return {c.zone.left() + degres / 180 * (c.zone.right() - c.zone.left()),
            c.zone.bottom() - secondes / c.tMax * (c.zone.bottom() - c.zone.top())};
}

std::optional<LectureHodochrone> depuisPixel(const CadreHodochrone& c, int x, int y)
{
    if (!c.zone.contains(x, y) || c.zone.width() < 2 || c.zone.height() < 2)
        return std::nullopt;
    return LectureHodochrone{
        180.0 * (x - c.zone.left()) / (c.zone.right() - c.zone.left()),
        c.tMax * (c.zone.bottom() - y) / (c.zone.bottom() - c.zone.top())};
}

double distanceKm(double degres)
{
    return degres * std::numbers::pi / 180 * kRT;
}

QString texteLectureHodochrone(const LectureHodochrone& l, const QLocale& locale)
{
    const long secondes = std::lround(l.secondes);
    return QStringLiteral("Distance : %1 ° ; %2 km ; Temps : %3 min %4 s")
        .arg(formatDecimales(l.degres, 1, locale))
        .arg(std::lround(distanceKm(l.degres)))
        .arg(secondes / 60)
        .arg(secondes % 60);
}

std::vector<BandeOmbre> bandesOmbre(const DonneesHodochrone& d)
{
    std::vector<BandeOmbre> bandes;
    const bool trace = aUnTrace(d);
    auto vide = [&](int k) {
        return trace ? d.tempsTrace[static_cast<std::size_t>(k)] < 0
                     : d.courbe[static_cast<std::size_t>(k)].temps < 0;
    };
    for (int k = 0; k <= 180;) {
        if (!vide(k)) {
            ++k;
            continue;
        }
        int fin = k;
        while (fin < 180 && vide(fin + 1))
            ++fin;
        if (fin - k + 1 >= kHodoBandeMin)
            bandes.push_back({k, fin});
        k = fin + 1;
    }
    return bandes;
}

QImage traceHodochrone(QSize taille, const DonneesHodochrone& d)
{
    QImage image = makeBitmap(std::max(taille.width(), 1), std::max(taille.height(), 1), kHodoFond);
    const CadreHodochrone c = calculeCadreHodochrone(image.size(), d);
    if (c.zone.width() < 20 || c.zone.height() < 20)
        return image;
    const QFont font = rasterFont(defaultFamily(), 8);
    QPainter p;
    beginPainter(p, image);

    traceBandes(p, c, bandesOmbre(d), font);
    traceAxes(p, c, font);
    traceTitre(p, c, d.titre);
    p.setClipRect(c.zone.adjusted(0, 0, 1, 1));
    if (d.courbeReference)
        traceCourbe(p, c, *d.courbeReference, 1.0, kHodoReference);
    traceCourbe(p, c, d.courbe, 2.0, std::nullopt);
    if (aUnTrace(d)) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kHodoPoint));
        for (int k = 0; k <= 180; ++k) {
            const std::int32_t t = d.tempsTrace[static_cast<std::size_t>(k)];
            if (t >= 0)
                p.drawEllipse(peint(versPixel(c, k, t)), 2.5, 2.5);
        }
    }
    p.setClipping(false);
    traceLegende(p, c, d.courbeReference.has_value(), font);
    traceTempsMesures(p, c, d.tempsMesures);
    if (!aUnTrace(d)) {
        const QString t = QStringLiteral("Tracez les rais pour placer les points");
        const QFont gras = rasterFont(defaultFamily(), 10, true);
        const QSize s = textSize(gras, t);
        drawTextAA(p, c.zone.right() - 12 - s.width(), c.zone.bottom() - 14 - s.height(), t, gras,
                   kNoir);
    }
    return image;
}

QByteArray csvTemps(const DonneesHodochrone& d, const QString& nomModele, int nbRais,
                    const QLocale& locale)
{
    const bool francais = locale.language() == QLocale::French;
    const QChar sep = francais ? QLatin1Char(';') : QLatin1Char(',');
    auto nombre = [francais](double v, int decimales) {
        QString t = QString::number(v, 'f', decimales);
        if (francais)
            t.replace(QLatin1Char('.'), QLatin1Char(','));
        return t;
    };
    const QString fin = QStringLiteral("\r\n");
    QString texte;
    texte += champCsv(QStringLiteral("Modèle : ") + nomModele, sep) + sep
             + champCsv(nbRais > 0 ? QStringLiteral("Nombre de rais : %1").arg(nbRais)
                                   : QStringLiteral("Nombre de rais : aucun tracé"),
                        sep)
             + fin;
    const QStringList entetes = {QStringLiteral("Distance (°)"), QStringLiteral("Distance (km)"),
                                 QStringLiteral("Temps du tracé (s)"),
                                 QStringLiteral("Temps exact (s)"), QStringLiteral("Phase")};
    texte += entetes.join(sep) + fin;
    for (int k = 0; k <= 180; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        const bool trace = aUnTrace(d) && d.tempsTrace[i] >= 0;
        const ArriveeExacte& a = d.courbe[i];
        const bool exacte = a.temps >= 0 && a.phase != TypePhase::Aucune;
        texte += QString::number(k) + sep + nombre(distanceKm(k), 1) + sep
                 + (trace ? QString::number(d.tempsTrace[i]) : QString()) + sep
                 + (exacte ? nombre(a.temps, 2) : QString()) + sep
                 + (exacte ? nomPhase(a.phase) : QString()) + fin;
    }
    QByteArray octets = francais ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    return octets + texte.toUtf8();
}

} // namespace vellaro
