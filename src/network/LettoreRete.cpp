/*
 * Loads the project data that a network evaluation works on into a DisegnoRete. The pipe pieces
 * and the strip and door terminals come from the work database. The plant-room points come from
 * the main graphic database, and the strip connection inserts from the strip graphic database.
 * LeggiDisegnoRete fixes the call order, because LeggiAttacchi walks the strips that
 * LeggiTerminali has already added. Each graphic reader opens its database itself and releases it
 * at the end.
 */
#include "network/LettoreRete.h"

#include "db/Database.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "pipes/SimboloCentrale.h"

#include <QSqlQuery>

namespace network
{

namespace
{

// A null column stays empty, so a missing node type is told apart from type 0; any other value is
// narrowed to 16 bits.
std::optional<qint16> Codice(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return qint16(v.toInt());
}

// The rows read by column position, each moved into the drawing once: no
// record or field name per row.
void LeggiTubi(db::Database& d, DisegnoRete& disegno)
{
    // The column numbers used below follow this SELECT list, so adding or moving a column shifts
    // them all.
    QSqlQuery q = d.Interroga(QStringLiteral(
        "SELECT rowid, id_grafico, OrdineSegmento, Tipologia, VX1, VY1, VX2, VY2, Lunghezza, "
        "DBGraficoNodoI, DBGraficoNodoF, id_graficoNodoI, id_graficoNodoF, TipoNodoI, "
        "TipoNodoF FROM DatiTubi"));
    const auto testo = [&q](int c) { return q.value(c).toString().trimmed(); };
    while (q.next()) {
        PezzoTubo p;
        p.Riga = q.value(0).toLongLong();
        p.IDGrafico = testo(1);
        p.OrdineSegmento = q.value(2).toInt();
        p.Tipologia = qint16(q.value(3).toInt());
        p.VX1 = q.value(4).toDouble();
        p.VY1 = q.value(5).toDouble();
        p.VX2 = q.value(6).toDouble();
        p.VY2 = q.value(7).toDouble();
        p.Lunghezza = q.value(8).toDouble();
        p.DBGraficoNodoI = testo(9);
        p.DBGraficoNodoF = testo(10);
        p.IDGraficoNodoI = testo(11);
        p.IDGraficoNodoF = testo(12);
        p.TipoNodoI = Codice(q.value(13));
        p.TipoNodoF = Codice(q.value(14));
        disegno.Tubi.Aggiungi(std::move(p));
    }
    // The query is finished before Prepara, which runs once, after every pipe piece has been
    // added.
    q.finish();
    disegno.Tubi.Prepara();
}

// Strip pieces and door units, read by column position like the pipes.
void LeggiTerminali(db::Database& d, DisegnoRete& disegno)
{
    // The LEFT JOIN keeps a piece whose DatiCalidorane row is missing; HaCalidorana then turns
    // false, and TipoAndataRitorno and PortataLinea read as 0.
    QSqlQuery q = d.Interroga(QStringLiteral(
        "SELECT L.rowid, L.ID_Calidorane, L.Tipo, L.Verso, L.NumeroStriscia, L.Progr_DSerie, "
        "L.NumeroStrisciaSuDisegno, L.DPStriscia, L.id_graficoAttacco1, L.id_graficoAttacco2, "
        "L.id_graficoAttacco3, L.id_graficoAttacco4, C.ID, C.TipoAndataRitorno, C.PortataLinea "
        "FROM LunghezzeStriscie AS L LEFT JOIN DatiCalidorane AS C ON C.ID = L.ID_Calidorane "
        "ORDER BY L.rowid"));
    const auto testo = [&q](int c) { return q.value(c).toString().trimmed(); };
    while (q.next()) {
        PezzoStriscia s;
        s.Riga = q.value(0).toLongLong();
        s.ID_Calidorane = q.value(1).toInt();
        s.Tipo = qint16(q.value(2).toInt());
        s.Verso = qint16(q.value(3).toInt());
        s.NumeroStriscia = q.value(4).toInt();
        s.Progr_DSerie = q.value(5).toInt();
        s.NumeroStrisciaSuDisegno = q.value(6).toString();
        s.DPStriscia = q.value(7).toDouble();
        for (int i = 0; i < 4; ++i)
            s.Attacco[i] = testo(8 + i);
        s.HaCalidorana = !q.value(12).isNull();
        s.TipoAndataRitorno = qint16(q.value(13).toInt());
        s.PortataLinea = q.value(14).toDouble();
        disegno.Terminali.AggiungiStriscia(s);
    }
    q.finish();
    QSqlQuery u = d.Interroga(
        QStringLiteral("SELECT id_graficoAttacco1, id_graficoAttacco2, NumeroAerotermoSuDisegno, "
                       "DpUSP, PortataUSP FROM DatiUSP ORDER BY rowid"));
    while (u.next()) {
        UnitaPorta unita;
        unita.IDGraficoAttacco1 = u.value(0).toString().trimmed();
        unita.IDGraficoAttacco2 = u.value(1).toString().trimmed();
        unita.NumeroAerotermoSuDisegno = u.value(2).toString();
        unita.DpUSP = u.value(3).toDouble();
        unita.PortataUSP = u.value(4).toDouble();
        disegno.Terminali.AggiungiUnita(unita);
    }
    u.finish();
}

// The reference point of a block (its POINT record), (0, 0) without one.
void PuntoBlocco(engine::DrawingEngine& dbc, const QString& blocco, double& px, double& py)
{
    px = py = 0;
    const QString b = QStringLiteral("B");
    // Starts at the exact match of the block id in section B and stays on it while the records
    // remain in that section with the same ID. The first POINT record found sets the point.
    for (bool ok = graphicdb::CercaEsatta(dbc, b, blocco);
         ok && graphicdb::InSezione(dbc, b) && graphicdb::CampoTesto(dbc, "ID") == blocco;
         dbc.DbcAvanza(1)) {
        if (graphicdb::CampoTesto(dbc, "DESCR") == QLatin1String("POINT")) {
            px = graphicdb::CampoNumerico(dbc, "VX1");
            py = graphicdb::CampoNumerico(dbc, "VY1");
            return;
        }
    }
}

void LeggiCentrali(engine::DrawingEngine& dbc, const QString& nomeMain, DisegnoRete& disegno)
{
    using graphicdb::CampoNumerico;
    graphicdb::ApriDatabase(dbc, nomeMain);
    // Without a CENTRALE block no point is added, but the database is still released below.
    const QString blocco = graphicdb::IdBloccoPerNome(dbc, QStringLiteral("CENTRALE"));
    if (!blocco.isEmpty()) {
        double px = 0, py = 0;
        PuntoBlocco(dbc, blocco, px, py);
        // Inserts are told apart by this exact DESCR text, the spacing included.
        const QString inserto = QStringLiteral("INSERT    ") + blocco;
        const QString e = QStringLiteral("E");
        // Every record of section E is scanned. Each insert of the block gives one plant-room
        // point, found from its two vectors, its angle and the block's reference point.
        for (dbc.DbcCerca(e); graphicdb::InSezione(dbc, e); dbc.DbcAvanza(1)) {
            if (graphicdb::CampoTesto(dbc, "DESCR") != inserto)
                continue;
            double x = 0, y = 0;
            pipes::SimboloCentrale::PuntoAttacco(
                CampoNumerico(dbc, "VX1"), CampoNumerico(dbc, "VY1"), CampoNumerico(dbc, "VX2"),
                CampoNumerico(dbc, "VY2"), CampoNumerico(dbc, "RAD"), px, py, x, y);
            disegno.Centrali.emplace_back(x, y);
        }
    }
    graphicdb::RilasciaDatabase(dbc);
}

// The connection inserts of the paired and series strip pieces.
void LeggiAttacchi(engine::DrawingEngine& dbc, const QString& nomeCalid, DisegnoRete& disegno)
{
    using graphicdb::CampoNumerico;
    graphicdb::ApriDatabase(dbc, nomeCalid);
    // The ATTACCO block id and its reference point are stored in the drawing, beside the inserts
    // read below.
    disegno.IDBloccoAttacco = graphicdb::IdBloccoPerNome(dbc, QStringLiteral("ATTACCO"));
    if (!disegno.IDBloccoAttacco.isEmpty())
        PuntoBlocco(dbc, disegno.IDBloccoAttacco, disegno.PuntoAttaccoX, disegno.PuntoAttaccoY);
    for (const PezzoStriscia& s : disegno.Terminali.Strisce()) {
        // Only types 2 to 4, the paired and series strips, have their inserts read.
        if (s.Tipo < 2 || s.Tipo > 4)
            continue;
        for (const QString& id : s.Attacco) {
            // Empty ids, ids already read and ids with no graphic entity are skipped, so each
            // connection is read once.
            if (id.isEmpty() || disegno.Attacchi.contains(id) ||
                !graphicdb::CercaEntitaEsatta(dbc, id))
                continue;
            AttaccoDisegnato a;
            a.VX1 = CampoNumerico(dbc, "VX1");
            a.VY1 = CampoNumerico(dbc, "VY1");
            a.VX2 = CampoNumerico(dbc, "VX2");
            a.VY2 = CampoNumerico(dbc, "VY2");
            a.Descr = graphicdb::CampoTesto(dbc, "DESCR");
            a.Testo = dbc.DbcLeggiCampo(QStringLiteral("TEXT"));
            disegno.Attacchi.insert(id, a);
        }
    }
    graphicdb::RilasciaDatabase(dbc);
}

} // namespace

DisegnoRete LeggiDisegnoRete(db::Database& DbLavoro, engine::DrawingEngine& Dbc,
                             const QString& NomeDBMain, const QString& NomeDBCalid, double Unita)
{
    // Terminals must come before the connection inserts, which walk the strips already read.
    DisegnoRete disegno(Unita);
    LeggiTubi(DbLavoro, disegno);
    LeggiTerminali(DbLavoro, disegno);
    LeggiCentrali(Dbc, NomeDBMain, disegno);
    LeggiAttacchi(Dbc, NomeDBCalid, disegno);
    return disegno;
}

} // namespace network
