#pragma once

#include "engine/ListaVisualizzazione.h"

#include <QString>
#include <memory>

namespace engine
{

// A DXF plan read for display under the drawing: lines, polylines, arcs,
// circles, points, texts and block inserts on their layers. Entities of
// other kinds are skipped. Throws platform::Errore when the file cannot be
// read (missing, a DWG, not a DXF).
std::shared_ptr<ListaVisualizzazione> LeggiRiferimentoDxf(const QString& file);

} // namespace engine
