/*
 * Sizes, balances and stores the analysed trees. Tree 0 is supply, 1 is return and 2 to 4 hold
 * link pipes. CalcolaRete first runs ControllaCollegamenti, which may ask the user whether to go
 * on, then CalcolaReteControllata. That function reads the pipe catalogue and lets CalcolaReti
 * work in memory: it names imposed pipes, assigns terminals, applies the user's corrections, sizes
 * the link pipes and balances supply and return. ScriviCalcolo then writes everything in one
 * transaction, and the user is told of each failure.
 */
#include "network/CalcolaRete.h"

#include "app/GestioneErrori.h"
#include "app/Impostazioni.h"
#include "app/NumeriLingua.h"
#include "app/TabellaStringhe.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "network/RetiSalvate.h"
#include "network/RisultatiTratti.h"
#include "network/StampaBilanciamento.h"
#include "network/TrattiDalNodo.h"
#include "network/TrattoRete.h"
#include "pipes/AttacchiScollegati.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "project/GriglieProgetto.h"
#include "project/mProgetto.h"

#include <QHash>
#include <QRadioButton>
#include <QSet>

namespace network
{

namespace
{

// Compared with the DBGraficoNodoI/F columns to pick the pipe ends that lie on the strip drawing.
const QString DBCalid = QStringLiteral("DBCCalid");
constexpr int MsgNonRaggiunti = 831;

// A tree whose sizing failed: its results cleared, the pipes chosen by the
// sizing forgotten, the pipes imposed by hand kept.
void AnnullaCalcolo(TrattiDalNodo& albero)
{
    // Imposed pipes are skipped, so a failed tree keeps what the user set by hand.
    albero.AzzeraCalcoliPrecedenti(false);
    albero.PerOgniTratto([](TrattoRete& t) {
        if (t.TuboImposto)
            return;
        t.IDTuboScelto = 0;
        t.NomeTubo.clear();
        t.DNTubo.clear();
        t.DITubo = 0;
        t.DETubo = 0;
    });
}

// A pipe imposed by hand is named as the catalogue names it, in the
// session's language, whatever its tree was stored with: a tree that
// cannot be balanced keeps it and writes its name back.
void NominaTubiImposti(TrattiDalNodo& albero, const CatalogoTubi& catalogo)
{
    albero.PerOgniTratto([&catalogo](TrattoRete& t) {
        if (!t.TuboImposto)
            return;
        // An id the catalogue does not hold leaves the stored name as it was.
        if (const TuboCatalogo* tubo = catalogo.Tubo(t.IDTuboScelto))
            t.NomeTubo = tubo->nome;
    });
}

// Sizes and balances a supply or return tree; its pump head, or the
// failure.
bool BilanciaRete(TrattiDalNodo& albero, const CatalogoTubi& catalogo, double j,
                  FallimentoDimensionamento& fallimento, std::optional<double>& prevalenza)
{
    // An empty tree counts as balanced but leaves prevalenza empty, and an empty prevalenza is
    // written as NULL.
    if (albero.Count() == 0)
        return true; // nothing to balance, no pump head
    // On failure the tree is cleared and prevalenza is left untouched.
    if (Bilanciati(albero, catalogo, j, &fallimento)) {
        // The pump serves the heaviest of the roots leaving the plant room.
        for (const auto& radice : albero) {
            const double d = CalcolaDPValle(*radice);
            if (!prevalenza || d > *prevalenza)
                prevalenza = d;
        }
        return true;
    }
    AnnullaCalcolo(albero);
    return false;
}

double PortataRadici(const TrattiDalNodo& albero)
{
    double somma = 0;
    // Only the roots are summed, since each root's flow already includes everything below it.
    for (const auto& t : albero)
        somma += t->PortataAValle;
    return somma;
}

QVariant Facoltativo(const std::optional<double>& v)
{
    // A typed null QVariant, so an empty value is written as NULL rather than 0.
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double));
}

