/*
 * Handles the zone rectangles drawn on a project window's canvas. Each corner is snapped to the
 * building outline and to the zones already drawn. The second corner is checked, and then
 * RegistraZona writes the DatiZone and DatiCalidorane rows in one transaction. It calls back to
 * draw, colour and layer the polygon, so the entity id reaches both rows before the commit. All
 * shared state lives in the mProgetto given at construction: the last accepted click
 * (Curr_X_Click, Curr_Y_Click), the snap tolerance, the unit, the colour table and index, and the
 * data controls that are refreshed afterwards. AgganciaPuntoAlLocale must come before
 * CreaZonaDaPoligono, which reads its first corner from those click fields.
 */
#include "project/ZoneProgetto.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "engine/DisegnoIlleggibile.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/Geometria.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "project/ModificaProgetto.h"
#include "project/mProgetto.h"
#include "ui/buttonbar/sdBar.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace project
{

namespace
{

// Rounds by formatting the value with app::Formatta and parsing the text back, so the stored
// number matches what the application's formatting produces.
double Arrotonda(double v, int decimali)
{
    return app::ValoreNumerico(app::Formatta(v, decimali));
}

// "POLYGON" padded to the ten characters of the entity type, then the style.
QString DescrizionePoligono(const QString& stile)
{
    // Only the first seven characters are tested in AggiornaStileZone, so the padding keeps the
    // style at a fixed offset without breaking that check.
    return QStringLiteral("POLYGON   ") + stile;
}

} // namespace

// Signs are dropped, so the corners can come in either order. Example with unita 100, deltaX -430
// and deltaY 320: the area is round(4.3 × 3.2 = 13.76) = 14, while the sides are 4 and 3. The area
// is therefore not the product of the rounded sides. A zero delta gives a zero side and a zero
// area.
MisureZona CalcolaMisureZona(double deltaX, double deltaY, double unita)
{
    MisureZona m;
    m.Sup_pianta = Arrotonda(std::abs(deltaX / unita) * std::abs(deltaY / unita), 0);
    m.LatoX = Arrotonda(Arrotonda(std::abs(deltaX) / unita, 0), 2);
    m.LatoY = Arrotonda(Arrotonda(std::abs(deltaY) / unita, 0), 2);
    return m;
}

qint64 RegistraZona(const QString& fileLavoro, const MisureZona& misure,
                    const QString& orientamento, const QString& tipoAttacco,
                    const std::function<QString()>& disegna)
{
    // The transaction covers every write below; nothing is kept unless Commit is reached,
    // including when disegna throws.
    db::Database dbLavoro(fileLavoro);
    db::Transaction tx(dbLavoro);
    // Takes one above the highest zone number; on an empty table COALESCE makes it 1.
    const qint64 numero =
        dbLavoro.Valore(QStringLiteral("SELECT COALESCE(MAX(Zona), 0) + 1 FROM DatiZone"))
            .toLongLong();
    // The default name follows the number unless another zone already has it.
    QSet<QString> nomi;
    db::Recordset altre(dbLavoro, QStringLiteral("SELECT Descrizione FROM DatiZone"));
    for (altre.MoveFirst(); !altre.EOF_(); altre.MoveNext())
        nomi.insert(altre["Descrizione"].Testo().trimmed());
    // The name search starts at the number and skips taken names. With numero 3 and names Z-3 and
    // Z-4 already present, the new zone is called Z-5. Names are compared trimmed.
    qint64 suffisso = numero;
    while (nomi.contains(QStringLiteral("Z-%1").arg(suffisso)))
        ++suffisso;

    db::Recordset zone(dbLavoro, QStringLiteral("DatiZone"));
    zone.AddNew();
    // The key is read right after AddNew. It links the strip row and the two later id_grafico
    // updates to this zone.
    const qint64 id = zone["ID"].Lungo();
    zone["Zona"] = numero;
    zone["Descrizione"] = QStringLiteral("Z-%1").arg(suffisso);
    zone["Sup_pianta"] = misure.Sup_pianta;
    zone["LatoX"] = misure.LatoX;
    zone["LatoY"] = misure.LatoY;
    // The row is stored first so that the schema's default for Altezza CL is filled in, and only
    // then is the volume computed from it.
    zone.Update();
    // The volume takes the height the schema gives a new row.
    const QVariant altezza = zone["Altezza CL"].Valore();
    // A null height gives a volume of 0. Otherwise, for example, a height of 2.7 on 14 m² gives
    // 37.8 in both volume fields.
    const double volume = (altezza.isNull() ? 0.0 : altezza.toDouble()) * misure.Sup_pianta;
    zone.Edit();
    zone["VolumeZona"] = volume;
    zone["VolumeZonaCB"] = volume;
    zone.Update();

    db::Recordset strisce(dbLavoro, QStringLiteral("DatiCalidorane"));
    strisce.AddNew();
    strisce["IDZona"] = id;
    strisce["Orientamento"] = orientamento;
    strisce["lblAndataRitorno"] = tipoAttacco;
    strisce.Update();

    // Sets three stored button states in DatiGenerali to true in the same transaction as the zone.
    dbLavoro.Execute(QStringLiteral("UPDATE DatiGenerali SET StatoBtn3 = ?, StatoBtn4 = ?, "
                                    "StatoBtn8 = ?"),
                     {true, true, true});

    // The polygon once the rows are in; its id goes into both rows.
    const QString idGrafico = disegna();
    dbLavoro.Execute(QStringLiteral("UPDATE DatiZone SET id_grafico = ? WHERE ID = ?"),
                     {idGrafico, id});
    dbLavoro.Execute(QStringLiteral("UPDATE DatiCalidorane SET id_grafico = ? WHERE IDZona = ?"),
                     {idGrafico, id});
    tx.Commit();
    return id;
}

// Each snap works on the point the previous one left. The order is: outline vertices, outline
// edges, then zone vertices and zone polygons.
void ZoneProgetto::Aggancia(double& x, double& y)
{
    engine::DrawingEngine& dbc = p_.DBC();
    const graphicdb::ListaVertici profilo =
        graphicdb::LeggiPoligoniLayer(dbc, p_.NomeDBGraficoMAIN);
    graphicdb::ListaVertici zone = graphicdb::LeggiVerticiPoligoni(dbc, p_.NomeDBGraficoMAIN);
    const double tol = p_.TolleranzaAggancio;
    graphicdb::PuntoSuVertice(x, y, profilo, tol);
    graphicdb::PuntoSuPerimetro(x, y, profilo, tol);
    // The list holds one empty slot when there is no zone.
    if (zone.size() >= 3) {
        graphicdb::PuntoSuVertice(x, y, zone, tol);
        graphicdb::PuntoSuPoligono(x, y, zone, tol);
    }
}

bool ZoneProgetto::AgganciaPuntoAlLocale(double& x, double& y)
{
    Aggancia(x, y);
    // A zone's corner lies in the building or on its outline.
    if (!DentroLocale(x, y, x, y))
        return false;
    p_.Curr_X_Click = x;
    p_.Curr_Y_Click = y;
    return true;
}

bool ZoneProgetto::CreaZonaDaPoligono(double& x, double& y, QString& idGrafico,
                                      const QString& orientamento, const QString& tipoAttacco,
                                      int* rifiuto)
{
    // The second corner is snapped like the first before any test.
    Aggancia(x, y);
    engine::DrawingEngine& dbc = p_.DBC();
    const graphicdb::ListaVertici zone = graphicdb::LeggiVerticiPoligoni(dbc, p_.NomeDBGraficoMAIN);
    int motivo = 0;
    // Only the first failing test sets the reason, and *rifiuto is written on success too, as 0.
    if (graphicdb::SegmentoObliquo(p_.Curr_X_Click, p_.Curr_Y_Click, x, y) != 1)
        motivo = 278;
    else if (!DentroLocale(p_.Curr_X_Click, p_.Curr_Y_Click, x, y))
        motivo = 997;
    else if (graphicdb::PoligoniSiIntersecano(p_.Curr_X_Click, p_.Curr_Y_Click, x, y, zone) != 1)
        motivo = 996;
    if (rifiuto)
        *rifiuto = motivo;
    if (motivo)
        return false;

    // Counts the distinct polygon ids among the zone vertices; blank ids, such as the empty slot,
    // are skipped. The count picks the new zone's colour.
    QSet<QString> presenti;
    for (const graphicdb::VerticePoligono& v : zone)
        if (!v.IDPoligono.trimmed().isEmpty())
            presenti.insert(v.IDPoligono.trimmed());
    const MisureZona misure = CalcolaMisureZona(p_.Curr_X_Click - x, p_.Curr_Y_Click - y, p_.Unita);
    // These are fixed copies of both corners for the drawing callback.
    const double x1 = p_.Curr_X_Click, y1 = p_.Curr_Y_Click, x2 = x, y2 = y;
    idGrafico.clear();
    // Saved because ColoraZona advances the colour index; both failure paths put it back.
    const qint16 coloreZona = p_.IndiceColoreZona;
    try {
        // No half-made zone: rows and polygon are one change.
        ModificaProgetto modifica(p_.NomeFileLavoro());
        RegistraZona(p_.NomeFileLavoro(), misure, orientamento, tipoAttacco, [&] {
            idGrafico = graphicdb::DisegnaZona(dbc, p_.NomeDBGraficoMAIN, p_.NomeDBGraficoAPP, x1,
                                               y1, x2, y2)
                            .trimmed();
            ColoraZona(idGrafico, int(presenti.size()));
            CreaLayerStrisce(idGrafico);
            return idGrafico;
        });
        modifica.Conferma();
    } catch (const engine::DisegnoIlleggibile& e) {
        p_.IndiceColoreZona = coloreZona;
        idGrafico.clear();
        app::RifiutaDisegnoIlleggibile(e);
        return false;
    } catch (const platform::Errore& e) {
        p_.IndiceColoreZona = coloreZona;
        idGrafico.clear();
        platform::MsgBox(
            app::TestoMostraErrore(e.Numero(), QStringLiteral("Crea zona"), e.Descrizione()),
            platform::Pulsanti::OK, platform::Icona::Critica, app::TitoloMostraErrore(e.Numero()));
        return false;
    }

    // The grids are refreshed only after success, so they show the new zone and strip rows.
    p_.DataDatiZone().Refresh();
    p_.DataDatiCalid().Refresh();
    // Buttons 2 to 4 of the option bar become available once a zone exists.
    for (qint16 i = 2; i <= 4; ++i)
        p_.sdOptions()->SetBottoneAbilitato(i, true);
    return true;
}

bool ZoneProgetto::DentroLocale(double x1, double y1, double x2, double y2)
{
    const graphicdb::ListaVertici profilo =
        graphicdb::LeggiPoligoniLayer(p_.DBC(), p_.NomeDBGraficoMAIN);
    // With no usable outline, every position counts as inside.
    if (profilo.size() < 3)
        return true; // no outline to lie in
    QPolygonF poligono;
    for (const graphicdb::VerticePoligono& v : profilo)
        poligono << QPointF(v.X, v.Y);
    QPainterPath locale;
    locale.addPolygon(poligono);
    locale.closeSubpath();
    // A zone may run along the outline: it is tested a hair inside itself;
    // a corner alone (a flat rectangle) a hair round itself.
    const QRectF zona = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    // The margin scales with the zone size and is never below 1e-6. A 10 × 4 zone gets 1e-5, so a
    // side lying exactly on the outline still counts as contained once shrunk.
    const double margine = 1e-6 * std::max({1.0, zona.width(), zona.height()});
    // A point or a line has no interior to contain, so it is grown by the margin and only needs to
    // touch the outline's area.
    if (zona.width() == 0 || zona.height() == 0)
        return locale.intersects(zona.adjusted(-margine, -margine, margine, margine));
    return locale.contains(zona.adjusted(margine, margine, -margine, -margine));
}

void ZoneProgetto::ColoraZona(const QString& idGrafico, int presenti)
{
    const int colori = int(p_.ColoriZone.size());
    // The colour follows the number of zones present. With 6 colours and 7 zones, index 1 is used
    // and the next index becomes 2.
    const int indice = presenti % colori;
    engine::DrawingEngine& dbc = p_.DBC();
    graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoMAIN);
    // If the entity is not found, nothing is written, but the database is still released and the
    // index still advances.
    if (graphicdb::CercaEntitaEsatta(dbc, idGrafico)) {
        const QString colore = QString::number(p_.ColoriZone[size_t(indice)]);
        // The same table value goes into both ECOLOR and TEXT.
        dbc.DbcScriviCampo(QStringLiteral("ECOLOR"), colore);
        dbc.DbcScriviCampo(QStringLiteral("TEXT"), colore);
        dbc.DbcAggiorna();
    }
    graphicdb::RilasciaDatabase(dbc);
    p_.IndiceColoreZona = qint16((indice + 1) % colori);
}

