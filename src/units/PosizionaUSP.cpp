/*
 * Places new door units. The command-bar button opens the model-choice dialog, then canvas picks
 * repeat until one falls inside a zone that has a DatiZone row; the unit is calculated at that
 * zone's temperature, and InserisciUSP draws its block, two connections and label in the CALID
 * drawing and records its DatiUSP row in one change. After each unit the dialog opens again on the
 * model and material just used; the loop ends when the dialog is not confirmed, a pick is ended or
 * the project is gone.
 */
#include "units/PosizionaUSP.h"

#include "app/GestioneErrori.h"
#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "canvas/Canvas.h"
#include "canvas/Prompt.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "platform/MessageService.h"
#include "project/ModificaProgetto.h"
#include "project/mProgetto.h"
#include "units/DisegnoUSP.h"
#include "units/EtichettaUSP.h"
#include "units/PosizioniUSP.h"
#include "units/ZonaUSP.h"
#include "units/mSceltaUSP.h"

#include <QPointer>
#include <QScopeGuard>

namespace units
{

namespace
{

// Every entity of a new unit goes on this layer.
const QString Layer = QStringLiteral("LINEEAEROTERMI");

double TempMandata(project::mProgetto& p)
{
    db::DataControl& generali = p.DataDatiGenerali();
    if (generali.Aperto() && generali.RigaCorrente() >= 0)
        return generali.Rs()["TMandata"].Reale();
    db::Database dbLavoro(p.NomeFileLavoro());
    return dbLavoro.Valore(QStringLiteral("SELECT TMandata FROM DatiGenerali")).toDouble();
}

struct Zona {
    qint32 ID = 0;
    int numero = 0;
    double temperatura = 0;
};

std::optional<Zona> LeggiZona(project::mProgetto& p, const QString& idZona)
{
    db::Database dbLavoro(p.NomeFileLavoro());
    db::Recordset rs(dbLavoro,
                     QStringLiteral("SELECT ID, Zona, Temperatura FROM DatiZone WHERE "
                                    "TRIM(id_grafico) = ? ORDER BY ID"),
                     {idZona.trimmed()});
    // A zone polygon without a row, or whose row has an ID below 1, counts as no zone; with
    // several rows the lowest ID is read.
    if (rs.EOF_() || rs["ID"].Intero() < 1)
        return std::nullopt;
    return Zona{rs["ID"].Intero(), rs["Zona"].Intero(), rs["Temperatura"].Reale()};
}

} // namespace

void AvvisoUSP(int messaggio)
{
    platform::MsgBox(app::CaricaTesto(messaggio), platform::Pulsanti::OK,
                     platform::Icona::Esclamazione, app::CaricaTesto(70));
}

void PosizionaUSP::tlbFunzioniUSP_BtnClick(qint16 Indice)
{
    if (Indice != 0)
        return;
    // The canvas's running command is interrupted before the dialog opens.
    if (canvas::Canvas* c = canvas::Canvas::Di(p_))
        c->InterrompiComando();
    // The first dialog opens on model -1 and material 1.
    qint32 modello = -1;
    qint16 materiale = 1;
    ScegliEPosizionaUSP(modello, materiale);
}

void PosizionaUSP::ScegliEPosizionaUSP(qint32& modello, qint16& materiale)
{
    QPointer<project::mProgetto> vivo(&p_);
    for (;;) {
        mSceltaUSP scelta(&p_);
        scelta.SetProgetto(&p_);
        scelta.SetDBName(app::IMPOSTAZIONI.ARCHIVIOTH);
        scelta.SetTempMandata(TempMandata(p_));
        scelta.SetUSPId(modello);
        scelta.SetAggiornamento(false);
        scelta.SetMaterialeTubi(materiale);
        scelta.ApriScelta(modello, materiale);
        if (!vivo || !scelta.ChiusoConOK())
            return;
        // The next round's dialog opens on the choice just made, which also goes back to the
        // caller through the references.
        modello = scelta.USPId();
        materiale = scelta.MaterialeTubi();
        // false from Posiziona means the pick was ended, so the loop stops.
        if (!Posiziona(modello, scelta.USPNome(), materiale) || !vivo)
            return;
    }
}

bool PosizionaUSP::Posiziona(qint32 modello, const QString& nome, qint16 materiale)
{
    canvas::Canvas* c = canvas::Canvas::Di(p_);
    if (!c)
        return false;
    QPointer<project::mProgetto> vivo(&p_);
    canvas::Prompt::Scrivi(763);
    // The prompt is cleared on every way out of the loop.
    const auto fine = qScopeGuard([] { canvas::Prompt::Pulisci(); });
    for (;;) {
        double x = 0, y = 0;
        const int tasto = c->ChiediPunto(x, y);
        // Any key code other than 13 ends the placement.
        if (tasto != 13 || !vivo)
            return false;
        c->Aggancia(x, y);
        const QString idZona = ZonaDelPuntoUSP(p_.DBC(), p_.NomeDBGraficoMAIN, x, y);
        // A point in no known zone gets message 739 and another pick.
        const std::optional<Zona> zona = idZona.isEmpty() ? std::nullopt : LeggiZona(p_, idZona);
        if (!zona) {
            AvvisoUSP(739);
            continue;
        }
        const std::optional<RisultatoUSP> dati = CalcolaUSPProgetto(p_, modello, zona->temperatura);
        // A unit that carries no water cannot be placed.
        if (!dati || !(dati->portata > 0)) {
            AvvisoUSP(738);
            // true, so the dialog opens again rather than ending the command.
            return true;
        }
        const NuovaUSP u{x, y, idZona, zona->ID, zona->numero, modello, nome, materiale, *dati};
        app::ConGestioneErrori(QStringLiteral("PosizionaUSP"), [&] { InserisciUSP(p_, u); });
        // true even when the insertion failed, since ConGestioneErrori handles its error inside.
        return true;
    }
}

QString InserisciUSP(project::mProgetto& p, const NuovaUSP& u)
{
    // U turns the metre offsets into drawing units; H is the label height in metres.
    const double U = p.Unita;
    const double H = p.DimTestoCalid;
    QStringList ids;
    {
        project::ModificaProgetto modifica(p.NomeFileLavoro());
        db::Database& dbLavoro = modifica.Db();
        DisegnoUSP disegno(p.DBC(), p.NomeDBGraficoCALID);
        const QVariant massimo = dbLavoro.Valore(
            QStringLiteral("SELECT MAX(NumeroAerotermo) FROM DatiUSP WHERE ID_Zona = ?"),
            {u.IDZona});
        // One past the highest number in the zone, 1 for a zone with no units, gaps kept: zone 3
        // holding units 1 and 4 gets unit 5, drawn as "3,5S".
        const int numero = massimo.isNull() ? 1 : massimo.toInt() + 1;
        const QString numeroSuDisegno = NumeroSuDisegno(u.zona, numero);

        const QString idUSP =
            disegno.InserisciBlocco(Layer, QStringLiteral("AEROTERMOSB"), u.x, u.y, U, 0);
        // The connections stand where step 0 of the positions table puts them: with U = 100 and
        // the unit at (1000, 2000), the return is at (975, 1945) and the supply at (1025, 1945).
        const QString idRitorno = disegno.InserisciBlocco(Layer, QStringLiteral("ATTACCO"),
                                                          u.x - 0.25 * U, u.y - 0.55 * U, U, 0);
        disegno.Scrivi(idRitorno, QStringLiteral("ECOLOR"), QStringLiteral("4"));
        disegno.Scrivi(idRitorno, QStringLiteral("TEXT"), QStringLiteral("USPR"));
        const QString idMandata = disegno.InserisciBlocco(Layer, QStringLiteral("ATTACCO"),
                                                          u.x + 0.25 * U, u.y - 0.55 * U, U, 0);
        disegno.Scrivi(idMandata, QStringLiteral("ECOLOR"), QStringLiteral("6"));
        disegno.Scrivi(idMandata, QStringLiteral("TEXT"), QStringLiteral("USPA"));
        // 0.1, not 0: the label of a unit just placed.
        const QString idTesto = disegno.AggiungiTesto(Layer, QStringLiteral("NUMERICALID"), u.x,
                                                      u.y + (H / 2 + 0.65) * U, H * U, 0.1,
                                                      TestoEtichetta(numeroSuDisegno, u.nome));
        // The label is moved clear of other texts before the row records its id.
        LiberaEtichettaUSP(p, disegno, idUSP, idTesto);

        // id_graficoAttacco1 takes the supply and id_graficoAttacco2 the return, the pairing
        // RiposizionaTestoEAttacchiUSP relies on.
        dbLavoro.Execute(
            QStringLiteral("INSERT INTO DatiUSP (ID_Zona, id_graficoUSP, id_graficoAttacco1, "
                           "id_graficoAttacco2, id_graficoZona, id_graficoTesto, IDAerotermo, "
                           "NomeAerotermo, NumeroAerotermo, NumeroAerotermoSuDisegno, "
                           "PortataUSP, DpUSP, ResaUSP, ContH2O, TipoTubi, PortataAriaUSP) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {u.IDZona, idUSP, idMandata, idRitorno, u.idZona.trimmed(), idTesto, u.modello, u.nome,
             numero, numeroSuDisegno, u.dati.portata, u.dati.dp, u.dati.resa, u.dati.contH2O,
             u.materiale, u.dati.portataAria});
        modifica.Conferma();
        ids = {idUSP, idRitorno, idMandata, idTesto};
    }
    // The four entities are highlighted only after the change has been confirmed and left; errors
    // here are ignored.
    engine::DrawingEngine& dbc = p.DBC();
    app::IgnoraErrori([&] {
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(p.NomeDBGraficoCALID);
        for (const QString& id : ids)
            dbc.DbcEvidenzia(id, 256);
        dbc.DbcSelezionaDatabase(QString());
    });
    // ids holds block, return, supply and label in that order.
    return ids.first();
}

} // namespace units
