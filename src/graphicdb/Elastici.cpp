/*
 * Draws and updates the XOR-drawn feedback records of the scratch database. Each public procedure
 * opens the named database and looks its record up by key. It either XOR-erases the old image and
 * rewrites only the fields that move, or adds a fresh entity on the layer on first use. The entity
 * is then XOR-drawn again and the database released. Since a second XOR draw restores the screen,
 * an erase must always come before a rewrite, with the same drawing code both times.
 */
#include "graphicdb/Elastici.h"

#include "app/modGenerale.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/Geometria.h"
#include "graphicdb/RecordGrafici.h"

#include <initializer_list>
#include <utility>

namespace graphicdb
{

namespace
{

// The one drawing code passed to every XOR draw, so that erase and redraw cancel each other.
constexpr int CodiceElastico = -256;

using Campi = std::initializer_list<std::pair<const char*, double>>;

// Writes each named field as numeric text, in list order.
void Scrivi(engine::DrawingEngine& dbc, Campi campi)
{
    for (const auto& [campo, valore] : campi)
        dbc.DbcScriviCampo(QLatin1String(campo), app::TestoNumerico(valore));
}

// Steps 1 to 3 of a feedback line: rewrite the record found (its old image
// erased first) or create it on the layer.
void AggiornaLinea(engine::DrawingEngine& dbc, const QString& chiave, const QString& layer,
                   double x1, double y1, double x2, double y2, Campi seTrovata)
{
    if (CercaEntitaEsatta(dbc, chiave)) {
        // The old image is erased while the record still holds the old coordinates; after the
        // rewrite it could no longer be removed.
        dbc.DbcDisegnaXor(chiave, CodiceElastico);
        Scrivi(dbc, seTrovata);
    } else {
        dbc.DbcLayerCorrente(layer);
        dbc.DbcAggiungiLinea(chiave, x1, y1, x2, y2);
    }
}

void Mostra(engine::DrawingEngine& dbc, std::initializer_list<const char*> chiavi)
{
    // Draws each key once, after all records are updated, so the erased images come back together.
    for (const char* k : chiavi)
        dbc.DbcDisegnaXor(QLatin1String(k), CodiceElastico);
}

const QString Linea = QStringLiteral("LINEA");
const QString Croce = QStringLiteral("CROCE");

} // namespace

void ElasticoLinea(engine::DrawingEngine& dbc, const QString& nomeDB, double currX, double currY,
                   double& x, double& y, bool ortho)
{
    ApriDatabase(dbc, nomeDB);
    dbc.DbcPrimoRecord();
    const QString a = QStringLiteral("a");
    const bool trovata = CercaEntitaEsatta(dbc, a);
    // The snap runs before either branch, so a new line and a rewritten one both get the snapped
    // end, and the caller sees it through x, y.
    if (ortho)
        Aggancia45Gradi(currX, currY, x, y);
    if (trovata) {
        dbc.DbcDisegnaXor(a, CodiceElastico);
        // Only the moving end is rewritten: the start stays where it was when the line was
        // created, even if currX, currY have changed since.
        Scrivi(dbc, {{"VX2", x}, {"VY2", y}});
    } else {
        dbc.DbcLayerCorrente(Linea);
        dbc.DbcAggiungiLinea(a, currX, currY, x, y);
    }
    dbc.DbcDisegnaXor(a, CodiceElastico);
    RilasciaDatabase(dbc);
}

void ElasticoTesto(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& chiave,
                   double x, double y, double altezza, const QString& testo, double rotazione)
{
    ApriDatabase(dbc, nomeDB);
    if (CercaEntitaEsatta(dbc, chiave)) {
        dbc.DbcDisegnaXor(chiave, CodiceElastico);
        // Place and text change; height and rotation stay as created.
        Scrivi(dbc, {{"VX1", x}, {"VY1", y}});
        dbc.DbcScriviCampo(QStringLiteral("TEXT"), testo);
    } else {
        dbc.DbcLayerCorrente(Linea);
        dbc.DbcAggiungiTesto(chiave, x, y, QStringLiteral("C"), 0.6 * altezza, 0, rotazione, testo);
    }
    dbc.DbcDisegnaXor(chiave, CodiceElastico);
    RilasciaDatabase(dbc);
}

void ElasticoSegmento(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& chiave,
                      double x1, double y1, double x2, double y2)
{
    ApriDatabase(dbc, nomeDB);
    AggiornaLinea(dbc, chiave, Linea, x1, y1, x2, y2,
                  {{"VX1", x1}, {"VY1", y1}, {"VX2", x2}, {"VY2", y2}});
    dbc.DbcDisegnaXor(chiave, CodiceElastico);
    RilasciaDatabase(dbc);
}

void DisegnaCroce(engine::DrawingEngine& dbc, const QString& nomeDB, double x, double y,
                  double sinistra, double basso, double lunghezzaH, double lunghezzaV)
{
    ApriDatabase(dbc, nomeDB);
    dbc.DbcPrimoRecord();
    // Example: sinistra 10, lunghezzaH 50 gives line "z" from (10, y) to (60, y).
    const double destra = sinistra + lunghezzaH;
    const double alto = basso + lunghezzaV;
    AggiornaLinea(dbc, QStringLiteral("z"), Croce, sinistra, y, destra, y,
                  {{"VX1", sinistra}, {"VY1", y}, {"VX2", destra}, {"VY2", y}});
    AggiornaLinea(dbc, QStringLiteral("w"), Croce, x, basso, x, alto,
                  {{"VX1", x}, {"VY1", basso}, {"VX2", x}, {"VY2", alto}});
    Mostra(dbc, {"z", "w"});
    RilasciaDatabase(dbc);
}

void CancellaCroce(engine::DrawingEngine& dbc, const QString& nomeDB, bool cancella)
{
    ApriDatabase(dbc, nomeDB);
    // A missing line is skipped, so with no cross shown only the refresh runs.
    for (const char* k : {"z", "w"}) {
        const QString chiave = QLatin1String(k);
        if (!CercaEntitaEsatta(dbc, chiave))
            continue;
        if (cancella)
            dbc.DbcDisegnaXor(chiave, CodiceElastico);
        dbc.DbcCancellaRecord();
    }
    // The view refresh runs even when neither line existed.
    dbc.DbcAggiorna();
    RilasciaDatabase(dbc);
}

void ElasticoRettangolo(engine::DrawingEngine& dbc, const QString& nomeDBApp, double currX,
                        double currY, double x, double y)
{
    ApriDatabase(dbc, nomeDBApp);
    dbc.DbcLayerCorrente(Linea);
    const double x0 = currX, y0 = currY;
    // Each side rewrites only the fields that depend on (x, y), since the corner (currX, currY) is
    // fixed at creation. Example: currX 0, currY 0, x 5, y 3 gives a (0,0)-(0,3), b (0,3)-(5,3), c
    // (5,3)-(5,0), d (5,0)-(0,0).
    AggiornaLinea(dbc, QStringLiteral("a"), Linea, x0, y0, x0, y, {{"VY2", y}});
    AggiornaLinea(dbc, QStringLiteral("b"), Linea, x0, y, x, y,
                  {{"VY1", y}, {"VX2", x}, {"VY2", y}});
    AggiornaLinea(dbc, QStringLiteral("c"), Linea, x, y, x, y0,
                  {{"VX1", x}, {"VY1", y}, {"VX2", x}});
    AggiornaLinea(dbc, QStringLiteral("d"), Linea, x, y0, x0, y0, {{"VX1", x}});
    Mostra(dbc, {"a", "b", "c", "d"});
    RilasciaDatabase(dbc);
}

} // namespace graphicdb
