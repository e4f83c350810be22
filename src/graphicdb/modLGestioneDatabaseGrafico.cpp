/*
 * Draws and reads the rectangles, polygons and grid lines of the graphic databases, and empties
 * the helper drawing. Rectangles go through one private helper that first deletes the helper
 * drawing's entities a to d and then draws a four-vertex polygon on the target layer, so zone
 * rectangles keep the corner order the zone reader expects. The readers walk the P section from a
 * polygon's key while the ID field still matches, copying VX1 and VY1 into vertex lists. Closing a
 * room polygon reads and removes the rubber line "a" before choosing the last vertices.
 */
#include "graphicdb/modLGestioneDatabaseGrafico.h"

#include "app/modGenerale.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/DatabaseAppoggio.h"
#include "graphicdb/IndiceEntita.h"
#include "graphicdb/RecordGrafici.h"

#include <cmath>

namespace graphicdb
{

namespace
{

// Two coordinates count as equal only when they differ by less than this: a difference of exactly
// 0.5 already counts as different.
constexpr double TolleranzaChiusura = 0.5; // drawing units

void Rettangolo(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& nomeDBApp,
                const QString& layer, int stile, double cx, double cy, double x2, double y2,
                QString* id)
{
    // Each deletion opens the helper database by itself; the target database is opened only
    // afterwards.
    for (const char* chiave : {"a", "b", "c", "d"})
        CancellaEntita(dbc, nomeDBApp, QLatin1String(chiave));
    ApriDatabase(dbc, nomeDB);
    dbc.DbcLayerCorrente(layer);
    if (id)
        dbc.DbcLineaCorrente(256);
    dbc.DbcIniziaPoligono(QString(), stile, QString());
    // The id is read right after the polygon starts, before any vertex; only a caller that asks
    // for it gets DbcLineaCorrente set to 256 as well.
    if (id)
        *id = dbc.DbcIDCorrente();
    // Vertices run first corner, (cx, y2), opposite corner, (x2, cy): the order VerticePoligono
    // describes for zones, so vertices 0 and 2 are opposite.
    dbc.DbcAggiungiVertice(cx, cy);
    dbc.DbcAggiungiVertice(cx, y2);
    dbc.DbcAggiungiVertice(x2, y2);
    dbc.DbcAggiungiVertice(x2, cy);
    RilasciaDatabase(dbc);
}

} // namespace

bool CancellaEntita(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& id)
{
    ApriDatabase(dbc, nomeDB);
    // Returns false when no entity has that key; nothing is deleted then.
    if (!CercaEntitaEsatta(dbc, id))
        return false;
    dbc.DbcCancellaRecord();
    dbc.DbcAggiorna();
    return true;
}

bool CancellaEntitaElastica(engine::DrawingEngine& dbc, const QString& nomeDB,
                            const QString& chiave)
{
    ApriDatabase(dbc, nomeDB);
    if (!CercaEntitaEsatta(dbc, chiave))
        return false;
    // Drawing the entity once more in XOR before deleting it takes its XOR image off the screen.
    dbc.DbcDisegnaXor(chiave, -256);
    dbc.DbcCancellaRecord();
    dbc.DbcAggiorna();
    return true;
}

ListaVertici LeggiPoligoniLayer(engine::DrawingEngine& dbc, const QString& nomeDB)
{
    ListaVertici vertici;
    ApriDatabase(dbc, nomeDB);
    const auto locale =
        IndiceEntita::DelSelezionato(dbc).SulLayer(IndiceEntita::Id::Da(QStringLiteral("1")));
    // Only the first entity on layer id 1 is read; Chiave keeps the ID as read, untrimmed, while
    // the walk compares trimmed ids.
    if (!locale.empty()) {
        dbc.DbcVaiARecord(int(locale.front()));
        const QString id = dbc.DbcLeggiCampo(QStringLiteral("ID"));
        const QString p = QStringLiteral("P");
        for (dbc.DbcCerca(p + id);
             InSezione(dbc, p) && dbc.DbcLeggiCampo(QStringLiteral("ID")).trimmed() == id.trimmed();
             dbc.DbcAvanza(1)) {
            VerticePoligono v;
            v.Chiave = dbc.DbcLeggiCampo(QStringLiteral("ID"));
            v.X = CampoNumerico(dbc, "VX1");
            v.Y = CampoNumerico(dbc, "VY1");
            vertici.append(v);
        }
    }
    RilasciaDatabase(dbc);
    return vertici;
}

ListaVertici LeggiVerticiPoligoni(engine::DrawingEngine& dbc, const QString& nomeDB)
{
    // The list starts with one blank vertex that the first polygon overwrites; with no zone
    // polygon that lone blank vertex is returned. Example: three zones give 12 vertices, Chiave 1
    // four times, then 2, then 3.
    ListaVertici vertici(1);
    int n = 0;
    ApriDatabase(dbc, nomeDB);
    // The zone layer's entities in key order, as a walk of the section
    // meets them.
    const IndiceEntita& indice = IndiceEntita::DelSelezionato(dbc);
    for (uint32_t record : indice.SulLayer(IndiceEntita::Id::Da(QStringLiteral("4")))) {
        const QString id = indice.Campo(record, QStringLiteral("ID"));
        ++n;
        // Polygon n takes slots 4(n-1) to 4n-1; the first reuses slot 0 instead of appending after
        // it.
        const int primo = n == 1 ? 0 : int(vertici.size());
        vertici.resize(primo + 4);
        for (int k = primo; k < primo + 4; ++k) {
            vertici[k] = VerticePoligono();
            vertici[k].IDPoligono = id;
            vertici[k].Chiave = QString::number(n);
        }
    }
    const QString p = QStringLiteral("P");
    // n > 0 skips the lone blank vertex; a polygon with fewer than four vertices leaves its
    // remaining slots at zero.
    for (int i = 0; n > 0 && i < vertici.size(); i += 4) {
        const QString id = vertici[i].IDPoligono.trimmed();
        int k = 0;
        for (dbc.DbcCerca(p + id);
             InSezione(dbc, p) && dbc.DbcLeggiCampo(QStringLiteral("ID")).trimmed() == id;
             dbc.DbcAvanza(1)) {
            // A polygon has four slots; further vertices have no place.
            if (k < 4) {
                vertici[i + k].X = CampoNumerico(dbc, "VX1");
                vertici[i + k].Y = CampoNumerico(dbc, "VY1");
            }
            ++k;
        }
    }
    RilasciaDatabase(dbc);
    return vertici;
}

void LeggiVerticiPoligono(engine::DrawingEngine& dbc, const QString& nomeDB,
                          const QString& idPoligono, ListaVertici& vertici)
{
    ApriDatabase(dbc, nomeDB);
    dbc.DbcCerca(QStringLiteral("P") + idPoligono);
    if (dbc.DbcTrovato()) {
        // Fills slots from 1, never slot 0, stopping at the list's size, at another id (compared
        // untrimmed) or at the end of the records: a list of size 5 takes at most four vertices.
        for (int k = 1; dbc.DbcLeggiCampo(QStringLiteral("ID")) == idPoligono &&
                        dbc.DbcFineRecord() == 0 && k < vertici.size();
             ++k) {
            vertici[k].Chiave = idPoligono;
            vertici[k].X = CampoNumerico(dbc, "VX1");
            vertici[k].Y = CampoNumerico(dbc, "VY1");
            dbc.DbcAvanza(1);
        }
    }
    RilasciaDatabase(dbc);
}

void ChiudiLocale(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& nomeDBApp,
                  const ListaVertici& punti)
{
    // The rubber line "a" ends at the cursor: its end tells which corner
    // the user was heading for.
    double yFine = 0;
    // The cursor's y is read in one open and the line deleted in another; yFine stays 0 when there
    // is no line "a".
    ApriDatabase(dbc, nomeDBApp);
    if (CercaEntitaEsatta(dbc, QStringLiteral("a")))
        yFine = CampoNumerico(dbc, "VY2");
    RilasciaDatabase(dbc);
    ApriDatabase(dbc, nomeDBApp);
    if (CercaEntitaEsatta(dbc, QStringLiteral("a"))) {
        dbc.DbcCancellaRecord();
        dbc.DbcAggiorna();
    }
    RilasciaDatabase(dbc);

    // With no points the rubber line is still removed but nothing is drawn.
    if (punti.isEmpty())
        return;
    ApriDatabase(dbc, nomeDB);
    dbc.DbcLayerCorrente(QStringLiteral("LOCALE"));
    dbc.DbcIniziaPoligono(QString(), 7, QString());
    // All points but the last go in as they are; the last is replaced by a closing step chosen by
    // how far it lies from the first.
    const int n = int(punti.size()) - 1;
    for (int i = 0; i < n; ++i)
        dbc.DbcAggiungiVertice(punti[i].X, punti[i].Y);

    const double x0 = punti[0].X, y0 = punti[0].Y;
    const double xn = punti[n].X, yn = punti[n].Y;
    // Example: first point (0, 0), last (10, 0.3): x differs but y does not, so the last vertex
    // becomes (10, 0) and the outline closes with a horizontal side.
    const bool xDiverse = xn >= x0 + TolleranzaChiusura || xn <= x0 - TolleranzaChiusura;
    const bool yDiverse = yn >= y0 + TolleranzaChiusura || yn <= y0 - TolleranzaChiusura;
    if (xDiverse && yDiverse) {
        dbc.DbcAggiungiVertice(xn, yn);
        // Both coordinates differ: the last point is kept and one corner added, (x0, yn) when the
        // cursor's y equals yn exactly, else (xn, y0).
        if (yn == yFine)
            dbc.DbcAggiungiVertice(x0, yn);
        else
            dbc.DbcAggiungiVertice(xn, y0);
    } else if (!xDiverse) {
        // x within tolerance: the last vertex takes the first point's x.
        dbc.DbcAggiungiVertice(x0, yn);
    } else {
        dbc.DbcAggiungiVertice(xn, y0);
    }
}

void SvuotaDisegnoAppoggio(engine::DrawingEngine& dbc, const QString& nomeDBApp)
{
    ApriDatabase(dbc, nomeDBApp);
    const QString e = QStringLiteral("E");
    dbc.DbcCerca(e);
    // Every record from the first E key on is deleted while its Section field still reads E.
    while (dbc.DbcFineRecord() == 0 && dbc.DbcLeggiCampo(QStringLiteral("Section")) == e) {
        dbc.DbcCancellaRecord();
        dbc.DbcAvanza(1);
    }

    QString idBlocco;
    const QString n = QStringLiteral("N");
    for (dbc.DbcCerca(n); InSezione(dbc, n); dbc.DbcAvanza(1)) {
        // Only the first N record described PILASTRO is removed, then every B record carrying its
        // id.
        if (dbc.DbcLeggiCampo(QStringLiteral("DESCR")).trimmed() == QLatin1String("PILASTRO")) {
            idBlocco = dbc.DbcLeggiCampo(QStringLiteral("ID")).trimmed();
            dbc.DbcCancellaRecord();
            break;
        }
    }
    if (!idBlocco.isEmpty()) {
        const QString b = QStringLiteral("B");
        for (dbc.DbcCerca(b); InSezione(dbc, b); dbc.DbcAvanza(1))
            if (dbc.DbcLeggiCampo(QStringLiteral("ID")).trimmed() == idBlocco)
                dbc.DbcCancellaRecord();
    }
    dbc.DbcAggiorna();
    RilasciaDatabase(dbc);
    RinnovaDatabaseAppoggio(dbc, nomeDBApp);
}

void DisegnaRettangoloVestizione(engine::DrawingEngine& dbc, const QString& nomeDB,
                                 const QString& nomeDBApp, double currX, double currY, double x2,
                                 double y2)
{
    Rettangolo(dbc, nomeDB, nomeDBApp, QStringLiteral("VESTIZIONE"), 7, currX, currY, x2, y2,
               nullptr);
}

QString DisegnaZona(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& nomeDBApp,
                    double currX, double currY, double x2, double y2)
{
    QString id;
    Rettangolo(dbc, nomeDB, nomeDBApp, QStringLiteral("ZONA"), 1, currX, currY, x2, y2, &id);
    return id;
}

void DisegnaGriglia(engine::DrawingEngine& dbc, const QString& nomeDBGrid, double primoNodoX,
                    double primoNodoY, double startX, double startY, double larghezza,
                    double altezza, double passoH, double passoV, double unita)
{
    // A step that is not positive would never reach the far border.
    if (!(passoH > 0 && passoV > 0 && unita > 0))
        return;
    // Steps are scaled by unita into drawing units.
    const double sx = passoH * unita;
    const double sy = passoV * unita;
    ApriDatabase(dbc, nomeDBGrid);
    dbc.DbcLayerCorrente(QStringLiteral("GRIGLIA"));
    // Each line from the first node by a whole number of steps, so that a
    // node on the far border is not lost to accumulated rounding.
    // At most lineeMassime lines a direction, whatever the steps.
    constexpr long lineeMassime = 10000;
    for (long k = 0; k < lineeMassime; ++k) {
        // Example: primoNodoY 0, sy 100, startY 0, altezza 250 gives lines at 0, 100 and 200; 300
        // ends the loop. The negated test also ends it on NaN.
        const double y = primoNodoY + double(k) * sy;
        if (!(y <= startY + altezza))
            break;
        // Horizontal lines span the whole width from startX, vertical ones the whole height from
        // startY.
        dbc.DbcAggiungiLinea(QString(), startX, y, startX + larghezza, y);
    }
    for (long k = 0; k < lineeMassime; ++k) {
        const double x = primoNodoX + double(k) * sx;
        if (!(x <= startX + larghezza))
            break;
        dbc.DbcAggiungiLinea(QString(), x, startY, x, startY + altezza);
    }
    RilasciaDatabase(dbc);
}

} // namespace graphicdb
