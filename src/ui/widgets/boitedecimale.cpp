/*
 * Reads and shows decimal numbers in spin boxes. One strict parser, lisDecimal, serves validation,
 * repair, Qt's own conversion and Valeur, so they agree on which texts are numbers. Unreadable
 * text falls back to the minimum.
 */
#include "ui/widgets/boitedecimale.h"

#include <QLineEdit>
#include <QRegularExpression>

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

std::optional<double> lisDecimal(const QString& texte)
{
    // Digits are needed on at least one side of the separator: "12", "12," and ",5" match, while a
    // lone ",", "1e3" and "1 000" do not.
    static const QRegularExpression forme(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    QString t = texte.trimmed();
    if (!forme.match(t).hasMatch())
        return std::nullopt;
    // The C locale reads only the point as decimal separator, so "2,5" becomes "2.5" first.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

double BoiteDecimale::Valeur() const
{
    const auto v = lisDecimal(cleanText());
    if (!v)
        return minimum();
    return qBound(minimum(), *v, maximum());
}

void BoiteDecimale::setValeur(double valeur)
{
    setValue(valeur);
    // setValue leaves a half-typed text alone when the value is unchanged.
    lineEdit()->setText(textFromValue(value()));
}

QValidator::State BoiteDecimale::validate(QString& text, int&) const
{
    // Never Invalid: a refused keystroke would vanish without a word. What
    // cannot be read is settled by fixup when the pupil leaves the box.
    const auto v = lisDecimal(text);
    if (v && *v >= minimum() && *v <= maximum())
        return QValidator::Acceptable;
    return QValidator::Intermediate;
}

void BoiteDecimale::fixup(QString& input) const
{
    const auto v = lisDecimal(input);
    // With a range of 0 to 10, "12" becomes the text of 10 and "abc" that of 0.
    input = textFromValue(v ? qBound(minimum(), *v, maximum()) : minimum());
}

double BoiteDecimale::valueFromText(const QString& text) const
{
    // Doesn't clamp, unlike Valeur.
    return lisDecimal(text).value_or(minimum());
}

int valeurEntiere(const QSpinBox* boite, int siIllisible)
{
    bool ok = false;
    // The box's range is not applied to the result.
    const int v = boite->locale().toInt(boite->cleanText(), &ok);
    return ok ? v : siIllisible;
}

void colorieSaisie(QWidget* boite, bool active)
{
    const QColor fond = active ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0);
    QPalette pal = boite->palette();
    // Qt picks colours by the widget's state, so each group needs the background.
    for (auto groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(groupe, QPalette::Base, fond);
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(0x20, 0x20, 0x20));
    boite->setPalette(pal);
    boite->setEnabled(active);
}

} // namespace vellaro