// Why a segment got no pipe, in the user's language.
QString Motivo(const FallimentoDimensionamento& f)
{
    // The segment's node text names it in the message; it is empty when no segment was recorded.
    const QString tratto = f.tratto ? f.tratto->Nodi().trimmed() : QString();
    switch (f.esito) {
    case EsitoPerdite::PortataNulla:
        return app::CaricaTesto(860).arg(tratto);
    case EsitoPerdite::NessunTubo:
        // The flow is shown with one decimal, formatted for the session's language.
        return app::CaricaTesto(861).arg(
            tratto, app::FormattaInLingua(f.tratto ? f.tratto->PortataAValle : 0.0, 1));
    case EsitoPerdite::TuboImpostoMancante:
        return app::CaricaTesto(862).arg(tratto);
    // This reason names no segment.
    case EsitoPerdite::DpLineareNullo:
        return app::CaricaTesto(863);
    case EsitoPerdite::LunghezzaNegativa:
        return app::CaricaTesto(864).arg(tratto);
    case EsitoPerdite::Calcolato:
        break;
    }
    return {};
}

void Avvisa(const QString& testo)
{
    platform::MsgBox(testo, platform::Pulsanti::OK, platform::Icona::Nessuna);
}

} // namespace

void RiportaCorrezioniUtente(db::Database& dbLavoro, const RetiAnalizzate& reti)
{
    // Only trees 0 to 2 are indexed; a missing tree is passed over.
    std::vector<std::unique_ptr<IndiceTratti>> indici;
    for (int i = 0; i < 3; ++i)
        if (reti[size_t(i)])
            indici.push_back(std::make_unique<IndiceTratti>(*reti[size_t(i)]));
    // Read forward by column position.
    QSqlQuery q = dbLavoro.Interroga(QStringLiteral(
        "SELECT ID_Tratto, LunghezzaTot, CorrLunghezza, AltreCurve FROM DatiTubiCalcolo"));
    // Each row goes to every index that holds its ID_Tratto, so a number found in two trees
    // updates both.
    while (q.next())
        for (const auto& indice : indici) {
            TrattoRete* t = indice->Tratto(q.value(0).toInt());
            if (!t)
                continue;
            const QVariant lunghezza = q.value(1);
            // A NULL total length keeps the computed one. The correction and the other bends are
            // always overwritten, and a NULL becomes 0.
            if (!lunghezza.isNull())
                t->Lunghezza = lunghezza.toDouble();
            t->CorrezLunghezza = q.value(2).toDouble();
            t->AltreCurve = q.value(3).toDouble();
        }
    // The query is finished before the caller goes on to use the database.
    q.finish();
}

RisultatoCalcolo CalcolaReti(db::Database& dbLavoro, const RetiAnalizzate& reti,
                             const CatalogoTubi& catalogo, double dpLineare,
                             const CodiceAttacco& codice)
{
    // Every tree up to index 4 must exist. A missing one throws before anything is changed.
    for (const auto& albero : reti)
        if (!albero)
            throw platform::Errore(platform::codici::ChiamataNonValida,
                                   QStringLiteral("A network tree is missing"));
    RisultatoCalcolo r;
    // Imposed pipes get their catalogue names before sizing, so even a failed tree writes them
    // back that way.
    for (const auto& albero : reti)
        NominaTubiImposti(*albero, catalogo);
    r.terminali = AssegnaTerminaliReti(dbLavoro, reti);
    RiportaCorrezioniUtente(dbLavoro, reti);
    // The link trees are sized first. Their failures are collected and do not stop the
    // calculation.
    for (int i = 2; i <= 4; ++i)
        CalcolaCollegamenti(*reti[size_t(i)], catalogo, dpLineare, &r.legamiNonDimensionati);
    AssegnaDPAbbinate(dbLavoro, reti);
    AssegnaDPDSerie(dbLavoro, reti, codice);
    AssegnaDPBSerie(dbLavoro, reti, codice);
    // Supply and return are balanced separately; a failure in one does not stop the other.
    r.andataBilanciata =
        BilanciaRete(*reti[0], catalogo, dpLineare, r.fallimentoAndata, r.prevalenzaAndata);
    r.ritornoBilanciato =
        BilanciaRete(*reti[1], catalogo, dpLineare, r.fallimentoRitorno, r.prevalenzaRitorno);
    // The flow the pump delivers: all that leaves the plant room.
    if (r.andataBilanciata)
        r.portataPompa = PortataRadici(*reti[0]);
    else if (r.ritornoBilanciato)
        r.portataPompa = PortataRadici(*reti[1]);
    return r;
}

