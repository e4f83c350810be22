/*
 * Estimates how wide words print and widens table columns to fit them. A word's width is the sum
 * of fixed per-character advances, scaled to twips with a safety margin. ParolaPiuLarga splits a
 * text where a line may break and keeps the widest piece. LarghezzeAdattate then moves whole
 * percent points from the columns with most to spare to those short of their minimum.
 */
#include "reports/rtf/LarghezzeColonne.h"

#include "reports/rtf/cRTF.h"

#include <algorithm>
#include <cmath>

namespace reports
{
namespace
{

// Arial Bold advance widths (1/1000 em) of the characters 32 to 126.
constexpr short larghezzeAscii[95] = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278, // ' '../
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611, // 0..?
    975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778, // @..O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556, // P.._
    333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611, // `..o
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584};     // p..~

// The stand-in fonts (DejaVu Sans Bold) run up to a fifth wider than Arial.
constexpr double margineCarattere = 1.22;

int Millesimi(QChar c)
{
    QChar base = c;
    // Above ASCII, a letter takes the width of the first character of its decomposition, so é
    // counts as e.
    if (c.unicode() > 126) {
        const QString d = c.decomposition();
        if (!d.isEmpty())
            base = d.at(0);
    }
    const char16_t u = base.unicode();
    if (u >= 32 && u <= 126)
        return larghezzeAscii[u - 32];
    switch (u) {
    case u'²':
    case u'³':
        return 333;
    case u'°':
        return 400;
    case u'ß':
        return 611;
    case u'Æ':
        return 1000;
    default:
        return 722; // a wide letter: better too wide than broken
    }
}

} // namespace

int LarghezzaParola(const QString& parola, int punti)
{
    int millesimi = 0;
    for (const QChar c : parola)
        millesimi += Millesimi(c);
    // 1/1000 em at `punti` points, 20 twips a point.
    return int(std::ceil(millesimi * punti * 20 / 1000.0 * margineCarattere));
}

int ParolaPiuLarga(const QString& testo, int punti)
{
    int massima = 0;
    QString parola;
    const auto chiudi = [&] {
        massima = std::max(massima, LarghezzaParola(parola, punti));
        parola.clear();
    };
    for (const QChar c : testo) {
        if (c.isSpace()) {
            chiudi();
            continue;
        }
        parola += c;
        // The hyphen stays with the word it ends: "anti-gelo" gives "anti-" and "gelo".
        if (c == QLatin1Char('-'))
            chiudi();
    }
    chiudi();
    return massima;
}

bool LarghezzeAdattate(QVector<qint16>& larghezze, const QVector<int>& minime)
{
    const double twipsPerCento = cRTF::PaperWidth() / 100.0;
    QVector<int> bisogno(larghezze.size());
    for (qsizetype i = 0; i < larghezze.size(); ++i)
        bisogno[i] = i < minime.size() ? int(std::ceil(minime[i] / twipsPerCento)) : 0;
    for (qsizetype i = 0; i < larghezze.size(); ++i) {
        while (larghezze[i] < bisogno[i]) {
            // The column with the most to spare gives one per cent.
            qsizetype donatore = -1;
            // A donor must be above its own need, so no column, served already or not, is pushed
            // under it. Ties go to the lowest index.
            for (qsizetype j = 0; j < larghezze.size(); ++j)
                if (larghezze[j] > bisogno[j] &&
                    (donatore < 0 ||
                     larghezze[j] - bisogno[j] > larghezze[donatore] - bisogno[donatore]))
                    donatore = j;
            // On failure, the moves already made stay in larghezze.
            if (donatore < 0)
                return false;
            --larghezze[donatore];
            ++larghezze[i];
        }
    }
    return true;
}

} // namespace reports
