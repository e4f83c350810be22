/*
 * Turns numbers into display text with the decimal sign of a language offset. LocaleLingua maps
 * offset / 1000 to a QLocale, and SegnoDecimale caches each of those locales' decimal point. The
 * number functions first write with a point through TestoNumerico or Formatta, then InLingua swaps
 * in that sign. ValoreInLingua and FormatoInLingua apply the same rules to stored QVariant values.
 */
#include "app/NumeriLingua.h"

#include "app/Impostazioni.h"
#include "app/modGenerale.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>

namespace app
{

QLocale LocaleLingua(int lingua)
{
    // Ordered by offset / 1000: 0 Italian, 1000 English, and so on up to 9000 Czech.
    static const QLocale::Language lingue[] = {
        QLocale::Italian,  QLocale::English, QLocale::French,  QLocale::German,
        QLocale::Spanish,  QLocale::Dutch,   QLocale::Swedish, QLocale::NorwegianBokmal,
        QLocale::Romanian, QLocale::Czech};
    return QLocale(LinguaValida(lingua) ? lingue[lingua / 1000] : QLocale::Italian);
}

QString SegnoDecimale(int lingua)
{
    // Built once, on the first call. The ten signs are read from the locales only then.
    static const std::array<QString, 10> segni = [] {
        std::array<QString, 10> s;
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = LocaleLingua(int(i) * 1000).decimalPoint();
        return s;
    }();
    return segni[LinguaValida(lingua) ? size_t(lingua / 1000) : 0];
}

QString InLingua(QString testoConPunto)
{
    // Every point is replaced, so a range such as "2.2 - 2.8" becomes "2,2 - 2,8" in a comma
    // language.
    return testoConPunto.replace(QLatin1Char('.'), SegnoDecimale(IMPOSTAZIONI.LINGUA));
}

QString NumeroInLingua(double valore)
{
    if (!std::isfinite(valore) || valore == 0)
        return InLingua(TestoNumerico(valore));
    // The decimals keep ten significant digits. For 123.456 the exponent is 2, giving 7 decimals;
    // for 0.001234 it is -3, giving 12. Exponents from 10 to 14 clamp to 0 decimals.
    const int esponente = int(std::floor(std::log10(std::abs(valore))));
    // Very small or large values keep the exponent form of TestoNumerico.
    if (esponente < -4 || esponente >= 15)
        return InLingua(TestoNumerico(valore));
    return NumeroInLingua(valore, std::clamp(9 - esponente, 0, 15));
}

QString NumeroInLingua(double valore, int decimali)
{
    if (!std::isfinite(valore))
        return InLingua(TestoNumerico(valore));
    // Formatta rounds on the decimal digits; TestoNumerico drops the zeros.
    return InLingua(TestoNumerico(ValoreNumerico(Formatta(valore, decimali))));
}

QString FormattaInLingua(double valore, int decimali)
{
    return InLingua(Formatta(valore, decimali));
}

QString ValoreInLingua(const QVariant& valore, int decimali)
{
    // Null and invalid variants show as empty text.
    if (valore.isNull() || !valore.isValid())
        return QString();
    switch (valore.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const double v = valore.toDouble();
        // Integer types are shown as numbers too, after conversion to double.
        return decimali >= 0 ? FormattaInLingua(v, decimali) : NumeroInLingua(v);
    }
    default:
        return valore.toString();
    }
}

std::function<QString(const QVariant&)> FormatoInLingua(int decimali)
{
    return [decimali](const QVariant& v) { return ValoreInLingua(v, decimali); };
}

} // namespace app