void ScriviCalcolo(db::Database& dbLavoro, const RetiAnalizzate& reti,
                   const RisultatoCalcolo& risultato, const CodiceAttacco& codice)
{
    // Every write below is committed together at the end.
    db::Transaction tx(dbLavoro);
    // The terminal rows no tree holds; the others come with their segments.
    ScriviTerminali(dbLavoro, risultato.terminali);
    // The link trees are written before supply and return.
    for (int i : {2, 3, 4, 0, 1})
        Salvadati(dbLavoro, *reti[size_t(i)]);
    dbLavoro.Execute(QStringLiteral("UPDATE DatiGenerali SET PortataPompa = ?, "
                                    "PrevalenzaPompa_A = ?, PrevalenzaPompa_R = ?"),
                     {Facoltativo(risultato.portataPompa), Facoltativo(risultato.prevalenzaAndata),
                      Facoltativo(risultato.prevalenzaRitorno)});
    // A table of circuits only beside the rows it was worked out from.
    if (!risultato.andataBilanciata || !risultato.ritornoBilanciato)
        dbLavoro.Execute(QStringLiteral("DELETE FROM StampaDPBilanciamento"));
    else if (codice)
        AggiornaStampaDPBilanciamento(dbLavoro, codice);
    // The networks with their results, so that every copy of the project
    // holds them.
    SalvaReti(dbLavoro, reti);
    tx.Commit();
}

using NelleReti = project::RaggiuntiDallaCentrale;

NelleReti TubiNelleReti(const RetiAnalizzate& reti)
{
    // Every segment of every present tree adds its trimmed pipe ids and its end entity.
    NelleReti r;
    for (const auto& albero : reti)
        if (albero)
            albero->PerOgniTratto([&r](TrattoRete& t) {
                for (const QString& id : t.IDGrafici())
                    r.tubi.insert(id.trimmed());
                r.attacchi.insert(t.IDGraficoNodoEstremo.trimmed());
            });
    // The blank id of segments without an end entity is removed, so a blank connection does not
    // count as reached through it.
    r.attacchi.remove(QString());
    return r;
}

