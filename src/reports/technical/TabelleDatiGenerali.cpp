/*
 * Writes the three tables of the general-data section: zones, sized strip rows and air-heater
 * groups. Each goes through TabellaConTitolo, which skips a table without rows. Each column's
 * callback reads row k of a RigheRelazione, so those rows and any captured locals must stay alive
 * until ScriviTabella returns. LunghezzaTotaleStrisce fills the strip table's length column.
 */
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "reports/ContestoRelazione.h"
#include "reports/EtichetteModelli.h"
#include "reports/ScrittoriRelazione.h"
#include "reports/rtf/TabellaRtf.h"
#include "reports/rtf/cRTF.h"
#include "reports/technical/DatiTecnici.h"
#include "reports/technical/SezioniTecniche.h"

namespace reports
{
namespace
{

// A column of a general-data table: centred text of the field.
ColonnaTabella Colonna(qint16 larghezza, int messaggio, std::function<QString(int)> testo)
{
    return {larghezza, app::CaricaTesto(messaggio), std::move(testo), Allinea::Centro, false};
}

std::function<QString(int)> Campo(const RigheRelazione& righe, const char* campo)
{
    // Captures the rows by reference and the field name by pointer; both must outlive the table's
    // writing.
    return [&righe, campo](int i) { return TestoValore(righe.Valore(i, campo)); };
}

// Heading, then the table in a group of its own; nothing without rows.
void TabellaConTitolo(cRTF& rtf, int titolo, TabellaRtf tabella)
{
    if (tabella.righe < 1)
        return;
    // The table is taken by value, so setting the header size to 9 leaves the caller's table
    // unchanged.
    tabella.dimensioneIntestazione = 9;
    rtf.SetSpace(0, 260);
    rtf.SetSpace(1, 60);
    ScriviTitolo(rtf, app::CaricaTesto(titolo), 10);
    rtf.Section(0);
    ScriviTabella(rtf, tabella);
    rtf.NewLine(true);
    rtf.Section(1);
}

} // namespace

// Sums the non-Null lengths of the row's drawn pieces. If no piece has a length, it falls back to
// lines times length: 4 lines of 12 m give 48. The result is empty when either of those two fields
// is Null.
QString LunghezzaTotaleStrisce(const DatiTecnici& d, Riga striscia)
{
    const QVector<int> pezzi = d.pezziPerStriscia.value(striscia["ID"].toLongLong());
    double somma = 0;
    bool trovata = false;
    for (const int i : pezzi) {
        const QVariant l = d.pezzi.Valore(i, "Lunghezza");
        if (!l.isNull()) {
            somma += l.toDouble();
            trovata = true;
        }
    }
    if (trovata)
        return app::Formatta(somma, 0);
    const QVariant linee = striscia["NLinee"], lunghezza = striscia["LunghezzaLinee"];
    if (linee.isNull() || lunghezza.isNull())
        return {};
    return app::Formatta(linee.toDouble() * lunghezza.toDouble(), 0);
}

void ScriviTabelleDatiGenerali(ContestoRelazione& c, const DatiTecnici& d)
{
    const RigheRelazione& z = d.zone;
    TabellaConTitolo(
        c.rtf, 583,
        {{Colonna(10, 616, Campo(z, "Zona")), Colonna(38, 617, Campo(z, "Descrizione")),
          Colonna(15, 618, Campo(z, "Sup_pianta")), Colonna(10, 660, Campo(z, "Altezza CL")),
          Colonna(12, 620, Campo(z, "Temperatura")), Colonna(15, 621, Campo(z, "Fabbisogno"))},
         z.Conteggio()});

    // Sized strip rows only (a model chosen).
    QVector<int> sized;
    // Strip rows without a short model are left out; sized maps table row k to the strip row index
    // used by riga.
    for (int i = 0; i < d.strisce.Conteggio(); ++i)
        if (!d.strisce.Valore(i, "ModelloBreve").toString().isEmpty())
            sized << i;
    const RigheRelazione& s = d.strisce;
    const auto riga = [&](int k) { return Riga{&s, sized[k]}; };
    TabellaConTitolo(
        c.rtf, 462,
        {{Colonna(8, 616, [&](int k) { return TestoValore(riga(k)["Zona"]); }),
          Colonna(24, 617, [&](int k) { return TestoValore(riga(k)["Descrizione"]); }),
          Colonna(14, 588,
                  [&](int k) {
                      // The model column is named by ContestoRelazione from the short model and
                      // the type, not read as a stored text.
                      return c.NomeCalid(riga(k)["ModelloBreve"], riga(k)["TipoAndataRitorno"]);
                  }),
          Colonna(26, 589, [&](int k) { return TestoValore(riga(k)["lblAndataRitorno"]); }),
          Colonna(19, 648, [&](int k) { return LunghezzaTotaleStrisce(d, riga(k)); }),
          Colonna(9, 609, [&](int k) { return TestoValore(riga(k)["Resa"]); })},
         int(sized.size())});

    // Returns one row per zone and air-heater group. Identical groups in a zone are counted into
    // Quantita, and groups with IDAerotermo 0 are excluded. Zones come in ID order, and their
    // groups in the order of their lowest IDusp.
    const RigheRelazione usp(
        c.dbLavoro,
        QStringLiteral(
            "SELECT Count(DatiZone.ID) AS Quantita, DatiUSP.ResaUSP, DatiUSP.IDAerotermo, "
            "DatiUSP.NomeAerotermo, DatiUSP.TipoTubi, DatiZone.Zona, DatiZone.Descrizione "
            "FROM DatiZone INNER JOIN DatiUSP ON DatiZone.ID = DatiUSP.ID_Zona "
            "WHERE DatiUSP.IDAerotermo <> 0 GROUP BY DatiZone.ID, DatiUSP.ResaUSP, "
            "DatiUSP.IDAerotermo, DatiUSP.NomeAerotermo, DatiUSP.TipoTubi, DatiZone.Zona, "
            "DatiZone.Descrizione ORDER BY DatiZone.ID, Min(DatiUSP.IDusp)"));
    TabellaConTitolo(
        c.rtf, 752,
        {{Colonna(8, 616, Campo(usp, "Zona")), Colonna(24, 617, Campo(usp, "Descrizione")),
          Colonna(14, 588,
                  [&](int k) {
                      // TipoTubi is narrowed to 16 bits, the type FormattaNomeUSP takes.
                      return FormattaNomeUSP(usp.Valore(k, "NomeAerotermo").toString(),
                                             qint16(usp.Valore(k, "TipoTubi").toInt()));
                  }),
          Colonna(26, 753, Campo(usp, "Quantita")), Colonna(19, 609, Campo(usp, "ResaUSP"))},
         usp.Conteggio()});
}

} // namespace reports
