#pragma once

#include "strips/DisegnaStrisceZona.h"

#include <QString>
#include <memory>

namespace db
{
class Database;
}

namespace sizing
{
class ArchivioFinestra;
}

namespace strips
{

// What the Draw command needs to lay out one strip row: the row's and its
// zone's values, the layout's parameters and the zone box, or the reason
// the layout is refused. Everything is read and checked before anything
// is changed.
struct PianoLayout {
    qint32 IDCalid = 0;
    qint32 IDZona = 0;         // DatiZone.ID of the row's zone
    QString IDGraficoZonaRiga; // DatiZone.id_grafico
    double DpLinea = 0, Resa = 0;
    ParametriStrisce parametri;
    BoxZona box;
    // Empty when the layout may go ahead; otherwise the message to show.
    QString rifiuto;
};

// Where the Draw command reads from.
struct OrigineLayout {
    QString nomeDBMain, nomeDBCalid;
    QString archivio; // manufacturer archive (orientation codes)
    int lingua = 0;   // language offset of the orientation texts
    double dimTestoCalid = 0.2;
    // The window's archive, kept open; without one it is opened for each
    // command.
    std::shared_ptr<sizing::ArchivioFinestra> tenuto;
};

// Orientation and side codes of an orientation text of the archive's
// list in the language; -1 and -1 when the text is not there.
void LeggiOrientamento(const OrigineLayout& origine, const QString& testo, int& orientamento,
                       int& verso);

// The sub-zones of the zone in Progressivo order; false when it has none.
bool LeggiLunghezzeSottozone(db::Database& dbLavoro, qint32 idZona,
                             QVector<SottozonaStriscia>& sottozone);

// Reads the strip row IDCalid with its zone and checks it can be laid out:
// connection type, orientation, sub-zones, line count, sizes and the zone
// polygon against the strips.
PianoLayout PreparaLayout(db::Database& dbLavoro, engine::DrawingEngine& dbc,
                          const OrigineLayout& origine, qint32 IDCalid, double unita,
                          bool ingressoBassoSinistra, const QString& attaccoIniziale,
                          int coloreIniziale);

} // namespace strips
