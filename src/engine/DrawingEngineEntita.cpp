/*
 * Writes layers, text styles, blocks and entities into the selected graphic database. Each one is
 * a record keyed by a type letter and an id; its fields are set through the database's Tracciato,
 * and Posiziona then makes it the current record. NuovaEntita is the shared path for every entity:
 * it stamps the current layer, colour and line type kept in stato_, and while a block is open it
 * files each entity as a "B" record of that block. Polygons are built in steps: DbcIniziaPoligono
 * opens one, and each DbcAggiungiVertice adds a "P" record under its id until another adding call
 * clears it. The "current" setters only store values that later calls use.
 */
#include "engine/DrawingEngine.h"

#include "platform/Errore.h"
#include "platform/TestiMessaggi.h"

// The operations that add layers, styles, blocks and entities.

namespace engine
{

void DrawingEngine::DbcLayerCorrente(const QString& nome)
{
    stato_.layerCorrente = nome;
}

void DrawingEngine::DbcColoreCorrente(int colore)
{
    stato_.coloreCorrente = colore;
}

void DrawingEngine::DbcLineaCorrente(int tipoLinea)
{
    stato_.lineaCorrente = tipoLinea;
}

void DrawingEngine::DbcStileCorrente(const QString& nome)
{
    stato_.stileCorrente = nome;
}

QString DrawingEngine::IdLayerCorrente(DatabaseGrafico& db) const
{
    // A layer the database lacks puts the entity on layer 0.
    const int id = db.IdLayer(stato_.layerCorrente);
    // Example: a current layer with id 4 writes "4"; a name the database lacks gives -1, so the
    // field reads "0".
    return QString::number(id < 0 ? 0 : id);
}

void DrawingEngine::DbcCreaLayer(const QString& nome, int colore, int tipoLinea)
{
    DatabaseGrafico& db = Selezionato("DbcCreaLayer");
    // Any layer call ends a polygon in progress, so later DbcAggiungiVertice calls add nothing
    // until a new polygon is started.
    stato_.poligonoAperto.clear();
    const int esistente = db.IdLayer(nome);
    // A name already present adds nothing; the existing record, found by its "L<id> " key (id 3
    // searches "L3 "), becomes current instead.
    if (esistente >= 0) {
        Posiziona(db.Cerca(QStringLiteral("L%1 ").arg(esistente)));
        return;
    }
    // Layer ids come from NuovoIdLayer and are numbered apart from the ids NuovoId hands to
    // styles, blocks and entities.
    const uint32_t n = db.Aggiungi("L", QString::number(db.NuovoIdLayer()));
    const auto& t = db.Tracciato();
    db.ImpostaCampo(n, t.descr, nome);
    db.ImpostaCampo(n, t.ecolor, QString::number(colore));
    db.ImpostaCampo(n, t.eline, QString::number(tipoLinea));
    Posiziona(n);
}

void DrawingEngine::DbcCreaStileTesto(const QString& nome, const QString& font, int peso,
                                      int corsivo, double larghezza)
{
    DatabaseGrafico& db = Selezionato("DbcCreaStileTesto");
    stato_.poligonoAperto.clear();
    const QString esistente = db.IdStile(nome);
    // As with layers, an existing style name only makes its "S<id> " record current.
    if (!esistente.isEmpty()) {
        Posiziona(db.Cerca("S" + esistente + " "));
        return;
    }
    const uint32_t n = db.Aggiungi("S", db.NuovoId());
    const auto& t = db.Tracciato();
    db.ImpostaCampo(n, t.descr, nome);
    db.ImpostaCampo(n, t.text, font);
    // Weight, italic flag and width are kept in the coordinate fields vx1, vy1 and vx2.
    db.ImpostaCampo(n, t.vx1, TestoCampo(peso));
    db.ImpostaCampo(n, t.vy1, TestoCampo(corsivo));
    db.ImpostaCampo(n, t.vx2, TestoCampo(larghezza));
    Posiziona(n);
}

void DrawingEngine::DbcIniziaBlocco(const QString& nome)
{
    DatabaseGrafico& db = Selezionato("DbcIniziaBlocco");
    stato_.poligonoAperto.clear();
    const QString id = db.NuovoId();
    const uint32_t n = db.Aggiungi("N", id);
    db.ImpostaCampo(n, db.Tracciato().descr, nome);
    db.ImpostaCampo(n, db.Tracciato().layer, IdLayerCorrente(db));
    // Until DbcChiudiBlocco, NuovaEntita files every entity under this id as a "B" record and
    // ignores the caller's key.
    stato_.bloccoAperto = id;
    stato_.recordBlocco = n;
    Posiziona(n);
}

void DrawingEngine::DbcChiudiBlocco()
{
    stato_.poligonoAperto.clear();
    // With no block open, the call still ends an open polygon and changes nothing else.
    if (stato_.bloccoAperto.isEmpty())
        return;
    const uint32_t n = stato_.recordBlocco;
    stato_.bloccoAperto.clear();
    stato_.recordBlocco = 0;
    // The block's header record becomes current again, rather than its last entity.
    Posiziona(n);
}

uint32_t DrawingEngine::NuovaEntita(const QString& chiave, const QString& tipo)
{
    DatabaseGrafico& db = Selezionato("Dbc");
    // Clearing here means that starting any entity, a new polygon included, ends the previous
    // polygon.
    stato_.poligonoAperto.clear();
    uint32_t n;
    if (!stato_.bloccoAperto.isEmpty()) {
        n = db.Aggiungi("B", stato_.bloccoAperto);
    } else {
        // Keys are trimmed, so " 12 " and "12" name the same id; a blank key gets a new one.
        const QString k = chiave.trimmed();
        n = db.Aggiungi("E", k.isEmpty() ? db.NuovoId() : k);
    }
    const auto& t = db.Tracciato();
    db.ImpostaCampo(n, t.descr, tipo);
    db.ImpostaCampo(n, t.layer, IdLayerCorrente(db));
    db.ImpostaCampo(n, t.ecolor, QString::number(stato_.coloreCorrente));
    db.ImpostaCampo(n, t.eline, QString::number(stato_.lineaCorrente));
    Posiziona(n);
    return n;
}

void DrawingEngine::DbcAggiungiPunto(const QString& chiave, double x, double y)
{
    // The coordinates go into the record NuovaEntita just added and made current.
    const uint32_t n = NuovaEntita(chiave, Riempi10("POINT"));
    const auto& t = stato_.db->Tracciato();
    stato_.db->ImpostaCampo(n, t.vx1, TestoCampo(x));
    stato_.db->ImpostaCampo(n, t.vy1, TestoCampo(y));
}

void DrawingEngine::DbcAggiungiLinea(const QString& chiave, double x1, double y1, double x2,
                                     double y2)
{
    const uint32_t n = NuovaEntita(chiave, Riempi10("LINE"));
    const auto& t = stato_.db->Tracciato();
    stato_.db->ImpostaCampo(n, t.vx1, TestoCampo(x1));
    stato_.db->ImpostaCampo(n, t.vy1, TestoCampo(y1));
    stato_.db->ImpostaCampo(n, t.vx2, TestoCampo(x2));
    stato_.db->ImpostaCampo(n, t.vy2, TestoCampo(y2));
}

void DrawingEngine::DbcAggiungiCerchio(const QString& chiave, double x, double y, double raggio)
{
    const uint32_t n = NuovaEntita(chiave, Riempi10("CIRCLE"));
    const auto& t = stato_.db->Tracciato();
    stato_.db->ImpostaCampo(n, t.vx1, TestoCampo(x));
    stato_.db->ImpostaCampo(n, t.vy1, TestoCampo(y));
    stato_.db->ImpostaCampo(n, t.rad, TestoCampo(raggio));
}

void DrawingEngine::DbcAggiungiTesto(const QString& chiave, double x, double y,
                                     const QString& giustificazione, double altezza,
                                     double parametro, double rotazione, const QString& testo)
{
    // The database is selected before the record exists because the style id in the description is
    // read from it.
    DatabaseGrafico& db = Selezionato("DbcAggiungiTesto");
    // DESCR: "TEXT" padded, then the justification letter and the style id.
    const QString giust = giustificazione.trimmed().left(1).toUpper();
    const QString tipo = Riempi10("TEXT") + (giust.isEmpty() ? QStringLiteral("L") : giust) +
                         db.IdStile(stato_.stileCorrente);
    const uint32_t n = NuovaEntita(chiave, tipo);
    const auto& t = db.Tracciato();
    db.ImpostaCampo(n, t.vx1, TestoCampo(x));
    db.ImpostaCampo(n, t.vy1, TestoCampo(y));
    // Rotation, the extra parameter and height share the coordinate and radius fields vx2, vy2 and
    // rad.
    db.ImpostaCampo(n, t.vx2, TestoCampo(rotazione));
    db.ImpostaCampo(n, t.vy2, TestoCampo(parametro));
    db.ImpostaCampo(n, t.rad, TestoCampo(altezza));
    db.ImpostaCampo(n, t.text, testo);
}

void DrawingEngine::DbcInserisciBlocco(const QString& chiave, const QString& blocco, double x,
                                       double y, double scalaX, double scalaY, double rotazione,
                                       const QString&)
{
    DatabaseGrafico& db = Selezionato("DbcInserisciBlocco");
    const QString idBlocco = db.IdBlocco(blocco);
    // An unknown block name throws before NuovaEntita runs, so this call adds no record.
    if (idBlocco.isEmpty())
        throw platform::Errore(
            platform::codici::ValoreProprietaNonValido,
            platform::TestoMessaggio(858, "Block not found: %1").arg(blocco.trimmed()));
    const uint32_t n = NuovaEntita(chiave, Riempi10("INSERT") + idBlocco);
    const auto& t = db.Tracciato();
    db.ImpostaCampo(n, t.vx1, TestoCampo(x));
    db.ImpostaCampo(n, t.vy1, TestoCampo(y));
    db.ImpostaCampo(n, t.vx2, TestoCampo(scalaX));
    db.ImpostaCampo(n, t.vy2, TestoCampo(scalaY));
    db.ImpostaCampo(n, t.rad, TestoCampo(rotazione));
}

void DrawingEngine::DbcIniziaPoligono(const QString&, int stile, const QString&)
{
    const uint32_t n = NuovaEntita(QString(), Riempi10("POLYGON") + QString::number(stile));
    // NuovaEntita has just cleared poligonoAperto, so it is set afterwards; the id is read back
    // from the record because it may have been generated inside NuovaEntita.
    stato_.poligonoAperto = stato_.db->Campo(n, stato_.db->Tracciato().id);
}

void DrawingEngine::DbcAggiungiVertice(double x, double y)
{
    DatabaseGrafico& db = Selezionato("DbcAggiungiVertice");
    // With no open polygon the vertex is dropped without any error.
    if (stato_.poligonoAperto.isEmpty())
        return;
    // Each vertex is its own "P" record keyed by the polygon's id, added in the order of these
    // calls.
    const uint32_t n = db.Aggiungi("P", stato_.poligonoAperto);
    db.ImpostaCampo(n, db.Tracciato().vx1, TestoCampo(x));
    db.ImpostaCampo(n, db.Tracciato().vy1, TestoCampo(y));
    Posiziona(n);
}

} // namespace engine
