/*
 * Reads spin boxes from the text they display rather than from their stored value, so a half-typed
 * entry still has a defined result, and shades edit boxes by whether they accept input.
 */
#include "moho/boitedecimale.h"

#include <QLineEdit>

namespace vellaro {

BoiteDecimale::BoiteDecimale(QWidget* parent, double minimum, double maximum, double pas,
                             double valeur)
    : QDoubleSpinBox(parent)
{
    setDecimals(2);
    setRange(minimum, maximum);
    setSingleStep(pas);
    setValue(valeur);
}

double BoiteDecimale::Valeur() const
{
    bool ok = false;
    // cleanText() drops prefix, suffix and outer spaces, and the box's own locale decides the
    // decimal separator.
    const double v = locale().toDouble(cleanText(), &ok);
    if (!ok)
        return minimum();
    return qBound(minimum(), v, maximum());
}

void BoiteDecimale::setValeur(double valeur)
{
    setValue(valeur);
    // setValue leaves a half-typed text alone when the value is unchanged.
    lineEdit()->setText(textFromValue(value()));
}

int valeurEntiere(const QSpinBox* boite, int siIllisible)
{
    bool ok = false;
    const int v = boite->locale().toInt(boite->cleanText(), &ok);
    return ok ? v : siIllisible;
}

void colorieSaisie(QWidget* boite, bool active)
{
    const QColor fond = active ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0);
    QPalette pal = boite->palette();
    // The Disabled group must be set too, because an inactive box is disabled just below and would
    // otherwise show that group's old colour.
    for (auto groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(groupe, QPalette::Base, fond);
    boite->setPalette(pal);
    boite->setEnabled(active);
}

} // namespace vellaro
