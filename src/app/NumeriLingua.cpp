#include "app/NumeriLingua.h"

#include "app/Impostazioni.h"
#include "app/modGenerale.h"

#include <QLocale>
#include <array>

namespace app
{

QString SegnoDecimale(int lingua)
{
    static const std::array<QString, 10> segni = [] {
        const QLocale::Language lingue[] = {
            QLocale::Italian,  QLocale::English, QLocale::French,  QLocale::German,
            QLocale::Spanish,  QLocale::Dutch,   QLocale::Swedish, QLocale::NorwegianBokmal,
            QLocale::Romanian, QLocale::Czech};
        std::array<QString, 10> s;
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = QLocale(lingue[i]).decimalPoint();
        return s;
    }();
    return segni[LinguaValida(lingua) ? size_t(lingua / 1000) : 0];
}

QString NumeroInLingua(double valore)
{
    return TestoNumerico(valore).replace(QLatin1Char('.'), SegnoDecimale(IMPOSTAZIONI.LINGUA));
}

} // namespace app
