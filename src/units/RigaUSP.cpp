/*
 * Reads a placed unit's DatiUSP row, found by its trimmed block id, into a RigaUSP with every
 * entity id trimmed.
 */
#include "units/RigaUSP.h"

#include "db/Database.h"
#include "db/Recordset.h"

namespace units
{

std::optional<RigaUSP> LeggiRigaUSP(db::Database& dbLavoro, const QString& idUSP)
{
    const QString id = idUSP.trimmed();
    // A blank id gives nothing, so it never matches rows whose block id is blank.
    if (id.isEmpty())
        return std::nullopt;
    // With several rows for one block, the lowest IDusp is read.
    db::Recordset rs(dbLavoro,
                     QStringLiteral("SELECT * FROM DatiUSP WHERE TRIM(id_graficoUSP) = ? "
                                    "ORDER BY IDusp"),
                     {id});
    if (rs.EOF_())
        return std::nullopt;
    RigaUSP r;
    r.IDusp = rs["IDusp"].Intero();
    r.IDZona = rs["ID_Zona"].Intero();
    r.idUSP = rs["id_graficoUSP"].Testo().trimmed();
    r.idAttacco1 = rs["id_graficoAttacco1"].Testo().trimmed();
    r.idAttacco2 = rs["id_graficoAttacco2"].Testo().trimmed();
    r.idTesto = rs["id_graficoTesto"].Testo().trimmed();
    r.idZona = rs["id_graficoZona"].Testo().trimmed();
    r.IDAerotermo = rs["IDAerotermo"].Intero();
    r.nome = rs["NomeAerotermo"].Testo();
    // The number and the pipe type are narrowed to qint16.
    r.numero = qint16(rs["NumeroAerotermo"].Intero());
    r.numeroSuDisegno = rs["NumeroAerotermoSuDisegno"].Testo();
    r.tipoTubi = qint16(rs["TipoTubi"].Intero());
    return r;
}

} // namespace units
