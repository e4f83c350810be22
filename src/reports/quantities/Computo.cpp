/*
 * Writes the bill of quantities into the RTF report. The strip, door-unit and pipe sections each
 * appear only when their Calcola step finds something. Each Calcola step stages its rows in the
 * StampaComputo table through a second connection on the work database. Its Stampa steps then read
 * those rows back in insertion order, item rows first and then the total row picked by its key.
 * ContestoComputo carries that connection, the discount factor and the currency symbol and format.
 */
#include "reports/quantities/Computo.h"

#include "app/TabellaStringhe.h"
#include "db/Database.h"
#include "reports/ContestoRelazione.h"
#include "reports/ScrittoriRelazione.h"
#include "reports/quantities/FormatoPrezzo.h"
#include "reports/quantities/SezioniComputo.h"
#include "reports/rtf/TabellaRtf.h"
#include "reports/rtf/cRTF.h"

#include "app/Impostazioni.h"
#include "db/Recordset.h"

namespace reports
{

ContestoComputo::ContestoComputo(ContestoRelazione& relazione, db::Database& scrittura)
    : c(relazione), dbScrittura(scrittura), dati(relazione.dbLavoro)
{
    // Compounds the discounts into fattore. For example, 10, 5 and 0 per cent multiply it by 0.9 ×
    // 0.95 × 1 = 0.855.
    for (const double s : relazione.sconti)
        fattore *= 1 - s / 100;
}

QString ContestoComputo::Prezzo(const QVariant& valore) const
{
    return FormattaPrezzo(valore, formato, app::IMPOSTAZIONI.LINGUA);
}

void ContestoComputo::LeggiValuta(db::Database& archivio)
{
    const RigheRelazione valute(archivio,
                                QStringLiteral("SELECT * FROM ValutePrezzi WHERE Lingua = ?"),
                                {app::IMPOSTAZIONI.LINGUA});
    // With no currency row for the language, simbolo and formato keep the values they already
    // hold.
    if (valute.Conteggio() < 1)
        return;
    simbolo = valute.Valore(0, "SimboloValuta").toString();
    formato = valute.Valore(0, "Formattazione").toString();
}

QString ContestoComputo::EtichettaTotale() const
{
    // With discounts from 0 to 100, fattore stays 1 only when all three are 0. In that case label
    // 624 is used, otherwise 626.
    return app::CaricaTesto(fattore == 1 ? 624 : 626);
}

RigheRelazione RigheComputo(ContestoComputo& k)
{
    // Item rows only; a Null Tipo marks a total row.
    return RigheRelazione(
        k.dbScrittura,
        QStringLiteral("SELECT * FROM StampaComputo WHERE Tipo IS NOT NULL ORDER BY rowid"));
}

RigheRelazione RigaTotale(ContestoComputo& k, const char* chiave)
{
    // The first total row carrying that key in Dato3.
    return RigheRelazione(k.dbScrittura,
                          QStringLiteral("SELECT * FROM StampaComputo WHERE Tipo IS NULL AND "
                                         "Dato3 = ? ORDER BY rowid LIMIT 1"),
                          {QString::fromLatin1(chiave)});
}

namespace
{

// The total row of the key: label in a column `larghezza` per cent wide,
// amount right-aligned in the next 15 per cent.
void StampaTotale(ContestoComputo& k, const char* chiave, qint16 larghezza, qint16 spazioPrima)
{
    const RigheRelazione r = RigaTotale(k, chiave);
    // No staged total with this key means nothing is printed.
    if (r.Conteggio() < 1)
        return;
    cRTF& rtf = k.c.rtf;
    // One row without header or borders, built from the total row's Dato1 label and Dato2 amount.
    TabellaRtf t{{{larghezza, QString(), [&](int) { return r.Valore(0, "Dato1").toString(); },
                   Allinea::Sinistra, true},
                  {15, QString(),
                   [&](int) {
                       return k.Prezzo(NumeroComputo(r.Valore(0, "Dato2"))) + QStringLiteral(" [") +
                              k.simbolo + QLatin1Char(']');
                   },
                   Allinea::Destra, true}},
                 1};
    t.intestazione = false;
    t.bordi = false;
    t.spazioPrima = spazioPrima;
    t.spazioDopo = -1;
    rtf.Section(0);
    rtf.SetSpace(1, 60);
    rtf.Section(0);
    ScriviTabella(rtf, t);
    rtf.Section(1);
    rtf.Section(1);
}

} // namespace

void StampaTotaleNetto(ContestoComputo& k)
{
    StampaTotale(k, chiaveTotaleNetto, 85, 80);
}

void StampaTotaleUSP(ContestoComputo& k)
{
    // Uses the net-total key with a narrower label column: 70 per cent instead of 85.
    StampaTotale(k, chiaveTotaleNetto, 70, 80);
}

void StampaTotaleLordo(ContestoComputo& k)
{
    StampaTotale(k, chiaveTotaleLordo, 85, 160);
}

void StampaTotaleSconto(ContestoComputo& k)
{
    StampaTotale(k, chiaveTotaleSconto, 85, 80);
}

void ScriviComputo(ContestoRelazione& c)
{
    // A separate connection on the same file, through which the Calcola steps rewrite the staging
    // table.
    db::Database scrittura(c.dbLavoro.Percorso());
    ContestoComputo k(c, scrittura);
    cRTF& rtf = c.rtf;
    if (CalcolaMetriPerModello(k)) {
        c.NuovaSezione();
        ScriviIntestazione(rtf, c.progetto, app::CaricaTesto(406));
        StampaTabellaMetri(k);
        CalcolaQuantitaPerLunghezza(k);
        StampaTabellaQuantita(k);
        CalcolaPrezziStrisce(k);
        StampaTabellaPrezziStrisce(k);
        StampaTotaleNetto(k);
    }
    // CalcolaPrezziUSP empties and refills StampaComputo. The strip section above has already
    // printed from its own rows by then.
    if (CalcolaPrezziUSP(k)) {
        c.NuovaSezione();
        ScriviIntestazione(rtf, c.progetto, app::CaricaTesto(744));
        rtf.Section(0);
        rtf.SetSpace(1, 140);
        ScriviTitolo(rtf, app::CaricaTesto(745), 12);
        rtf.Section(1);
        StampaTabellaPrezziUSP(k);
        StampaTotaleUSP(k);
    }
    if (CalcolaTubiPerDN(k)) {
        c.NuovaSezione();
        ScriviIntestazione(rtf, c.progetto, app::CaricaTesto(407));
        StampaTabellaTubi(k);
        // The valve table is printed only when CalcolaValvole reports rows, while the balancing
        // table is always attempted.
        if (CalcolaValvole(k))
            StampaTabellaValvole(k);
        StampaTabellaBilanciamento(k);
    }
}

} // namespace reports
