#pragma once

#include "network/ValutazioneRete.h"

#include <QString>

namespace db
{
class Database;
}

namespace engine
{
class DrawingEngine;
}

namespace network
{

// Replaces the results of the previous evaluation by the trees of this
// one, in the caller's transaction: the rows of DatiTubiCalcolo,
// DatiIDGraficiTubi and DatiAnalisiReti go, then each tree, in order, is
// written depth first, one DatiTubiCalcolo row per segment (its ID_Tratto
// and ID_TrattoPadre given to the segment) and one DatiIDGraficiTubi row
// per drawn pipe of the segment.
void ScriviRigheRete(db::Database& DbLavoro, RisultatoValutazione& Risultato);

// Deletes the node-number texts of the supply (Quali bit 1, layer
// NUMERIANDATA) and of the return network (bit 2, NUMERIRITORNO) from
// the main drawing.
void CancellaNumeriRete(engine::DrawingEngine& Dbc, const QString& NomeDBMain, qint16 Quali);

// Writes the node numbers of the supply and return trees on their layers
// and text styles, at the given height (drawing units).
void ScriviNumeriRete(engine::DrawingEngine& Dbc, const QString& NomeDBMain,
                      const RisultatoValutazione& Risultato, double Altezza);

} // namespace network
