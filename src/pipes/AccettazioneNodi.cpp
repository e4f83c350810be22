/*
 * Decides which network node a clicked point is for the run being drawn. AcquisisciNodoTubo
 * chooses, by interaction mode, an ordered list of checks, each a lambda over one Verifica method
 * that may move X and Y onto the node it finds; the list ends at the first acceptance or at a
 * refusal that counts. The checks share StatoTubo s_, which holds at most two nodes, the start
 * then the end, and record through Registra. When an end node is checked, it is compared with the
 * start to refuse pairs of node kinds that cannot be joined. Strip connections and strip numbers
 * are read from LunghezzeStriscie in the work database.
 */
#include "pipes/AccettazioneNodi.h"

#include "app/TabellaStringhe.h"
#include "db/Database.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/RecordTubi.h"
#include "graphicdb/RicercheNelPunto.h"
#include "pipes/ArchivioTubi.h"
#include "pipes/SimboloCentrale.h"
#include "platform/MessageService.h"
#include "project/mProgetto.h"

#include <cmath>
#include <functional>
#include <vector>

namespace pipes
{

namespace
{

const QString Attacco = QStringLiteral("ATTACCO");

// Any layer other than ANDATA and RITORNO, e.g. ANDATARITORNO, is a node on both sides.
qint16 TipoDelLayer(const QString& layer)
{
    if (layer == QLatin1String("ANDATA"))
        return TipoNodo::SuAndata;
    if (layer == QLatin1String("RITORNO"))
        return TipoNodo::SuRitorno;
    return TipoNodo::SuAndataRitorno;
}

// Any other code, such as A, R or AR, is a plain strip connection.
qint16 TipoDelCodice(const QString& codice)
{
    if (codice == QLatin1String("ABB"))
        return TipoNodo::Abbinato;
    if (codice == QLatin1String("DSA"))
        return TipoNodo::DSerieAndata;
    if (codice == QLatin1String("DSR"))
        return TipoNodo::DSerieRitorno;
    if (codice == QLatin1String("BSE"))
        return TipoNodo::BSerie;
    return TipoNodo::Striscia;
}

// A connection may sit in any of the four attachment columns, so each id is bound four times.
const QString ConAttacco =
    QStringLiteral("(id_graficoAttacco1 = ? OR id_graficoAttacco2 = ? OR id_graficoAttacco3 = ? OR "
                   "id_graficoAttacco4 = ?)");

} // namespace

// Number 0 refuses without a box and leaves messaggio_ false, which lets a header check fall
// through to the next.
AccettazioneNodi::Esito AccettazioneNodi::Rifiuta(int messaggio)
{
    if (messaggio) {
        platform::MsgBox(app::CaricaTesto(messaggio));
        messaggio_ = true;
    }
    return Esito::Rifiutato;
}

AccettazioneNodi::Esito AccettazioneNodi::Registra(NodoTubo nodo)
{
    // A third node is refused without a message.
    if (s_.NumeroNodiTubo < 0 || s_.NumeroNodiTubo > 1)
        return Esito::Rifiutato;
    s_.NodiTubo[size_t(s_.NumeroNodiTubo)] = std::move(nodo);
    ++s_.NumeroNodiTubo;
    return Esito::Accettato;
}

bool AccettazioneNodi::AcquisisciNodoTubo(qint16 modo, double& X, double& Y)
{
    messaggio_ = false;
    motivo_ = 0;
    if (s_.NumeroNodiTubo > 1)
        return false;
    // Tolerance of 0.01·Unita per axis (10 for Unita 1000): an end this close to the start is
    // refused, so a run cannot end where it began.
    const double cm = 0.01 * p_.Unita;
    if (NodoFinale() && std::abs(s_.XInizio - X) < cm && std::abs(s_.YInizio - Y) < cm)
        return false;

    using Verifica = std::function<Esito()>;
    // The checks hold X and Y by reference, so a point moved by one check is what later checks and
    // the caller see.
    auto attacco = [&](const char* c) {
        return [this, c, &X, &Y] { return VerificaNodoAttacco(QLatin1String(c), X, Y); };
    };
    auto tubo = [&](const char* l) {
        return [this, l, &X, &Y] { return VerificaNodoTubo(QLatin1String(l), X, Y); };
    };
    auto usp = [&](const char* c) {
        return [this, c, &X, &Y] { return VerificaNodoUSP(QLatin1String(c), X, Y); };
    };
    // A check marked `testate` lets a silent refusal fall through to the
    // next check (the header connections of a return run).
    struct Passo {
        Verifica verifica;
        bool testata = false;
    };
    std::vector<Passo> passi;
    // 22/23 may join any node, 25/26 only supply nodes, 28/29 return nodes with the header
    // connections tried first; any other mode is refused without checks.
    switch (modo) {
    case 22:
    case 23:
        // The plant room is tried first, so a point near it is taken as the plant room before any
        // pipe there.
        passi = {{[&] { return VerificaNodoCentrale(X, Y); }},
                 {attacco("AR")},
                 {tubo("ANDATARITORNO")},
                 {tubo("RITORNO")},
                 {tubo("ANDATA")},
                 {usp("USPAR")},
                 {[&] { return VerificaNodoLibero(X, Y); }}};
        break;
    case 25:
    case 26:
        passi = {{attacco("A")}, {tubo("ANDATARITORNO")}, {tubo("ANDATA")}, {usp("USPA")}};
        break;
    case 28:
    case 29:
        passi = {{attacco("BSE"), true},  {attacco("DSR"), true},
                 {attacco("DSA"), true},  {attacco("ABB"), true},
                 {tubo("ANDATARITORNO")}, {tubo("RITORNO")},
                 {attacco("R")},          {usp("USPR")}};
        break;
    default:
        return false;
    }
    for (const Passo& passo : passi) {
        const Esito e = passo.verifica();
        if (e == Esito::Accettato)
            return true;
        // Nessuno goes on to the next check; a refusal stops the list unless it is a silent
        // refusal by a header step.
        if (e == Esito::Rifiutato && (!passo.testata || messaggio_))
            return false;
    }
    // Nothing a run of this kind joins: the prompt line says what it joins
    // (a run of one pipe never joins the plant room).
    if (!messaggio_)
        motivo_ = CentraleVicina(X, Y)       ? 998
                  : modo == 25 || modo == 26 ? 961
                  : modo == 28 || modo == 29 ? 999
                                             : 0;
    return false;
}

bool AccettazioneNodi::CentraleVicina(double X, double Y)
{
    // Searches on copies, so the caller's point is not moved.
    bool errato = false;
    double x = X, y = Y;
    return !graphicdb::TrovaAttaccoVicino(p_.DBC(), p_.NomeDBGraficoMAIN, p_.Unita,
                                          QStringLiteral("CENTRALE"), QString(), x, y, errato)
                .isEmpty();
}

AccettazioneNodi::Esito AccettazioneNodi::VerificaNodoCentrale(double& X, double& Y)
{
    bool errato = false;
    double x = X, y = Y;
    const QString id =
        graphicdb::TrovaAttaccoVicino(p_.DBC(), p_.NomeDBGraficoMAIN, p_.Unita,
                                      QStringLiteral("CENTRALE"), QString(), x, y, errato);
    if (id.isEmpty())
        return Esito::Nessuno;
    // The connection point also for a turn that is not a quarter.
    SimboloCentrale c;
    // When the symbol is read, its connection point replaces the point the search found.
    if (LeggiCentrale(p_.DBC(), p_.NomeDBGraficoMAIN, id, c))
        c.PuntoAttacco(x, y);
    X = x;
    Y = y;
    // The point is moved before this test, so it stays on the plant room even when refused.
    if (EsisteTuboAlNodo(p_, id, DBMain))
        return Rifiuta(352);
    // A run started at a node of type Centrale or above cannot end at the plant room.
    if (NodoFinale() && Inizio().TipoNodo >= TipoNodo::Centrale)
        return Rifiuta(351);
    return Registra({id.trimmed(), DBMain, TipoNodo::Centrale, 0, QString(), X, Y});
}

AccettazioneNodi::Esito AccettazioneNodi::AttaccoLibero(const QString& codice, int giaCollegato,
                                                        double& X, double& Y, QString& id)
{
    bool errato = false;
    id = graphicdb::TrovaAttaccoVicino(p_.DBC(), p_.NomeDBGraficoCALID, p_.Unita, Attacco, codice,
                                       X, Y, errato)
             .trimmed();
    // A failed search refuses without a box.
    if (errato)
        return Rifiuta(0);
    if (id.isEmpty())
        return Esito::Nessuno;
    if (EsisteTuboAlNodo(p_, id, DBCalid))
        return Rifiuta(giaCollegato);
    return Esito::Accettato;
}

AccettazioneNodi::Esito AccettazioneNodi::VerificaNodoAttacco(const QString& codice, double& X,
                                                              double& Y)
{
    QString id;
    if (const Esito e = AttaccoLibero(codice, 353, X, Y, id); e != Esito::Accettato)
        return e;
    const qint16 tipo = TipoDelCodice(codice);
    // Only ABB, DSA, DSR and BSE are header connections and carry a strip number; others get 0.
    const bool testata = tipo != TipoNodo::Striscia;
    const qint16 numero = testata ? NumeroStrisciaAttacco(id) : qint16(0);
    if (NodoFinale()) {
        const qint16 inizio = Inizio().TipoNodo;
        // A plain strip connection cannot end a run started at a strip or at a start of type
        // DSerieAndata or above.
        if (!testata && (inizio == TipoNodo::Striscia || inizio >= TipoNodo::DSerieAndata))
            return Rifiuta(351);
        // A header end must be the start's kind and strip number, a different connection, and not
        // on the same drawn strip: from ABB strip 3, an ABB strip 3 connection on another drawn
        // strip is accepted.
        if (testata && (inizio != tipo || Inizio().NumeroStriscia != numero ||
                        Inizio().IdGrafico == id || StessaStriscia(Inizio().IdGrafico, id)))
            return Rifiuta(351);
    }
    return Registra({id, DBCalid, tipo, numero, QString(), X, Y});
}

AccettazioneNodi::Esito AccettazioneNodi::VerificaNodoUSP(const QString& codice, double& X,
                                                          double& Y)
{
    QString id;
    if (const Esito e = AttaccoLibero(codice, 735, X, Y, id); e != Esito::Accettato)
        return e;
    // A USPAR connection is never an end node; USPA and USPR end only runs that start on a pipe.
    if (NodoFinale() && (codice == QLatin1String("USPAR") || !SuTubo(Inizio().TipoNodo)))
        return Rifiuta(351);
    return Registra({id, DBCalid, TipoNodo::USP, 1, QString(), X, Y});
}

AccettazioneNodi::Esito AccettazioneNodi::VerificaNodoTubo(const QString& layer, double& X,
                                                           double& Y)
{
    QString id, nuovo;
    double x = X, y = Y;
    // The search runs on copies; X and Y move only when a pipe is found.
    const short codice = graphicdb::SpezzaTubo(p_.DBC(), p_.NomeDBGraficoMAIN, p_.Unita, layer,
                                               p_.NomeFileLavoro(), x, y, id, true, nuovo, false);
    if (id.isEmpty() || codice == -1)
        return Esito::Nessuno;
    X = x;
    Y = y;
    if (NodoFinale()) {
        const qint16 inizio = Inizio().TipoNodo;
        // A supply pipe cannot end a run from the plant room, a combined or a return pipe, and a
        // return pipe the reverse; a combined pipe may end any run.
        const bool vietato =
            (layer == QLatin1String("ANDATA") &&
             (inizio == TipoNodo::Centrale || inizio == TipoNodo::SuAndataRitorno ||
              inizio == TipoNodo::SuRitorno)) ||
            (layer == QLatin1String("RITORNO") &&
             (inizio == TipoNodo::Centrale || inizio == TipoNodo::SuAndataRitorno ||
              inizio == TipoNodo::SuAndata));
        if (vietato)
            return Rifiuta(351);
    }
    return Registra({id, DBMain, TipoDelLayer(layer), 0, layer, X, Y});
}

AccettazioneNodi::Esito AccettazioneNodi::VerificaNodoLibero(double X, double Y)
{
    // A free end cannot follow a free or plain strip start.
    if (NodoFinale() &&
        (Inizio().TipoNodo == TipoNodo::Libero || Inizio().TipoNodo == TipoNodo::Striscia))
        return Rifiuta(351);
    // "-1" is the id of a free point, which has no drawn entity.
    return Registra({QStringLiteral("-1"), DBLibero, TipoNodo::Libero, 0, QString(), X, Y});
}

bool AccettazioneNodi::CercaTuboVicino(double X, double Y, QString& id, double& x1, double& x2,
                                       double& y1, double& y2)
{
    // The first layer with a pipe under the point wins; the later layers are not searched.
    for (const char* layer : {"ANDATARITORNO", "RITORNO", "ANDATA"}) {
        QString trovato, nuovo;
        double x = X, y = Y;
        graphicdb::LineaTubo linea;
        const short codice =
            graphicdb::SpezzaTubo(p_.DBC(), p_.NomeDBGraficoMAIN, p_.Unita, QLatin1String(layer),
                                  p_.NomeFileLavoro(), x, y, trovato, true, nuovo, false, &linea);
        if (trovato.isEmpty() || codice == -1)
            continue;
        // A pipe found when both nodes are already recorded still gives false.
        if (Registra({trovato, DBMain, TipoDelLayer(QLatin1String(layer)), 0, QLatin1String(layer),
                      x, y}) != Esito::Accettato)
            return false;
        // The line ends are written to the window before the entity lookup, so they are set even
        // when that lookup finds nothing.
        p_.Line_Ini_X = linea.iniX;
        p_.Line_Ini_Y = linea.iniY;
        p_.Line_End_X = linea.endX;
        p_.Line_End_Y = linea.endY;
        // The pipe's first segment.
        engine::DrawingEngine& dbc = p_.DBC();
        // DBMain is opened for the exact-id lookup and released whether or not the pipe is found.
        graphicdb::ApriDatabase(dbc, p_.NomeDirLavoro() + DBMain);
        const bool esiste = graphicdb::CercaEntitaEsatta(dbc, trovato);
        if (esiste) {
            id = trovato;
            x1 = graphicdb::CampoNumerico(dbc, "VX1");
            y1 = graphicdb::CampoNumerico(dbc, "VY1");
            x2 = graphicdb::CampoNumerico(dbc, "VX2");
            y2 = graphicdb::CampoNumerico(dbc, "VY2");
        }
        graphicdb::RilasciaDatabase(dbc);
        return esiste;
    }
    return false;
}

qint16 AccettazioneNodi::NumeroStrisciaAttacco(const QString& id)
{
    db::Database dbLavoro(p_.NomeFileLavoro());
    const QVariant v =
        dbLavoro.Valore(QStringLiteral("SELECT NumeroStriscia FROM LunghezzeStriscie WHERE ") +
                            ConAttacco + QStringLiteral(" ORDER BY ID"),
                        {id, id, id, id});
    // With several rows the lowest ID decides; no row gives -1.
    return v.isNull() ? qint16(-1) : qint16(v.toInt());
}

bool AccettazioneNodi::StessaStriscia(const QString& id1, const QString& id2)
{
    db::Database dbLavoro(p_.NomeFileLavoro());
    // Counts rows that hold both ids among their four connection columns.
    return dbLavoro
               .Valore(QStringLiteral("SELECT COUNT(*) FROM LunghezzeStriscie WHERE ") +
                           ConAttacco + QStringLiteral(" AND ") + ConAttacco,
                       {id1, id1, id1, id1, id2, id2, id2, id2})
               .toInt() > 0;
}

} // namespace pipes
