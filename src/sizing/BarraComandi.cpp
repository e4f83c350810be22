/*
 * Fills the button bar from a table of caption and tooltip message numbers plus an image name,
 * with texts loaded in the current language. After the refresh it sets the bar's title and gives
 * it a fixed width.
 */
#include "sizing/BarraComandi.h"

#include "app/TabellaStringhe.h"
#include "project/LarghezzaBarra.h"
#include "ui/buttonbar/sdBar.h"

namespace sizing
{

void PreparaBarraComandi(buttonbar::sdBar& barra, std::span<const PulsanteBarra> pulsanti)
{
    barra.SetNumBottoni(qint16(pulsanti.size() - 1));
    for (qint16 i = 0; i < qint16(pulsanti.size()); ++i) {
        const PulsanteBarra& p = pulsanti[size_t(i)];
        barra.xAddBottoneEX(i, app::CaricaTesto(p.didascalia), app::CaricaTesto(p.tooltip),
                            QString::fromLatin1(p.immagine), QString::fromLatin1(p.immagine));
    }
    barra.Refresh();
    barra.SetCaptionTitle(app::CaricaTesto(33));
    // A dialog's captions are short commands: each stays on one line.
    const int larghezza = project::LarghezzaBarra(barra, true);
    // Minimum and maximum width are both set to the measured width, which fixes the bar's width;
    // only the height follows the bar's own size hint.
    barra.setMinimumSize(larghezza, barra.sizeHint().height());
    barra.setMaximumWidth(larghezza);
}

} // namespace sizing
