#include "network/ComandiCalcolo.h"

#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "db/ModelloTabella.h"
#include "db/Recordset.h"
#include "network/CopiaReti.h"
#include "network/ReteProgetto.h"
#include "network/RetiSalvate.h"
#include "network/TrattoRete.h"
#include "network/mCambiaDiametro.h"
#include "network/mDatiPompa.h"
#include "network/mDpBilanciamento.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "project/mProgetto.h"

#include <QAbstractItemView>
#include <QTableView>
#include <optional>

namespace network
{

namespace
{

constexpr int MsgRetiSenzaCalcolo = 966;
constexpr int MsgNessunaRiga = 967;
constexpr int MsgTrattoNonInRete = 968;
constexpr int MsgLegameNonImponibile = 832;

void Avvisa(int messaggio)
{
    platform::MsgBox(app::CaricaTesto(messaggio), platform::Pulsanti::OK, platform::Icona::Nessuna);
}

// The segment's pipe imposed, its grid row and the saved networks in one
// change; when that fails the segment keeps its pipe.
void ImponiTubo(ReteProgetto& Rete, TrattiDalNodo& albero, qint32 tratto, qint32 tubo,
                const QString& dn)
{
    TrattoRete* t = albero.Cerca(tratto);
    const qint32 tuboPrima = t->IDTuboScelto;
    const bool impostoPrima = t->TuboImposto;
    try {
        db::Database dbLavoro(Rete.Progetto().NomeFileLavoro());
        db::Transaction tx(dbLavoro);
        dbLavoro.Execute(
            QStringLiteral("UPDATE DatiTubiCalcolo SET DNTubo = ? WHERE ID_Tratto = ?"),
            {dn, tratto});
        albero.SalvaCodiceTubo(tratto, tubo);
        SalvaReti(dbLavoro, Rete.Reti());
        tx.Commit();
    } catch (...) {
        t->IDTuboScelto = tuboPrima;
        t->TuboImposto = impostoPrima;
        throw;
    }
}

} // namespace

void ScriviModificaGriglia(project::mProgetto& p)
{
    db::DataControl& tubi = p.DataDatiTubazioni();
    if (!tubi.Aperto())
        return;
    QTableView* griglia = p.grdDatiTubi();
    if (griglia) {
        std::optional<platform::Errore> rifiuto;
        const QMetaObject::Connection c =
            QObject::connect(tubi.Modello(), &db::ModelloTabella::ErroreScrittura,
                             [&rifiuto](int numero, const QString& descrizione) {
                                 rifiuto.emplace(numero, descrizione);
                             });
        // The open editor is a child of the viewport; closed ones are hidden
        // until they go.
        for (QWidget* editor :
             griglia->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!editor->isHidden())
                QMetaObject::invokeMethod(griglia, "commitData", Q_ARG(QWidget*, editor));
        QObject::disconnect(c);
        if (rifiuto)
            throw *rifiuto;
    }
    tubi.UpdateRecord();
}

void CalcolaDaBarra(ReteProgetto& Rete, bool Mantieni)
{
    const qint16 mostrata = Rete.Progetto().ReteVisualizzata;
    if (mostrata >= 2 && mostrata <= 4) {
        Avvisa(MsgRetiSenzaCalcolo);
        return;
    }
    if (Rete.TrattiRete(0)->Count() < 1 || Rete.TrattiRete(1)->Count() < 1) {
        Avvisa(346);
        return;
    }
    if (!Mantieni) {
        const QString domanda = app::CaricaTesto(345) + QChar(13) + app::CaricaTesto(344);
        if (platform::MsgBox(domanda, platform::Pulsanti::SiNo, platform::Icona::Domanda, QString(),
                             2) != platform::rSi)
            return;
    }
    // Asked before anything is touched: No leaves every result and every
    // pipe imposed by hand.
    if (!Rete.ControllaCollegamenti())
        return;
    // Results that are not written leave the trees as they were, so that
    // no later save stores them beside the earlier rows.
    const RetiAnalizzate prima = CopiaReti(Rete.Reti());
    bool scritto = false;
    try {
        // Recalculate keeps the hand-chosen pipes of networks 0 to 2; the
        // D-series and B-series link pipes are always chosen anew.
        for (int i = 0; i < ReteProgetto::NumeroReti; ++i)
            Rete.TrattiRete(i)->AzzeraCalcoliPrecedenti(!Mantieni || i > 2);
        scritto = Rete.CalcolaRete(false);
    } catch (...) {
        Rete.ImpostaReti(prima);
        throw;
    }
    if (!scritto)
        Rete.ImpostaReti(prima);
}

void CambiaDiametroTratto(ReteProgetto& Rete)
{
    project::mProgetto& p = Rete.Progetto();
    // Every calculation sizes these link pipes again.
    if (p.ReteVisualizzata == 3 || p.ReteVisualizzata == 4) {
        Avvisa(MsgLegameNonImponibile);
        return;
    }
    const auto albero = Rete.TrattiRete(p.ReteVisualizzata);
    if (!albero || albero->Count() == 0) {
        Avvisa(321);
        return;
    }
    db::DataControl& tubi = p.DataDatiTubazioni();
    if (!tubi.Aperto() || tubi.Rs().EOF_() || tubi.Rs().BOF_()) {
        Avvisa(MsgNessunaRiga);
        return;
    }
    const qint32 tratto = qint32(tubi.Rs()["ID_Tratto"].Lungo());
    // The grid row shows a pipe only when the segment really has it.
    if (!albero->Cerca(tratto)) {
        Avvisa(MsgTrattoNonInRete);
        return;
    }
    mCambiaDiametro finestra(app::IMPOSTAZIONI.ARCHIVIOTH, app::IMPOSTAZIONI.LINGUA, &p);
    finestra.IDNuovoTubo = albero->CercaCodiceTubo(tratto);
    finestra.exec();
    if (!finestra.ChiusoConOK)
        return;
    ImponiTubo(Rete, *albero, tratto, finestra.IDNuovoTubo, finestra.DNNuovoTubo);
    const int riga = tubi.RigaCorrente();
    tubi.Refresh();
    tubi.ImpostaRigaCorrente(riga);
}

void MostraDatiPompa(ReteProgetto& Rete)
{
    project::mProgetto& p = Rete.Progetto();
    QVariant portata, prevalenzaA, prevalenzaR;
    {
        db::Database dbLavoro(p.NomeFileLavoro(), db::Apertura::SolaLettura);
        db::Recordset rs(dbLavoro, QStringLiteral("SELECT PortataPompa, PrevalenzaPompa_A, "
                                                  "PrevalenzaPompa_R FROM DatiGenerali"));
        if (rs.RecordCount() > 0) {
            portata = rs.ValoreRiga(0, 0);
            prevalenzaA = rs.ValoreRiga(0, 1);
            prevalenzaR = rs.ValoreRiga(0, 2);
        }
    }
    mDatiPompa finestra(&p);
    finestra.Valori(portata, prevalenzaA, prevalenzaR, Rete.CalcolaContH2O());
    finestra.exec();
}

void MostraBilanciamento(ReteProgetto& Rete)
{
    project::mProgetto& p = Rete.Progetto();
    mDpBilanciamento finestra(&p);
    finestra.SetDBName(p.NomeFileLavoro());
    finestra.SetProgetto(&p);
    finestra.exec();
}

} // namespace network
