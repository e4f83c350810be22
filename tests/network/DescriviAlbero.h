#pragma once

#include "network/TrattoRete.h"

#include <QStringList>

// A tree as text, one line per segment, depth first, children indented:
// "<pipes> T<kind> E<terminal type> <Nodi>" (the Nodi label as stored).
inline void DescriviAlbero(const network::TrattiDalNodo& lista, QStringList& righe,
                           const QString& rientro = QString())
{
    for (const auto& t : lista) {
        righe << rientro + QStringLiteral("%1 T%2 E%3 %4")
                               .arg(t->IDGrafici().join(QLatin1Char('+')))
                               .arg(t->TipoDiTratto)
                               .arg(t->TipoNodoCollegato)
                               .arg(t->Nodi());
        if (!t->TrattoTerminale && t->TrattiAValle)
            DescriviAlbero(*t->TrattiAValle, righe, rientro + QStringLiteral("  "));
    }
}

inline QStringList DescriviAlbero(const network::TrattiDalNodo& lista)
{
    QStringList righe;
    DescriviAlbero(lista, righe);
    return righe;
}
