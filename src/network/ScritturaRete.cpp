/*
 * Writes a finished evaluation into the work database and onto the drawing. Scrittore numbers
 * every segment of every tree from 1, depth first, and gives each segment its ID_Tratto and its
 * parent's number. It inserts one DatiTubiCalcolo row per segment and one DatiIDGraficiTubi row
 * per drawn pipe, through two statements prepared once. The node-number functions open the main
 * drawing only when there is work, act on the NUMERIANDATA and NUMERIRITORNO layers, and release
 * it.
 */
#include "network/ScritturaRete.h"

#include "app/modGenerale.h"
#include "db/Database.h"
#include "db/Errori.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "network/PercorsoAlbero.h"
#include "project/CalcoloRete.h"

#include <QSqlError>
#include <QSqlQuery>

namespace network
{

namespace
{

class Scrittore
{
public:
    explicit Scrittore(db::Database& d) : d_(d), tratto_(d.Sql()), linea_(d.Sql())
    {
        Prepara(tratto_,
                QStringLiteral("INSERT INTO DatiTubiCalcolo (ID_Tratto, TipoEstremo, IDEstremo, "
                               "IDUnivoco, TipoDiRete, ID_TrattoPADRE, LunghezzaTot, AltreCurve, "
                               "CurveCalcolate, Nodi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        Prepara(linea_, QStringLiteral(
                            "INSERT INTO DatiIDGraficiTubi (ID_Tratto, id_grafico) VALUES (?, ?)"));
    }

    // Depth first: a segment's row before its children's, the rows of its
    // drawn pipes after theirs.
    void Scrivi(TrattiDalNodo& lista, qint32 padre)
    {
        PercorriAlbero(
            lista,
            [&](TrattoRete& t, TrattoRete* sopra) {
                // ultimo_ continues across trees: the first root gets 1, its first child 2, and
                // the second tree goes on from the last number of the first. The numbers are
                // written back into the segments themselves.
                t.ID_Tratto = ++ultimo_;
                // A root takes padre, which is -1 from ScriviRigheRete.
                t.ID_TrattoPadre = sopra ? sopra->ID_Tratto : padre;
                Esegui(tratto_, {t.ID_Tratto, t.TipoNodoCollegato, t.IDGraficoNodoEstremo,
                                 t.IDUnivoco, t.TipoDiTratto, t.ID_TrattoPadre,
                                 app::ValoreNumerico(app::Formatta(t.Lunghezza, 2)), t.AltreCurve,
                                 t.Curve, t.Nodi()});
                // A terminal segment is not descended into.
                return !t.TrattoTerminale;
            },
            [&](TrattoRete& t) {
                for (const QString& id : t.IDGrafici())
                    Esegui(linea_, {t.ID_Tratto, id});
            });
    }

private:
    void Prepara(QSqlQuery& q, const QString& sql)
    {
        if (!q.prepare(sql))
            db::Solleva(q.lastError(), d_.Percorso() + QStringLiteral(": ") + sql,
                        db::ErroreSistema(d_.Sql()));
    }
    void Esegui(QSqlQuery& q, const QVariantList& valori)
    {
        // Binding by position replaces the previous row's values, so each statement is reused for
        // every row.
        for (int i = 0; i < valori.size(); ++i)
            q.bindValue(i, valori[i]);
        if (!q.exec())
            db::Solleva(q.lastError(), d_.Percorso() + QStringLiteral(": ") + q.lastQuery(),
                        db::ErroreSistema(d_.Sql()));
    }

    db::Database& d_;
    QSqlQuery tratto_, linea_;
    qint32 ultimo_ = 0;
};

// Index i matches bit 1 << i of Quali: 0 is the supply network, 1 the return network.
const char* const LayerNumeri[] = {"NUMERIANDATA", "NUMERIRITORNO"};

} // namespace

void ScriviRigheRete(db::Database& DbLavoro, RisultatoValutazione& Risultato)
{
    project::SvuotaRisultatiRete(DbLavoro);
    Scrittore s(DbLavoro);
    // Each entry is dereferenced, so it must hold a tree. The single Scrittore keeps the numbering
    // running across trees.
    for (const auto& rete : Risultato.Reti)
        s.Scrivi(*rete, -1);
}

void CancellaNumeriRete(engine::DrawingEngine& Dbc, const QString& NomeDBMain, qint16 Quali)
{
    // With neither bit 1 nor bit 2 set, the drawing is not even opened.
    if (!(Quali & 3))
        return;
    graphicdb::ApriDatabase(Dbc, NomeDBMain);
    QStringList layer;
    for (int i = 0; i < 2; ++i) {
        if (!(Quali & (1 << i)))
            continue;
        const QString id = graphicdb::IdLayerPerNome(Dbc, QLatin1String(LayerNumeri[i]));
        // A layer missing from the drawing adds nothing; if neither layer is found, the section is
        // not scanned.
        if (!id.isEmpty())
            layer << id;
    }
    // The texts are collected first and deleted each by its own key.
    QStringList testi;
    const QString e = QStringLiteral("E");
    // Only records whose DESCR starts with TEXT and whose layer is one of those collected are
    // picked. Collecting them first means no record is removed while the cursor walks the section.
    if (!layer.isEmpty())
        for (Dbc.DbcCerca(e); graphicdb::InSezione(Dbc, e); Dbc.DbcAvanza(1))
            if (graphicdb::CampoTesto(Dbc, "DESCR").startsWith(QLatin1String("TEXT")) &&
                layer.contains(graphicdb::CampoTesto(Dbc, "LAYER")))
                testi << graphicdb::CampoTesto(Dbc, "ID");
    for (const QString& id : std::as_const(testi))
        graphicdb::CancellaRecordId(Dbc, e, id);
    // The drawing is refreshed only when something was deleted.
    if (!testi.isEmpty())
        Dbc.DbcAggiorna();
    graphicdb::RilasciaDatabase(Dbc);
}

void ScriviNumeriRete(engine::DrawingEngine& Dbc, const QString& NomeDBMain,
                      const RisultatoValutazione& Risultato, double Altezza)
{
    const std::vector<TrattoRete::TestoNodo>* numeri[] = {&Risultato.NumeriAndata,
                                                          &Risultato.NumeriRitorno};
    // With no numbers at all, the drawing is not opened.
    if (numeri[0]->empty() && numeri[1]->empty())
        return;
    graphicdb::ApriDatabase(Dbc, NomeDBMain);
    for (int i = 0; i < 2; ++i) {
        if (numeri[i]->empty())
            continue;
        const QString nome = QLatin1String(LayerNumeri[i]);
        // Layer and text style both take the list's layer name.
        Dbc.DbcLayerCorrente(nome);
        Dbc.DbcStileCorrente(nome);
        for (const TrattoRete::TestoNodo& n : *numeri[i])
            Dbc.DbcAggiungiTesto(QString(), n.X, n.Y, QStringLiteral("L"), Altezza, 0, 0.1,
                                 n.Testo);
    }
    Dbc.DbcAggiorna();
    graphicdb::RilasciaDatabase(Dbc);
}

} // namespace network
