#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

namespace vellaro {

// A decimal spin box: two decimals with the locale's separator. A value written
// into it clamps to its range and shows rounded; Valeur() reads back the number
// shown, or the minimum when the text holds no number.
class BoiteDecimale : public QDoubleSpinBox {
    Q_OBJECT
public:
    BoiteDecimale(QWidget* parent, double minimum, double maximum, double pas, double valeur);

    double Valeur() const;
    void setValeur(double valeur);
};

// The integer counterpart's reading: the number shown, or `siIllisible`.
int valeurEntiere(const QSpinBox* boite, int siIllisible);

// Background of an edit box: white when the pupil may type in it, silver when not.
void colorieSaisie(QWidget* boite, bool active);

} // namespace vellaro
