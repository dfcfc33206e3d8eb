/*
 * Writes numbers for display, trimmed and in the locale's form, and for CSV files, with fixed
 * decimals and the separators and encoding mark chosen from the locale's language.
 */
#include "core/texte/formatnombre.h"

namespace vellaro {

QString formatDecimales(double valeur, int decimales, const QLocale& locale)
{
    QLocale l = locale;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    QString texte = l.toString(valeur, 'f', decimales);
    const QString separateur = l.decimalPoint();
    // Zeros are cut only after a separator, so 100 stays whole while 10.50 becomes 10.5.
    if (decimales > 0 && texte.contains(separateur)) {
        while (texte.endsWith(QLatin1Char('0')))
            texte.chop(1);
        if (texte.endsWith(separateur))
            texte.chop(separateur.size());
    }
    // A small negative such as -0.00001 at four decimals is trimmed to "-0".
    if (texte == QLatin1String("-0"))
        texte = QStringLiteral("0");
    return texte;
}

FormatCsv::FormatCsv(const QLocale& locale)
    : francais(locale.language() == QLocale::French),
      separateur(francais ? QLatin1Char(';') : QLatin1Char(','))
{
}

QString FormatCsv::nombre(double valeur, int decimales) const
{
    QString t = QString::number(valeur, 'f', decimales);
    if (francais)
        t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

QByteArray FormatCsv::octets(const QString& texte) const
{
    return (francais ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + texte.toUtf8();
}

} // namespace vellaro
