#pragma once

#include "network/RetiSalvate.h"

#include <functional>

namespace network
{

// The code ("R", "ABB", "BSE", ...) of a connection entity of the strip
// graphic database; "" when there is no such entity.
using CodiceAttacco = std::function<QString(const QString& idGrafico)>;

// Hands the pressure drop of the joining pipes of paired strips (tree 2),
// D-series strips (tree 3) and B-series strips (tree 4) to the return
// terminal where the pair or the chain leaves to the return network, as
// its DPAbbinamento. The link pipes must be sized first. Connection ids
// are compared trimmed; a pair or chain that reaches no return terminal is
// left out.
void AssegnaDPAbbinate(db::Database& dbLavoro, const RetiAnalizzate& reti);
void AssegnaDPDSerie(db::Database& dbLavoro, const RetiAnalizzate& reti,
                     const CodiceAttacco& codice);
void AssegnaDPBSerie(db::Database& dbLavoro, const RetiAnalizzate& reti,
                     const CodiceAttacco& codice);

} // namespace network
