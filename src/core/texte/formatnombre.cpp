#include "core/texte/formatnombre.h"

namespace vellaro {

QString formatDecimales(double valeur, int decimales, const QLocale& locale)
{
    QLocale l = locale;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    QString texte = l.toString(valeur, 'f', decimales);
    const QString separateur = l.decimalPoint();
    if (decimales > 0 && texte.contains(separateur)) {
        while (texte.endsWith(QLatin1Char('0')))
            texte.chop(1);
        if (texte.endsWith(separateur))
            texte.chop(separateur.size());
    }
    if (texte == QLatin1String("-0"))
        texte = QStringLiteral("0");
    return texte;
}

} // namespace vellaro
