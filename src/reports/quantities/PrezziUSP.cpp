/*
 * Builds the door-unit price section. CalcolaPrezziUSP counts the units by model, name and pipe
 * type, prices each group from the archive's list for the language, and applies the discount
 * factor. It stages the item rows plus a net-total row. StampaTabellaPrezziUSP then prints those
 * rows as a five-column table, and StampaTotaleUSP prints the total.
 */
#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "db/Database.h"
#include "reports/ContestoRelazione.h"
#include "reports/EtichetteModelli.h"
#include "reports/ScrittoriRelazione.h"
#include "reports/quantities/SezioniComputo.h"
#include "reports/rtf/TabellaRtf.h"
#include "reports/rtf/cRTF.h"

#include <QHash>

namespace reports
{

bool CalcolaPrezziUSP(ContestoComputo& k)
{
    const RigheRelazione gruppi(
        k.c.dbLavoro,
        QStringLiteral("SELECT Count(IDAerotermo) AS Quantita, IDAerotermo, NomeAerotermo, "
                       "TipoTubi FROM DatiUSP GROUP BY IDAerotermo, NomeAerotermo, TipoTubi "
                       "ORDER BY IDAerotermo, NomeAerotermo, TipoTubi"));
    // No units: the staging table is emptied and false is returned, so ScriviComputo skips the
    // section.
    if (gruppi.Conteggio() < 1) {
        PreparaComputo(k.dbScrittura, {});
        return false;
    }
    db::Database archivio(app::IMPOSTAZIONI.ARCHIVIOTH, db::Apertura::SolaLettura);
    k.LeggiValuta(archivio);
    const RigheRelazione prezzi(archivio,
                                QStringLiteral("SELECT * FROM USP_Prezzi WHERE Lingua = ? "
                                               "ORDER BY rowid"),
                                {app::IMPOSTAZIONI.LINGUA});
    QHash<qlonglong, int> rigaPrezzo;
    // Walked backwards so that, for a repeated ID_Modello, the lowest-rowid row is inserted last
    // and wins.
    for (int i = prezzi.Conteggio() - 1; i >= 0; --i)
        rigaPrezzo.insert(prezzi.Valore(i, "ID_Modello").toLongLong(), i);

    std::vector<RigaComputo> righe;
    double somma = 0;
    for (int g = 0; g < gruppi.Conteggio(); ++g) {
        const int quantita = gruppi.Valore(g, "Quantita").toInt();
        const QVariant tubi = gruppi.Valore(g, "TipoTubi");
        const auto r = rigaPrezzo.constFind(gruppi.Valore(g, "IDAerotermo").toLongLong());
        QVariant listino;
        // A group is priced only when its model has a price row and its pipe type is 1
        // (PrezzoTubiAll) or 2 (PrezzoTubiRame).
        if (r != rigaPrezzo.constEnd() && !tubi.isNull() &&
            (tubi.toInt() == 1 || tubi.toInt() == 2))
            listino = prezzi.Valore(*r, tubi.toInt() == 1 ? "PrezzoTubiAll" : "PrezzoTubiRame");
        // The name goes through TipoVoce so an unnamed group never gets the Null Tipo of a total
        // row.
        RigaComputo riga{TipoVoce(gruppi.Valore(g, "NomeAerotermo")), quantita, {}, {}, {}, {}, {}};
        if (!listino.isNull()) {
            // For example, a list price of 200 with fattore 0.855 gives 171 each; 3 units add 513
            // to the total.
            const double unitario = listino.toDouble() * k.fattore;
            somma += unitario * quantita;
            riga[3] = TestoComputo(unitario);
            riga[4] = TestoComputo(unitario * quantita);
            // Only priced rows store the pipe type in Dato4; unpriced rows print their name alone.
            riga[6] = QString::number(tubi.toInt());
        }
        righe.push_back(riga);
    }
    righe.push_back(RigaTotaleNetto(k.EtichettaTotale(), somma));
    PreparaComputo(k.dbScrittura, righe);
    return true;
}

void StampaTabellaPrezziUSP(ContestoComputo& k)
{
    const RigheRelazione r = RigheComputo(k);
    if (r.Conteggio() < 1)
        return;
    cRTF& rtf = k.c.rtf;
    rtf.Section(0);
    rtf.SetSpace(0, 140);
    rtf.SetSpace(1, 60);
    ScriviTitolo(rtf, app::CaricaTesto(746), 11);
    rtf.SetSpace(0, 30);
    rtf.SetSpace(1, 60);
    // A group without a price: its name alone, no coil, no price.
    const auto tubi = [&](int i) {
        const QVariant t = r.Valore(i, "Dato4");
        // -1 means no Dato4, the mark of an unpriced group.
        return t.isNull() || t.toString().isEmpty() ? -1 : t.toInt();
    };
    const auto prezzo = [&](const char* campo) {
        // Captures r and k by reference, which works because the table is written before this
        // function returns.
        return [&r, &k, campo](int i) { return k.Prezzo(NumeroComputo(r.Valore(i, campo))); };
    };
    TabellaRtf t{
        {{25, app::CaricaTesto(588),
          [&](int i) {
              const QString nome = r.Valore(i, "Tipo").toString();
              return tubi(i) < 0 ? nome : FormattaNomeUSP(nome, qint16(tubi(i)));
          }},
         {20, app::CaricaTesto(589),
          [&](int i) {
              return tubi(i) < 0 ? QString() : app::CaricaTesto(tubi(i) == 1 ? 754 : 755);
          }},
         {15, app::CaricaTesto(591) + k.simbolo + QLatin1Char(']'), prezzo("Dato1")},
         {10, app::CaricaTesto(753), [&](int i) { return TestoFormato(r.Valore(i, "Numero"), 0); }},
         {15, app::CaricaTesto(593) + k.simbolo + QLatin1Char(']'), prezzo("Dato2")}},
        r.Conteggio()};
    rtf.Section(0);
    ScriviTabella(rtf, t);
    rtf.Section(1);
    rtf.Section(1);
}

} // namespace reports
