/*
 * Lays straight header pipes between the facing series connections of one drawn row of strips.
 * Clic finds the strip under the click and checks its Tipo against the command's. CollegaAuto then
 * runs CoppieDellaFila, which reads the row from LunghezzeStriscie and pairs connections, and
 * Collega, which filters the pairs and writes the lines and pipe rows as one change. Per-command
 * constants come from one table indexed by Serie. Collega overwrites s_.NodiTubo for every header
 * and refills nonCollegati_ on each click.
 */
#include "pipes/CollegamentoAutomatico.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"
#include "canvas/Canvas.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/Elastici.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/RicercheNelPunto.h"
#include "pipes/ArchivioTubi.h"
#include "pipes/AttacchiStrisce.h"
#include "pipes/ModificheDisegno.h"
#include "platform/MessageService.h"
#include "project/CalcoloRete.h"
#include "project/ModificaProgetto.h"
#include "project/mProgetto.h"

#include <QSet>

namespace pipes
{

namespace
{

// Per-command constants: mode, prompt text id, required strip Tipo, refusal text id, ORDER BY
// column for the row, and error box label.
struct Valori {
    qint16 modo, prompt, tipo, rifiuto;
    const char* ordine;
    const char* etichetta;
};

// Indexes the table by the enum value, so the rows must stay in the order D, B, BAbbinati.
const Valori& Di(CollegamentoAutomatico::Serie serie)
{
    static const Valori valori[] = {
        {47, 683, 3, 679, "Progr_DSerie", "CollegaAutoDSerieGrClick"},
        {48, 684, 4, 680, "Progr_DSerie", "CollegaAutoBSerieGrClick"},
        {49, 683, 2, 681, "ID", "CollegaAutoBAbbinatiGrClick"},
    };
    return valori[int(serie)];
}

// Null gives an empty string, which callers treat as no connection.
QString Campo(db::Recordset& rs, int k)
{
    const auto f = rs[QStringLiteral("id_graficoAttacco%1").arg(k)];
    return f.IsNull() ? QString() : f.Testo().trimmed();
}

} // namespace

// The code is trimmed and then compared exactly, case included; the outputs are left untouched
// when false is returned.
bool LayerDiTestata(const QString& codice, QString& layer, qint16& tipologia)
{
    static const struct {
        const char* codice;
        const char* layer;
        qint16 tipologia;
    } tabella[] = {{"DSA", "ANDATA_DSERIE", 5},
                   {"DSR", "RITORNO_DSERIE", 6},
                   {"BSE", "B_DSERIE", 7},
                   {"ABB", "ABBINATI", 3}};
    for (const auto& r : tabella)
        if (codice.trimmed() == QLatin1String(r.codice)) {
            layer = QLatin1String(r.layer);
            tipologia = r.tipologia;
            return true;
        }
    return false;
}

qint16 CollegamentoAutomatico::Modo(Serie serie)
{
    return Di(serie).modo;
}

int CollegamentoAutomatico::TipoStriscia(Serie serie)
{
    return Di(serie).tipo;
}

void CollegamentoAutomatico::Avvia(Serie serie)
{
    if (p_.PaginaCorrente != project::Pagina::DisegnoTubi)
        return;
    // Empties the run nodes so that nothing of a previous run carries into the header rows.
    s_.NodiTubo = {};
    s_.NumeroNodiTubo = 0;
    if (canvas::Canvas* c = canvas::Canvas::Di(p_))
        c->Avvia(Di(serie).modo, Di(serie).prompt);
}

void CollegamentoAutomatico::Clic(Serie serie, double X, double Y)
{
    if (p_.PaginaCorrente != project::Pagina::DisegnoTubi)
        return;
    canvas::Canvas* c = canvas::Canvas::Di(p_);
    QString id;
    graphicdb::TrovaStrisciaNelPunto(p_.DBC(), p_.NomeDBGraficoCALID, X, Y, id);
    // The id is stored even when empty, so a click on no strip clears the previous selection.
    if (c)
        c->Stato().IDCalidoranaSelezionata = id;
    if (id.isEmpty())
        return;
    QVariant tipo;
    {
        db::Database dbLavoro(p_.NomeFileLavoro());
        // Tipo comes from the strip's first row by ID; a strip without rows ends the click
        // quietly.
        db::Recordset rs(dbLavoro,
                         QStringLiteral("SELECT Tipo FROM LunghezzeStriscie WHERE "
                                        "id_graficoStriscia = ? ORDER BY ID"),
                         {id.trimmed()});
        if (rs.EOF_())
            return;
        tipo = rs["Tipo"].Valore();
    }
    const Valori& v = Di(serie);
    // The strip must have the command's Tipo. For example, the B command needs 4, so a strip with
    // Tipo 3 gets the refusal message and nothing is laid.
    if (tipo.isNull() || tipo.toInt() != v.tipo) {
        platform::MsgBox(app::CaricaTesto(v.rifiuto), platform::Pulsanti::OK,
                         platform::Icona::Esclamazione, app::CaricaTesto(70));
        return;
    }
    const int posate = CollegaAuto(serie, id);
    // Connections left unjoined are reported even when no header was laid.
    if (!nonCollegati_.isEmpty())
        platform::MsgBox(app::CaricaTesto(909).arg(nonCollegati_.join(QStringLiteral(", "))),
                         platform::Pulsanti::OK, platform::Icona::Esclamazione,
                         app::CaricaTesto(70));
    if (posate <= 0)
        return;
    // Only the B command ends its mode after laying headers; D and coupled stay on for another
    // click.
    if (serie == Serie::B && c)
        c->Termina();
    // A failure removing the cursor cross is ignored; the redraw still follows.
    app::IgnoraErrori([&] { graphicdb::CancellaCroce(p_.DBC(), p_.NomeDBGraficoAPP, false); });
    p_.RidisegnaTutto();
}

std::vector<CollegamentoAutomatico::Coppia>
CollegamentoAutomatico::CoppieDellaFila(Serie serie, const QString& idStriscia)
{
    std::vector<Coppia> coppie;
    struct Striscia {
        QString attacchi[5];
        QString numero;
    };
    std::vector<Striscia> fila;
    {
        db::Database dbLavoro(p_.NomeFileLavoro());
        db::Recordset riga(dbLavoro,
                           QStringLiteral("SELECT NumeroStriscia, ID_Calidorane FROM "
                                          "LunghezzeStriscie WHERE id_graficoStriscia = ? "
                                          "ORDER BY ID"),
                           {idStriscia.trimmed()});
        // Without a row or with a row number below 1 there is no row to join.
        if (riga.EOF_() || riga["NumeroStriscia"].IsNull() || riga["NumeroStriscia"].Intero() < 1)
            return coppie;
        // Collects every strip with the same row number and plant id, ordered by the command's
        // column, then by ID.
        db::Recordset rs(dbLavoro,
                         QStringLiteral("SELECT * FROM LunghezzeStriscie WHERE NumeroStriscia = ? "
                                        "AND ID_Calidorane = ? ORDER BY %1, ID")
                             .arg(QLatin1String(Di(serie).ordine)),
                         {riga["NumeroStriscia"].Intero(), riga["ID_Calidorane"].Lungo()});
        for (; !rs.EOF_(); rs.MoveNext()) {
            Striscia s;
            // Index 0 stays unused; attacchi[1..4] hold id_graficoAttacco1..4.
            for (int k = 1; k <= 4; ++k)
                s.attacchi[k] = Campo(rs, k);
            s.numero = rs[QStringLiteral("NumeroStrisciaSuDisegno")].Testo().trimmed();
            fila.push_back(s);
        }
    }
    if (fila.size() < 2)
        return coppie;
    // In D, connections 3 and 4 of strip i face 1 and 2 of strip i+1. Three strips give four
    // pairs: s0.3–s1.1, s0.4–s1.2, s1.3–s2.1, s1.4–s2.2.
    if (serie == Serie::D) {
        for (size_t i = 0; i + 1 < fila.size(); ++i) {
            coppie.push_back({fila[i].attacchi[3], fila[i + 1].attacchi[1], fila[i].numero});
            coppie.push_back({fila[i].attacchi[4], fila[i + 1].attacchi[2], fila[i].numero});
        }
        return coppie;
    }
    // The connection of the first strip that carries the series code.
    const QString codice = serie == Serie::B ? QStringLiteral("BSE") : QStringLiteral("ABB");
    // B tries connection 1 first, coupled tries 2 first; the search stops at the first connection
    // not found on the drawing.
    const int ordine[2] = {serie == Serie::B ? 1 : 2, serie == Serie::B ? 2 : 1};
    int k = 0;
    for (int prova : ordine) {
        const Attacco a = LeggiAttacco(p_.DBC(), p_.NomeDBGraficoCALID, fila[0].attacchi[prova]);
        if (!a.trovato)
            break;
        if (a.codice == codice) {
            k = prova;
            break;
        }
    }
    if (k == 0)
        return coppie;
    // For B with k = 1 and three strips the pairs are s0.1–s1.1, then s1.2–s2.2. Coupled keeps the
    // same k for every pair.
    for (size_t i = 0; i + 1 < fila.size(); ++i) {
        coppie.push_back({fila[i].attacchi[k], fila[i + 1].attacchi[k], fila[i].numero});
        // Consecutive strips of a B series are linked at alternate ends.
        if (serie == Serie::B)
            k = 3 - k;
    }
    return coppie;
}

int CollegamentoAutomatico::Collega(const std::vector<Coppia>& coppie)
{
    engine::DrawingEngine& dbc = p_.DBC();
    struct Testata {
        Coppia coppia;
        Attacco a, b;
        QString layer;
        qint16 tipologia = 0;
    };
    std::vector<Testata> testate;
    nonCollegati_.clear();
    {
        db::Database dbLavoro(p_.NomeFileLavoro());
        // Holds the connections already used by pipe rows and grows as pairs are accepted, so a
        // connection shared by two pairs joins only the first.
        QSet<QString> occupati = AttacchiOccupati(dbLavoro);
        // A free connection of a pair that cannot be joined is named.
        auto nonCollegato = [&](const QString& id, const Coppia& c) {
            if (id.isEmpty() || occupati.contains(id))
                return;
            const QString nome =
                NomeAttacco(c.numero, LeggiAttacco(dbc, p_.NomeDBGraficoCALID, id).codice);
            if (!nonCollegati_.contains(nome))
                nonCollegati_ << nome;
        };
        for (const Coppia& c : coppie) {
            // A missing connection id names no connection: nothing to join.
            if (c.a.isEmpty() || c.b.isEmpty() || occupati.contains(c.a) ||
                occupati.contains(c.b)) {
                nonCollegato(c.a, c);
                nonCollegato(c.b, c);
                continue;
            }
            Testata t{c,
                      LeggiAttacco(dbc, p_.NomeDBGraficoCALID, c.a),
                      LeggiAttacco(dbc, p_.NomeDBGraficoCALID, c.b),
                      {},
                      0};
            // Both ends must exist on the drawing, share one code, and that code must have a
            // header layer.
            if (!t.a.trovato || !t.b.trovato || t.a.codice != t.b.codice ||
                !LayerDiTestata(t.a.codice, t.layer, t.tipologia)) {
                nonCollegato(c.a, c);
                nonCollegato(c.b, c);
                continue;
            }
            occupati << c.a << c.b;
            testate.push_back(t);
        }
    }
    // With nothing to lay, no change is opened and 0 is returned, while nonCollegati_ may still
    // hold names.
    if (testate.empty())
        return 0;
    {
        // Rows and lines are written inside one project change; an exception skips both Conferma
        // calls below.
        project::ModificaProgetto modifica(p_.NomeFileLavoro());
        db::Database& dbLavoro = modifica.Db();
        ModificheDisegno disegno(dbc, p_.NomeDBGraficoMAIN);
        for (const Testata& t : testate) {
            const QString id =
                disegno.AggiungiLinea(QString(), t.layer, t.a.x, t.a.y, t.b.x, t.b.y);
            // ScriviRigheTubo takes its two ends from the shared run nodes, so they are set again
            // for each header.
            s_.NodiTubo[0] = NodoTubo{t.coppia.a, DBCalid, 0, 0, {}, t.a.x, t.a.y};
            s_.NodiTubo[1] = NodoTubo{t.coppia.b, DBCalid, 0, 0, {}, t.b.x, t.b.y};
            ScriviRigheTubo(dbLavoro, id, t.tipologia, s_.NodiTubo[0], s_.NodiTubo[1],
                            {{t.a.x, t.a.y, t.b.x, t.b.y}});
        }
        disegno.Conferma();
        // The network calculation's data are emptied inside the same row change, before it is
        // confirmed.
        project::SvuotaCalcoloRete(p_, dbLavoro);
        modifica.Conferma();
    }
    // The calculation is invalidated only after the change has been confirmed.
    project::AzzeraCalcoloRete(p_);
    return int(testate.size());
}

int CollegamentoAutomatico::CollegaAuto(Serie serie, const QString& idStriscia)
{
    int numero = 0;
    // A failure is reported under the command's label and leaves numero at 0.
    app::ConGestioneErrori(QLatin1String(Di(serie).etichetta),
                           [&] { numero = Collega(CoppieDellaFila(serie, idStriscia)); });
    return numero;
}

} // namespace pipes