namespace
{

// What the check finds: strips with a connection without pipe, and the
// strips and door units whose pipes no analysed tree holds, cut off from
// the plant room (their drawing numbers, and the entities to highlight).
struct Scollegati {
    QStringList strisce;
    QStringList nomiIsolati, isolati;
};

void CercaIsolati(db::Database& dbLavoro, const QHash<QString, QStringList>& tubiAttacco,
                  const NelleReti& inRete, Scollegati& s)
{
    // A connection is reached when a segment ends at it or one of its
    // pipes is in a tree.
    auto raggiunto = [&](const QString& attacco) {
        if (inRete.attacchi.contains(attacco))
            return true;
        for (const QString& t : tubiAttacco.value(attacco))
            if (inRete.tubi.contains(t))
                return true;
        return false;
    };
    db::Recordset strisce(dbLavoro, QStringLiteral("SELECT id_graficoAttacco1, id_graficoAttacco2, "
                                                   "id_graficoAttacco3, id_graficoAttacco4, "
                                                   "id_graficoStriscia, NumeroStrisciaSuDisegno "
                                                   "FROM LunghezzeStriscie ORDER BY rowid"));
    for (int r = 0; r < strisce.RecordCount(); ++r)
        for (int c = 0; c < 4; ++c) {
            const QString a = strisce.ValoreRiga(r, c).toString().trimmed();
            // A connection is skipped when it is blank, when no pipe ends on it (the question
            // already names it), or when it is reached. A strip is listed once, at its first
            // unreached connection.
            if (a.isEmpty() || !tubiAttacco.contains(a) || raggiunto(a))
                continue;
            s.isolati << strisce.ValoreRiga(r, 4).toString().trimmed();
            s.nomiIsolati << strisce.ValoreRiga(r, 5).toString().trimmed();
            break;
        }
    // A door unit is a terminal of both networks: each connection reached.
    db::Recordset unita(dbLavoro, QStringLiteral("SELECT id_graficoAttacco1, id_graficoAttacco2, "
                                                 "id_graficoUSP, NumeroAerotermoSuDisegno FROM "
                                                 "DatiUSP ORDER BY IDusp"));
    // Unlike the strips, no connection is skipped: a blank one, or one without any pipe, counts as
    // not reached unless some segment ends on it.
    for (int r = 0; r < unita.RecordCount(); ++r)
        for (int c = 0; c < 2; ++c)
            if (!raggiunto(unita.ValoreRiga(r, c).toString().trimmed())) {
                s.isolati << unita.ValoreRiga(r, 2).toString().trimmed();
                s.nomiIsolati << unita.ValoreRiga(r, 3).toString().trimmed();
                break;
            }
}

} // namespace

bool ControllaCollegamentiCalidorane(project::mProgetto& p, db::Database& dbLavoro,
                                     const RetiAnalizzate& reti)
{
    // The pipes that end at each connection of the strip drawing.
    QHash<QString, QStringList> tubiAttacco;
    // Each row is checked at both ends, so a pipe with both ends on the strip drawing is listed
    // under both of its connections.
    db::Recordset tubi(dbLavoro,
                       QStringLiteral("SELECT id_graficoNodoI, DBGraficoNodoI, id_graficoNodoF, "
                                      "DBGraficoNodoF, id_grafico FROM DatiTubi WHERE "
                                      "DBGraficoNodoI = ? OR DBGraficoNodoF = ?"),
                       {DBCalid, DBCalid});
    for (int r = 0; r < tubi.RecordCount(); ++r)
        for (int c = 0; c < 4; c += 2)
            if (tubi.ValoreRiga(r, c + 1).toString() == DBCalid)
                tubiAttacco[tubi.ValoreRiga(r, c).toString().trimmed()]
                    << tubi.ValoreRiga(r, 4).toString().trimmed();
    Scollegati s;
    QSet<QString> senzaTubo; // the connections named in the question
    db::Recordset strisce(dbLavoro, QStringLiteral("SELECT id_graficoAttacco1, id_graficoAttacco2, "
                                                   "id_graficoStriscia FROM LunghezzeStriscie "
                                                   "ORDER BY rowid"));
    for (int r = 0; r < strisce.RecordCount(); ++r) {
        const QString a1 = strisce.ValoreRiga(r, 0).toString().trimmed();
        const QString a2 = strisce.ValoreRiga(r, 1).toString().trimmed();
        // A strip is flagged when its first connection has no pipe, or when it has a second
        // connection and that one has none.
        if (!tubiAttacco.contains(a1) || (!a2.isEmpty() && !tubiAttacco.contains(a2)))
            s.strisce << strisce.ValoreRiga(r, 2).toString().trimmed();
        // Only connections that are not blank go into the question.
        for (const QString& a : {a1, a2})
            if (!a.isEmpty() && !tubiAttacco.contains(a))
                senzaTubo.insert(a);
    }
    CercaIsolati(dbLavoro, tubiAttacco, TubiNelleReti(reti), s);
    // When nothing is found the calculation goes on without a question.
    if (s.strisce.isEmpty() && s.isolati.isEmpty())
        return true;
    QStringList frasi;
    app::IgnoraErrori(
        [&] { frasi = pipes::FrasiAttacchiScollegati(p, senzaTubo, pipes::Scollegamento::Mai); });
    engine::DrawingEngine& dbc = p.DBC();
    // The strip database is selected for the highlights, then deselected with an empty name.
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(p.NomeDBGraficoCALID);
    for (const QString& id : s.strisce + s.isolati)
        dbc.DbcEvidenzia(id, 1);
    dbc.DbcSelezionaDatabase(QString());
    QStringList testo;
    if (!s.strisce.isEmpty())
        testo << app::CaricaTesto(360) << frasi;
    if (!s.isolati.isEmpty()) {
        // Duplicate names are removed before they are listed; the ids to highlight keep theirs.
        s.nomiIsolati.removeDuplicates();
        testo << app::CaricaTesto(MsgNonRaggiunti).arg(s.nomiIsolati.join(QStringLiteral(", ")));
    }
    testo << app::CaricaTesto(361);
    // The texts are joined one per line. Only Yes lets the calculation go on.
    const int risposta =
        platform::MsgBox(testo.join(QChar(13)), platform::Pulsanti::SiNo, platform::Icona::Domanda);
    // The drawing is redrawn whatever the answer.
    p.RidisegnaTutto();
    return risposta == platform::rSi;
}

