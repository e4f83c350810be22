#pragma once

#include <QStringList>
#include <QVariantList>

namespace db
{
class Database;
}
namespace engine
{
class DrawingEngine;
}

namespace strips
{

// The layout drawn earlier for one strip row, gathered before anything is
// removed: its LunghezzeStriscie rows, the ids of their labels and
// connections (all four), the pipes that end on any of those connections,
// and the entities on the zone's layer of the strip graphic database.
struct LayoutEsistente {
    QVariantList righe;     // LunghezzeStriscie.ID
    QStringList etichette;  // id_graficoTesto
    QStringList attacchi;   // id_graficoAttacco1 .. 4
    QStringList tubi;       // DatiTubi.id_grafico
    QStringList entitaZona; // "E" ids on the zone's layer

    bool Vuoto() const { return righe.isEmpty(); }
};

// Rows, label and connection ids and attached pipes of the strip row.
LayoutEsistente LeggiLayoutEsistente(db::Database& dbLavoro, qint32 IDCalid);

// The ids of the entities on the layer named after the zone polygon.
QStringList EntitaDelLayer(engine::DrawingEngine& dbc, const QString& nomeDBCalid,
                           const QString& nomeLayer);

// The rows of the layout, with the pipes' rows: inside the caller's
// transaction. When pipes go, the network calculation goes with them.
void CancellaRigheLayout(db::Database& dbLavoro, const LayoutEsistente& layout);

// Once the rows are stored: the layout's entities and labels in the strip
// database, the pipes' lines in the main database and, when pipes went,
// the segment numbers of the supply and return networks.
void CancellaEntitaLayout(engine::DrawingEngine& dbc, const QString& nomeDBMain,
                          const QString& nomeDBCalid, const LayoutEsistente& layout);

// Deletes every record of each entity id in the database.
void CancellaEntita(engine::DrawingEngine& dbc, const QString& nomeDB, const QStringList& ids);

} // namespace strips
