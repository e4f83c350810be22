/*
 * Computes the width a button bar needs as the largest of its size hint, its title's widest word
 * plus four margins, and each caption's widest word plus two margins (or the whole caption with
 * blanks collapsed, when `righeIntere`).
 */
#include "project/LarghezzaBarra.h"

#include "ui/buttonbar/BarraPulsanti.h"
#include "ui/buttonbar/DidascaliaPulsante.h"

#include <QFontMetrics>
#include <QRegularExpression>

namespace project
{

namespace
{

// Room either side of the longest word, and for the title button's frame.
constexpr int margine = 6;

int ParolaPiuLarga(const QFontMetrics& misure, const QString& testo)
{
    // Runs of whitespace split the words and empty parts are skipped; an empty text gives 0.
    static const QRegularExpression spazi(QStringLiteral("\\s+"));
    int larghezza = 0;
    for (const QString& parola : testo.split(spazi, Qt::SkipEmptyParts))
        larghezza = qMax(larghezza, misure.horizontalAdvance(parola));
    return larghezza;
}

} // namespace

int LarghezzaBarra(const buttonbar::BarraPulsanti& barra, bool righeIntere)
{
    int larghezza = barra.sizeHint().width();
    const int titolo = ParolaPiuLarga(barra.fontMetrics(), barra.CaptionTitle());
    larghezza = qMax(larghezza, titolo + 4 * margine);
    // Indices run from 0 through UltimoIndice inclusive, and null captions are skipped. For
    // example, a size hint of 80 and a widest title word of 60 give at least 60 + 24 = 84.
    for (int i = 0; i <= barra.UltimoIndice(); ++i)
        if (const buttonbar::DidascaliaPulsante* d = barra.Didascalia(i))
            larghezza = qMax(
                larghezza, (righeIntere ? d->fontMetrics().horizontalAdvance(d->text().simplified())
                                        : ParolaPiuLarga(d->fontMetrics(), d->text())) +
                               2 * margine);
    return larghezza;
}

} // namespace project