void ZoneProgetto::CreaLayerStrisce(const QString& idGrafico)
{
    engine::DrawingEngine& dbc = p_.DBC();
    graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoCALID);
    // The layer is created in the strip drawing and named after the zone polygon's id, so each
    // zone's strips have a layer of their own.
    dbc.DbcCreaLayer(idGrafico, 7, 2);
    graphicdb::RilasciaDatabase(dbc);
}

void ZoneProgetto::DisegnaRettangoloGrClick(double X, double Y)
{
    // Draws the rectangle from the last accepted click to the given point.
    graphicdb::DisegnaRettangoloVestizione(p_.DBC(), p_.NomeDBGraficoMAIN, p_.NomeDBGraficoAPP,
                                           p_.Curr_X_Click, p_.Curr_Y_Click, X, Y);
}

void ZoneProgetto::AggiornaStileZone(const QString& stile)
{
    db::DataControl& dati = p_.DataDatiZone();
    // Does nothing when the zone data is closed or has no rows.
    if (!dati.Aperto() || dati.Rs().RecordCount() == 0)
        return;
    engine::DrawingEngine& dbc = p_.DBC();
    // A drawing that cannot be read (told at the opening) has no zones to show.
    if (dbc.DbcIlleggibile(p_.NomeDBGraficoMAIN)) {
        p_.RidisegnaTutto();
        return;
    }
    db::Recordset& rs = dati.Rs();
    const int campo = rs.IndiceCampo(QStringLiteral("id_grafico"));
    graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoMAIN);
    for (int riga = 0; riga < rs.RecordCount(); ++riga) {
        const QString id = rs.ValoreRiga(riga, campo).toString();
        // Rows whose id has no matching entity are skipped quietly.
        if (!graphicdb::CercaEntitaEsatta(dbc, id))
            continue;
        if (dbc.DbcLeggiCampo(QStringLiteral("DESCR")).left(7) == QLatin1String("POLYGON")) {
            dbc.DbcScriviCampo(QStringLiteral("DESCR"), DescrizionePoligono(stile));
            dbc.DbcScriviCampo(QStringLiteral("ELINE"), QStringLiteral("256"));
        } else {
            // Any entity that is not a polygon shows one message for each such row and is left
            // unchanged.
            platform::MsgBox(app::CaricaTesto(787)); // "Error"
        }
    }
    // The engine update runs once after every row has been handled.
    dbc.DbcAggiorna();
    graphicdb::RilasciaDatabase(dbc);
    p_.RidisegnaTutto();
}

