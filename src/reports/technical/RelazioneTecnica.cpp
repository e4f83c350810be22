/*
 * Holds the shared line helpers and the top-level writer of the technical report. Each line is a
 * set of tab stops, then text fragments separated by tabs, then NewLine. The general-data section
 * is always written. The zone section is written only when zones exist, and the loss section only
 * when segments exist. Each section is opened with NuovaSezione and a heading, and the DatiTecnici
 * loaded once here is passed to the writers that need it.
 */
#include "reports/technical/RelazioneTecnica.h"

#include "app/TabellaStringhe.h"
#include "reports/ContestoRelazione.h"
#include "reports/ScrittoriRelazione.h"
#include "reports/rtf/cRTF.h"
#include "reports/technical/DatiTecnici.h"
#include "reports/technical/SezioniTecniche.h"

namespace reports
{

void Tabulazioni(cRTF& rtf, std::initializer_list<int> posizioni)
{
    // A negative position gives a style-2 stop at its absolute value, and any other a style-0
    // stop. Example: -9072 becomes a style-2 stop at 9072.
    for (const int p : posizioni)
        rtf.InsertTab(p < 0 ? 2 : 0, qint16(p < 0 ? -p : p));
}

QString PrimaDelTab(const QString& testo)
{
    // Ensures exactly one added space before the tab: "Area" becomes "Area ", while "Area " is
    // left unchanged.
    return testo.endsWith(QLatin1Char(' ')) ? testo : testo + QLatin1Char(' ');
}

void ScriviFrammenti(cRTF& rtf, std::initializer_list<Frammento> frammenti, bool tabIniziale)
{
    if (tabIniziale)
        rtf.SendTab();
    // ultimo is end() - 1, so the list needs at least one fragment.
    const Frammento* ultimo = frammenti.end() - 1;
    for (const Frammento* f = frammenti.begin(); f != frammenti.end(); ++f) {
        // Every fragment is written at size 10, and all but the last get a trailing space. Bold is
        // closed after each bold fragment so it does not carry over, and tabs go only between
        // fragments.
        ScriviTesto(rtf, f == ultimo ? f->testo : PrimaDelTab(f->testo), 10, f->grassetto);
        if (f->grassetto)
            rtf.EndBold();
        if (f != ultimo)
            rtf.SendTab();
    }
}

void ScriviRelazioneTecnica(ContestoRelazione& c)
{
    // Loaded once and shared by the general-data and zone sections.
    const DatiTecnici dati(c.dbLavoro);
    c.NuovaSezione();
    ScriviIntestazione(c.rtf, c.progetto, app::CaricaTesto(403));
    ScriviDatiGenerali(c, dati);
    // Sections with nothing to show are left out.
    if (dati.zone.Conteggio() > 0) {
        c.NuovaSezione();
        ScriviIntestazione(c.rtf, c.progetto, app::CaricaTesto(404));
        ScriviDettaglioZone(c, dati);
    }
    // Decided by the whole segment table, not by the pipe page's filter.
    if (!EsistonoTratti(c.dbLavoro))
        return;
    c.NuovaSezione();
    ScriviIntestazione(c.rtf, c.progetto, app::CaricaTesto(405));
    ScriviDettaglioPerdite(c);
}

void ScriviDatiGenerali(ContestoRelazione& c, const DatiTecnici& d)
{
    cRTF& rtf = c.rtf;
    const auto g = [&](const char* campo) { return TestoValore(c.Generale(campo)); };
    // t2 is 500 twips to the right of t1 and holds the unit after the value.
    constexpr int t1 = PrimaTabulazione, t2 = PrimaTabulazione + 500;
    rtf.Section(0);
    rtf.SetSpace(1, 200);
    ScriviTitolo(rtf, app::CaricaTesto(456), 10);

    Tabulazioni(rtf, {t1});
    ScriviFrammenti(rtf, {{app::CaricaTesto(457)}, {g("Progettista1"), true}});
    rtf.NewLine(true);
    rtf.SetSpace(0, 100);
    Tabulazioni(rtf, {t1});
    ScriviFrammenti(rtf, {{app::CaricaTesto(445)}, {g("Edificio1"), true}});
    rtf.NewLine(true);

    rtf.SetSpace(0, 100);
    rtf.SetSpace(1, 60);
    Tabulazioni(rtf, {t1});
    // The address is written piece by piece rather than with ScriviFrammenti, because its second
    // line must start under the first value instead of after a label.
    ScriviTesto(rtf, PrimaDelTab(app::CaricaTesto(458)), 10, false);
    rtf.SendTab();
    ScriviTesto(rtf, g("Indirizzo1"), 10, true);
    rtf.NewLine(true);
    // The indent equals the stop t1 where Indirizzo1 begins, so Indirizzo2 lines up beneath it.
    rtf.SetIndentation(0, t1);
    ScriviTesto(rtf, g("Indirizzo2"), 10, true);
    rtf.EndBold();
    rtf.NewLine(true);

    rtf.SetSpace(0, 100);
    Tabulazioni(rtf, {t1});
    ScriviFrammenti(rtf, {{app::CaricaTesto(459)}, {g("Note")}});
    rtf.NewLine(true);
    rtf.SetSpace(0, 140);
    Tabulazioni(rtf, {t1, t2});
    ScriviFrammenti(rtf, {{app::CaricaTesto(460)}, {g("TMandata")}, {QStringLiteral("°C")}});
    rtf.NewLine(true);
    rtf.SetSpace(0, 100);
    rtf.SetSpace(1, 60);
    Tabulazioni(rtf, {t1, t2});
    ScriviFrammenti(rtf, {{app::CaricaTesto(461)}, {g("DT")}, {QStringLiteral("°C")}});
    rtf.NewLine(true);

    const QVariant esecuzione = c.Generale("TipoEsecuzione");
    QString testoEsecuzione;
    // Only 0 and 1 have texts (545 and 546). A Null or any other value prints the label with an
    // empty value.
    if (!esecuzione.isNull() && (esecuzione.toInt() == 0 || esecuzione.toInt() == 1))
        testoEsecuzione = app::CaricaTesto(esecuzione.toInt() == 0 ? 545 : 546);
    rtf.SetSpace(0, 100);
    Tabulazioni(rtf, {t1});
    ScriviFrammenti(rtf, {{app::CaricaTesto(582)}, {testoEsecuzione}});
    rtf.NewLine(true);

    ScriviTabelleDatiGenerali(c, d);
    rtf.Section(1);
}

} // namespace reports
