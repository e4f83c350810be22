/*
 * Loads the technical report's tables once, each with a single query ordered by its key, then
 * builds hashes from a key column to row indices so the per-zone writers find their rows without
 * querying again. The unit query folds a zone's units that agree in every selected field into one
 * row, counted in Quantita, leaves out rows whose IDAerotermo is 0, and orders the groups by zone
 * and then by each group's lowest IDusp. Sub-zones are read through a temporary query and kept
 * only as a count per zone.
 */
#include "reports/technical/DatiTecnici.h"

#include "db/Database.h"

namespace reports
{

DatiTecnici::DatiTecnici(db::Database& dbLavoro)
    : zone(dbLavoro, QStringLiteral("SELECT * FROM DatiZone ORDER BY ID")),
      strisce(dbLavoro,
              QStringLiteral("SELECT DatiCalidorane.*, DatiZone.Zona, DatiZone.Descrizione, "
                             "DatiZone.Fabbisogno FROM DatiZone INNER JOIN DatiCalidorane ON "
                             "DatiZone.ID = DatiCalidorane.IDZona ORDER BY DatiCalidorane.ID")),
      pezzi(dbLavoro, QStringLiteral("SELECT * FROM LunghezzeStriscie ORDER BY ID")),
      strutture(dbLavoro, QStringLiteral("SELECT * FROM ZoneCalcSemplificato ORDER BY rowid")),
      usp(dbLavoro,
          QStringLiteral(
              "SELECT Count(DatiZone.ID) AS Quantita, DatiUSP.PortataAriaUSP, DatiUSP.ContH2O, "
              "DatiUSP.ResaUSP, DatiUSP.PortataUSP, DatiUSP.DpUSP, DatiUSP.IDAerotermo, "
              "DatiUSP.NomeAerotermo, DatiUSP.TipoTubi, DatiZone.ID AS IDZona "
              "FROM DatiZone INNER JOIN DatiUSP ON DatiZone.ID = DatiUSP.ID_Zona "
              "WHERE DatiUSP.IDAerotermo <> 0 GROUP BY DatiZone.ID, DatiUSP.ContH2O, "
              "DatiUSP.ResaUSP, DatiUSP.PortataAriaUSP, DatiUSP.PortataUSP, DatiUSP.DpUSP, "
              "DatiUSP.IDAerotermo, DatiUSP.NomeAerotermo, DatiUSP.TipoTubi "
              "ORDER BY DatiZone.ID, Min(DatiUSP.IDusp)"))
{
    // The indexes are built in the body, after every member query has been read, because each one
    // reads its member.
    strisciaPerZona = strisce.PerChiave("IDZona");
    pezziPerStriscia = pezzi.PerChiave("ID_Calidorane");
    strutturePerZona = strutture.PerChiave("IDZona");
    uspPerZona = usp.PerChiave("IDZona");
    const RigheRelazione sottozone(
        dbLavoro, QStringLiteral("SELECT IDZona, Count(IDSottozona) AS NumSottozone FROM "
                                 "DatiSottozone GROUP BY IDZona"));
    // A zone with no sub-zones gets no entry, so sottozonePerZona.value gives 0 for it.
    for (int i = 0; i < sottozone.Conteggio(); ++i)
        sottozonePerZona.insert(sottozone.Valore(i, "IDZona").toLongLong(),
                                sottozone.Valore(i, "NumSottozone").toInt());
}

Riga DatiTecnici::StrisciaDellaZona(qlonglong idZona) const
{
    const auto it = strisciaPerZona.constFind(idZona);
    // A zone with no strip rows, or with an empty list, yields the default Riga.
    if (it == strisciaPerZona.constEnd() || it->isEmpty())
        return {};
    // Only the zone's first strip row is returned; any later rows for the same zone are not
    // reached from here.
    return {&strisce, it->constFirst()};
}

} // namespace reports
