/*
 * Formats a price by the archive's pattern. The pattern gives the decimal count and whether
 * thousands are grouped. App::Formatta rounds the absolute value, and the integer part is then
 * grouped and joined to the decimals using the language's separators. For example, -1234.5 with
 * "#,##0.00" goes through "1234.50", then "1" + group sign + "234", then the decimal sign and
 * "50", and the minus sign is added last.
 */
#include "reports/quantities/FormatoPrezzo.h"

#include "app/NumeriLingua.h"
#include "app/modGenerale.h"

#include <QLocale>
#include <cmath>

namespace reports
{

QString FormattaPrezzo(const QVariant& valore, const QString& formato, int lingua)
{
    if (valore.isNull())
        return {};
    const double v = valore.toDouble();
    const qsizetype punto = formato.indexOf(QLatin1Char('.'));
    const int decimali = punto < 0 ? 0 : int(formato.mid(punto + 1).count(QLatin1Char('0')));
    const bool gruppi = formato.left(punto < 0 ? formato.size() : punto).contains(QLatin1Char(','));
    // Rounded on the decimal digits, then laid out with the language's signs.
    const QString fisso = app::Formatta(std::abs(v), decimali);
    const qsizetype p = fisso.indexOf(QLatin1Char('.'));
    QString intera = p < 0 ? fisso : fisso.left(p);
    const QLocale locale = app::LocaleLingua(lingua);
    if (gruppi)
        for (qsizetype i = intera.size() - 3; i > 0; i -= 3)
            intera.insert(i, locale.groupSeparator());
    QString r = intera;
    if (p >= 0)
        r += locale.decimalPoint() + fisso.mid(p + 1);
    // True when every character is a zero or the point, as in "0.00". -0.001 at two decimals
    // therefore prints without a minus sign.
    const bool zero = fisso.count(QLatin1Char('0')) + (p >= 0 ? 1 : 0) == fisso.size();
    return v < 0 && !zero ? locale.negativeSign() + r : r;
}

} // namespace reports
