/*
 * Gives a network segment its bend histogram and Curve from the drawn pieces. PezziTubo reads one
 * pipe's DatiTubi rows in their order along it. CalcolaAngoli and CalcolaAngoliPezzi count the
 * joints of one pipe. RicalcolaAngoliTratto counts again over every pipe a segment covers. All
 * three end in ImpostaIstogramma, which clears the segment's angles and writes them anew.
 */
#include "network/AngoliTratto.h"

#include "db/Database.h"
#include "db/Recordset.h"
#include "network/TrattiDalNodo.h"
#include "network/TrattoRete.h"
#include "network/TubiRete.h"

#include <algorithm>

namespace network
{

namespace
{

void ImpostaIstogramma(TrattoRete& t, const IstogrammaAngoli& conteggi)
{
    // Cleared first so that no angle from an earlier count survives the new one.
    t.AzzeraAngoli();
    // A count above 32767 is cut to fit qint16 in the segment. Curve below still uses the full
    // counts.
    for (qint16 a = 0; a < TrattoRete::NumeroAngoli; ++a)
        if (conteggi[size_t(a)] > 0)
            t.AddAngolo(a, qint16(std::min(conteggi[size_t(a)], 32767)));
    t.Curve = CurveEquivalenti(conteggi);
}

} // namespace

std::vector<PezzoRetto> PezziTubo(db::Database& dbLavoro, const QString& idGrafico)
{
    // rowid breaks ties in OrdineSegmento, so pieces with the same order keep their insertion
    // order. The id is trimmed before it is matched.
    db::Recordset rs(dbLavoro,
                     QStringLiteral("SELECT VX1, VY1, VX2, VY2 FROM DatiTubi WHERE id_grafico = ? "
                                    "ORDER BY OrdineSegmento, rowid"),
                     {idGrafico.trimmed()});
    std::vector<PezzoRetto> pezzi;
    // Every row becomes a piece, even one with no length; ContaAngoli passes those over.
    for (int r = 0; r < rs.RecordCount(); ++r)
        pezzi.push_back({rs.ValoreRiga(r, 0).toDouble(), rs.ValoreRiga(r, 1).toDouble(),
                         rs.ValoreRiga(r, 2).toDouble(), rs.ValoreRiga(r, 3).toDouble()});
    return pezzi;
}

void CalcolaAngoli(TrattoRete& t, const std::vector<PezzoRetto>& pezzi)
{
    // All 180 slots start at zero.
    IstogrammaAngoli conteggi{};
    ContaAngoli(pezzi, conteggi);
    ImpostaIstogramma(t, conteggi);
}

void CalcolaAngoliPezzi(TrattoRete& t, const std::vector<const PezzoTubo*>& pezzi)
{
    std::vector<PezzoRetto> rette;
    rette.reserve(pezzi.size());
    // Only the coordinates are taken from each piece.
    for (const PezzoTubo* p : pezzi)
        rette.push_back({p->VX1, p->VY1, p->VX2, p->VY2});
    CalcolaAngoli(t, rette);
}

bool RicalcolaAngoliTratto(db::Database& dbLavoro, const TrattiDalNodo& albero, qint32 ID_Tratto)
{
    TrattoRete* t = albero.Cerca(ID_Tratto);
    if (!t)
        return false;
    // The joints within each pipe; a segment merged from several pipes
    // adds theirs, as the compaction did.
    IstogrammaAngoli conteggi{};
    // The range is inclusive at both ends and blank ids are skipped. Each pipe is counted on its
    // own, so the joint where one pipe meets the next adds nothing.
    for (int i = t->PrimoIDGrafico(); i <= t->UltimoIDGrafico(); ++i) {
        const QString tubo = t->GetIDGrafico(i).trimmed();
        if (!tubo.isEmpty())
            ContaAngoli(PezziTubo(dbLavoro, tubo), conteggi);
    }
    ImpostaIstogramma(*t, conteggi);
    return true;
}

} // namespace network
