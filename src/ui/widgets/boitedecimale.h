#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <optional>

namespace vellaro {

// A decimal spin box: two decimals with the locale's separator. A value written
// into it clamps to its range and shows rounded; Valeur() reads back the number
// shown, or the minimum when the text holds no number. The pupil may type a
// point or a comma, whatever the locale; no keystroke is refused, and on
// leaving the box it shows the value it took.
class BoiteDecimale : public QDoubleSpinBox {
    Q_OBJECT
public:
    BoiteDecimale(QWidget* parent, double minimum, double maximum, double pas, double valeur);

    double Valeur() const;
    void setValeur(double valeur);

    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& input) const override;
    double valueFromText(const QString& text) const override;
};

// A decimal number as a pupil types it: optional sign, digits, and '.' or ','
// as the decimal separator; surrounding spaces are ignored. Nothing else reads.
std::optional<double> lisDecimal(const QString& texte);

// The integer counterpart's reading: the number shown, or `siIllisible`.
int valeurEntiere(const QSpinBox* boite, int siIllisible);

// Background of an edit box: white when the pupil may type in it, silver when
// not; the text of a silver box stays dark, since it may carry a result.
void colorieSaisie(QWidget* boite, bool active);

} // namespace vellaro