void ZoneProgetto::EvidenziaZonaSelezionata(const QString& idGrafico, const QString& stile,
                                            bool ridisegna)
{
    engine::DrawingEngine& dbc = p_.DBC();
    // Unlike AggiornaStileZone, an unreadable drawing here does nothing at all, not even a redraw.
    if (dbc.DbcIlleggibile(p_.NomeDBGraficoMAIN))
        return;
    graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoMAIN);
    if (graphicdb::CercaEntitaEsatta(dbc, idGrafico)) {
        dbc.DbcScriviCampo(QStringLiteral("DESCR"), DescrizionePoligono(stile));
        dbc.DbcScriviCampo(QStringLiteral("ELINE"), QStringLiteral("256"));
    }
    // The update runs even when the entity was not found.
    dbc.DbcAggiorna();
    graphicdb::RilasciaDatabase(dbc);
    if (ridisegna)
        p_.RidisegnaTutto();
}

void ZoneProgetto::RinumeraZone()
{
    {
        db::Database dbLavoro(p_.NomeFileLavoro());
        db::Transaction tx(dbLavoro);
        // Ordering by Zona keeps the relative order: numbers 1, 3, 4 become 1, 2, 3.
        db::Recordset rs(dbLavoro, QStringLiteral("SELECT ID, Zona FROM DatiZone ORDER BY Zona"));
        int numero = 1;
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
            rs.Edit();
            rs["Zona"] = numero++;
            rs.Update();
        }
        tx.Commit();
    }
    p_.DataDatiZone().Refresh();
    p_.DataDatiCalid().Refresh();
}

} // namespace project
