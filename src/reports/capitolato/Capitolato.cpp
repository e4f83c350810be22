/*
 * Writes the tender chapter on a new section with its own page header: a centred bold heading,
 * then one of two fixed texts chosen by the project's TipoEsecuzione. Each text is a title and ten
 * paragraphs loaded from the string table by number.
 */
#include "reports/capitolato/Capitolato.h"

#include "app/TabellaStringhe.h"
#include "reports/ContestoRelazione.h"
#include "reports/ScrittoriRelazione.h"
#include "reports/rtf/cRTF.h"

namespace reports
{
namespace
{

struct Versione {
    int titolo;
    int paragrafi[10]; // the last one has no paragraph mark of its own
};

// Both versions open with the same paragraph, text 562; the other nine differ.
constexpr Versione standard{561, {562, 563, 564, 565, 566, 567, 568, 569, 570, 571}};
constexpr Versione speciale{572, {562, 573, 574, 575, 576, 577, 578, 579, 580, 581}};

void ScriviVersione(cRTF& rtf, const Versione& v)
{
    ScriviTesto(rtf, app::CaricaTesto(v.titolo), 13, true, 1, Allinea::Centro);
    rtf.EndBold();
    rtf.NewLine(true);
    for (int i = 0; i < 10; ++i) {
        ScriviTesto(rtf, app::CaricaTesto(v.paragrafi[i]), 12, false);
        // Paragraphs are parted by a blank line, and the last one gets none, so the section closes
        // right after its text.
        if (i < 9) {
            rtf.NewLine(true);
            rtf.NewLine(true);
        }
    }
}

} // namespace

void ScriviCapitolato(ContestoRelazione& c)
{
    cRTF& rtf = c.rtf;
    c.NuovaSezione();
    ScriviIntestazione(rtf, c.progetto, app::CaricaTesto(402));
    rtf.Section(0);
    rtf.SetSpace(1, 100);
    ScriviTesto(rtf, app::CaricaTesto(560), 13, true, 1, Allinea::Centro);
    rtf.EndBold();
    rtf.NewLine(true);
    rtf.SetSpace(1, 260);
    const QVariant tipo = c.Generale("TipoEsecuzione");
    // A null or any other execution type writes only the chapter heading.
    if (!tipo.isNull() && tipo.toInt() == 0)
        ScriviVersione(rtf, standard);
    else if (!tipo.isNull() && tipo.toInt() == 1)
        ScriviVersione(rtf, speciale);
    rtf.Section(1);
}

} // namespace reports
