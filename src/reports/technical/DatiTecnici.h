#pragma once

#include "reports/RigheRelazione.h"

#include <QHash>

namespace reports
{

// The project rows the technical report prints, read once per report with
// one query per table, and indexed by zone and by strip row so that the
// zone loop reads no database.
struct DatiTecnici {
    explicit DatiTecnici(db::Database& dbLavoro);

    RigheRelazione zone;      // DatiZone, by key
    RigheRelazione strisce;   // strip rows with their zone's number, name and load
    RigheRelazione pezzi;     // LunghezzeStriscie, by key
    RigheRelazione strutture; // ZoneCalcSemplificato
    RigheRelazione usp;       // identical door units of a zone as one group
    QHash<qlonglong, QVector<int>> strisciaPerZona;  // IDZona -> strip rows
    QHash<qlonglong, QVector<int>> pezziPerStriscia; // ID_Calidorane -> pieces
    QHash<qlonglong, QVector<int>> strutturePerZona; // IDZona -> structure rows
    QHash<qlonglong, QVector<int>> uspPerZona;       // IDZona -> unit groups
    QHash<qlonglong, int> sottozonePerZona;          // IDZona -> sub-zone count

    // The strip row of a zone (the first one), or an invalid row.
    Riga StrisciaDellaZona(qlonglong idZona) const;
};

} // namespace reports
