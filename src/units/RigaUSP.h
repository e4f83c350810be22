#pragma once

#include <QString>
#include <optional>

namespace db
{
class Database;
}

namespace units
{

// A placed door unit as its DatiUSP row records it (entity ids trimmed).
struct RigaUSP {
    qint32 IDusp = 0;
    qint32 IDZona = 0;
    QString idUSP, idAttacco1, idAttacco2, idTesto, idZona;
    qint32 IDAerotermo = 0;
    QString nome;
    qint16 numero = 0;
    QString numeroSuDisegno;
    qint16 tipoTubi = 1;
};

// The first row of the unit block `idUSP`; nothing when it has none.
std::optional<RigaUSP> LeggiRigaUSP(db::Database& dbLavoro, const QString& idUSP);

} // namespace units
