/*
 * Helpers shared by the strip move and resize edits. RigaStrisciaCorrente reads the
 * LunghezzeStriscie row of the grid's current row, LeggiStriscia and ModificaStriscia read and
 * write entities of the CALID graphic database, and SpostaTubi drags attached pipe ends through
 * the pipe extension. Each graphic access opens the CALID database on the engine, finds the entity
 * and releases it before returning, so the calls stand alone and may come in any order.
 */
#include "strips/StrisciaDisegnata.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "platform/MessageService.h"
#include "project/EstensioneMancante.h"
#include "project/EstensioneTubi.h"
#include "project/mProgetto.h"

namespace strips
{

namespace
{

// Strip connections are recorded by the pipe rows under this name.
const QString DBCalid = QStringLiteral("DBCCalid");

project::EstensioneTubi* Tubi(project::mProgetto& p)
{
    // Null when no pipe extension is installed.
    return p.Estensione<project::EstensioneTubi>();
}

} // namespace

std::optional<RigaStrisciaDisegnata> RigaStrisciaCorrente(project::mProgetto& p)
{
    db::DataControl& lunghezze = p.dbDatiLunghezze();
    // With no current row there is nothing to read.
    if (lunghezze.RecordSource().isEmpty() || !lunghezze.Aperto() || lunghezze.Rs().EOF_() ||
        lunghezze.Rs().BOF_())
        return std::nullopt;
    // The row is read again from the work file by its ID rather than from the grid's fields.
    const qint32 id = qint32(lunghezze.Rs()["ID"].Lungo());
    db::Database d(p.NomeFileLavoro());
    db::Recordset rs(d, QStringLiteral("SELECT * FROM LunghezzeStriscie WHERE ID = ?"), {id});
    if (rs.EOF_())
        return std::nullopt;
    RigaStrisciaDisegnata r;
    r.ID = id;
    r.IDCalidorane = qint32(rs["ID_Calidorane"].Lungo());
    r.IDZona = qint32(rs["ID_Zona"].Lungo());
    r.idZona = rs["id_graficoZona"].Testo().trimmed();
    r.idStriscia = rs["id_graficoStriscia"].Testo().trimmed();
    r.idTesto = rs["id_graficoTesto"].Testo().trimmed();
    // Columns id_graficoAttacco1 to 4 fill indexes 0 to 3.
    for (int k = 0; k < 4; ++k)
        r.idAttacchi[size_t(k)] =
            rs[QStringLiteral("id_graficoAttacco%1").arg(k + 1)].Testo().trimmed();
    // Null columns read as 0, and the move and resize edits refuse an orientation of 0.
    r.orientamento = rs["Orientamento"].IsNull() ? 0 : rs["Orientamento"].Intero();
    r.verso = rs["Verso"].IsNull() ? 0 : rs["Verso"].Intero();
    r.tipo = rs["Tipo"].IsNull() ? 0 : rs["Tipo"].Intero();
    r.larghezza = rs["LarghezzaStriscia"].IsNull() ? 0 : rs["LarghezzaStriscia"].Reale();
    return r;
}

std::optional<GeometriaStriscia> LeggiStriscia(project::mProgetto& p, const QString& id)
{
    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoCALID);
    std::optional<GeometriaStriscia> g;
    // VX1 and VY1 give the centre, VX2 and VY2 the sizes, as EstremoColpito reads them.
    if (graphicdb::CercaEntitaEsatta(dbc, id))
        g = GeometriaStriscia{
            graphicdb::CampoNumerico(dbc, "VX1"), graphicdb::CampoNumerico(dbc, "VY1"),
            graphicdb::CampoNumerico(dbc, "VX2"), graphicdb::CampoNumerico(dbc, "VY2"),
            graphicdb::CampoNumerico(dbc, "RAD")};
    // Released whether or not the entity was found.
    graphicdb::RilasciaDatabase(dbc);
    return g;
}

void AvvisoStriscia(const QString& testo)
{
    platform::MsgBox(testo, platform::Pulsanti::OK, platform::Icona::Esclamazione);
}

QString TestoStrisciaSenzaRiga()
{
    return app::CaricaTesto(990);
}

QString TestoStrisciaNonDisegnata()
{
    return app::CaricaTesto(991);
}

bool ModificaStriscia::Punto(const QString& id, double& x, double& y)
{
    engine::DrawingEngine& dbc = p_.DBC();
    graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoCALID);
    // x and y are left unchanged when the entity is not found.
    const bool trovato = graphicdb::CercaEntitaEsatta(dbc, id);
    if (trovato) {
        x = graphicdb::CampoNumerico(dbc, "VX1");
        y = graphicdb::CampoNumerico(dbc, "VY1");
    }
    graphicdb::RilasciaDatabase(dbc);
    return trovato;
}

bool ModificaStriscia::Scrivi(const QString& id, const char* campo, double valore)
{
    // The number is turned into text with app::TestoNumerico and written as text.
    return Scrivi(id, campo, app::TestoNumerico(valore));
}

bool ModificaStriscia::Scrivi(const QString& id, const char* campo, const QString& testo)
{
    engine::DrawingEngine& dbc = p_.DBC();
    graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoCALID);
    const bool trovato = graphicdb::CercaEntitaEsatta(dbc, id);
    if (trovato) {
        // The field is written, then DbcAggiorna stores the entity.
        dbc.DbcScriviCampo(QLatin1String(campo), testo);
        dbc.DbcAggiorna();
    }
    graphicdb::RilasciaDatabase(dbc);
    return trovato;
}

void ModificaStriscia::SpostaTubi(const QString& idAttacco, double vx, double vy, double nx,
                                  double ny)
{
    project::EstensioneTubi* tubi = Tubi(p_);
    if (!tubi)
        return;
    try {
        // No pipe at the node, or a missing extension, moves nothing.
        if (!tubi->EsisteTuboAlNodo(idAttacco, DBCalid))
            return;
    } catch (const project::EstensioneMancante&) {
        return;
    }
    tubi->AggiornaTuboAlNodo(idAttacco, DBCalid, vx, vy, nx, ny);
}

} // namespace strips