bool ControllaCollegamenti(project::mProgetto& p, const RetiAnalizzate& reti)
{
    db::Database dbLavoro(p.NomeFileLavoro());
    return ControllaCollegamentiCalidorane(p, dbLavoro, reti);
}

bool CalcolaRete(project::mProgetto& p, const RetiAnalizzate& reti)
{
    if (!ControllaCollegamenti(p, reti))
        return false;
    return CalcolaReteControllata(p, reti);
}

bool CalcolaReteControllata(project::mProgetto& p, const RetiAnalizzate& reti)
{
    // The archive is opened read-only in its own scope and closed once the catalogue has been
    // read.
    db::Database dbLavoro(p.NomeFileLavoro());
    CatalogoTubi catalogo;
    {
        db::Database archivio(app::IMPOSTAZIONI.ARCHIVIOTH, db::Apertura::SolaLettura);
        catalogo = CatalogoTubi::Leggi(archivio, app::IMPOSTAZIONI.LINGUA);
    }
    // With an empty catalogue the user is warned and nothing is written.
    if (catalogo.Vuoto()) {
        Avvisa(app::CaricaTesto(865));
        return false;
    }
    // The attachment code is the project's ControllaTipoAttacco for the given id.
    const CodiceAttacco codice = [&p](const QString& id) { return p.ControllaTipoAttacco(id); };
    // CalcolaReti runs outside the try, so a missing tree passes on to the caller. Only an error
    // while writing is shown here.
    const RisultatoCalcolo r = CalcolaReti(dbLavoro, reti, catalogo, p.DpLineareTubi, codice);
    try {
        ScriviCalcolo(dbLavoro, reti, r, codice);
    } catch (const platform::Errore& e) {
        Avvisa(app::CaricaTesto(867).arg(e.Descrizione()));
        return false;
    }
    // These warnings come after the write. The function still returns true when a tree failed,
    // because the cleared results were stored.
    if (!r.legamiNonDimensionati.empty()) {
        QStringList motivi;
        for (const FallimentoDimensionamento& f : r.legamiNonDimensionati)
            motivi << Motivo(f);
        Avvisa(app::CaricaTesto(869) + QChar(13) + motivi.join(QChar(13)));
    }
    if (!r.andataBilanciata)
        Avvisa(app::CaricaTesto(267) + QChar(13) + Motivo(r.fallimentoAndata));
    if (!r.ritornoBilanciato)
        Avvisa(app::CaricaTesto(268) + QChar(13) + Motivo(r.fallimentoRitorno));
    // The pipe page shows the supply network afterwards. The general data form is refreshed only
    // when it is open.
    p.Griglie().btnAndata_Click();
    p.Griglie().Opzione(0)->setChecked(true);
    if (p.DataDatiGenerali().Aperto())
        p.DataDatiGenerali().UpdateControls();
    return true;
}

} // namespace network
