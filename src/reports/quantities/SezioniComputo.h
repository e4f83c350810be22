#pragma once

#include "reports/quantities/DatiComputo.h"

#include <QString>

namespace reports
{

class cRTF;
struct ContestoRelazione;

// What the builders and tables of the bill of quantities share: the
// report, the connection that writes the staging table, the strips and
// pieces, the currency of the report's language and the discount factor.
struct ContestoComputo {
    ContestoComputo(ContestoRelazione& relazione, db::Database& scrittura);

    ContestoRelazione& c;
    db::Database& dbScrittura;
    DatiComputo dati;
    QString simbolo;                          // currency symbol
    QString formato = QStringLiteral("0.00"); // price pattern
    double fattore = 1;                       // (1 - A/100)(1 - B/100)(1 - C/100)

    // A price with the currency's pattern.
    QString Prezzo(const QVariant& valore) const;
    // Reads the currency of the report's language from the archive.
    void LeggiValuta(db::Database& archivio);
    // The label of a net total: gross list without discount, else net.
    QString EtichettaTotale() const;
};

// Builders: each stages its rows in StampaComputo and says whether its
// section (or table) has anything.
bool CalcolaMetriPerModello(ContestoComputo& k);
bool CalcolaQuantitaPerLunghezza(ContestoComputo& k);
bool CalcolaPrezziStrisce(ContestoComputo& k);
bool CalcolaPrezziUSP(ContestoComputo& k);
bool CalcolaTubiPerDN(ContestoComputo& k);
bool CalcolaValvole(ContestoComputo& k);

// Tables of the staged rows.
void StampaTabellaMetri(ContestoComputo& k);
void StampaTabellaQuantita(ContestoComputo& k);
void StampaTabellaPrezziStrisce(ContestoComputo& k);
void StampaTabellaPrezziUSP(ContestoComputo& k);
void StampaTabellaTubi(ContestoComputo& k);
void StampaTabellaValvole(ContestoComputo& k);
void StampaTabellaBilanciamento(ContestoComputo& k);
// A staged total row as a borderless one-row table, label and amount with
// the currency: the net total after the strip prices and after the door
// units' prices, the gross total and the discount.
void StampaTotaleNetto(ContestoComputo& k);
void StampaTotaleUSP(ContestoComputo& k);
void StampaTotaleLordo(ContestoComputo& k);
void StampaTotaleSconto(ContestoComputo& k);

// The staged rows: the item rows only, or the total row of a key.
RigheRelazione RigheComputo(ContestoComputo& k);
RigheRelazione RigaTotale(ContestoComputo& k, const char* chiave = chiaveTotaleNetto);

} // namespace reports
