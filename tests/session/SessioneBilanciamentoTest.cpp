#include "Modali.h"
#include "SessioneRetiFixture.h"

#include "db/DataControl.h"
#include "db/ModelloTabella.h"
#include "graphicdb/RecordGrafici.h"
#include "network/TrattoRete.h"
#include "network/mCambiaDiametro.h"
#include "network/mDpBilanciamento.h"
#include "pipes/CancellazioneTubi.h"
#include "project/GriglieProgetto.h"
#include "ui/buttonbar/sdBarEX.h"
#include "units/Aerotermi.h"
#include "units/PosizionaUSP.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

// The designer's session from the calculation page: four zones of
// same-side strips joined to one main, the network evaluated and
// calculated from the bar, the balancing window opened on the circuits and
// the pipe of the chosen circuit's supply segment changed by hand.
namespace
{

using testsupport::AlDialogo;

class SessioneBilanciamento : public SessioneRetiFixture
{
protected:
    void SetUp() override
    {
        units::InstallaAerotermi();
        SessioneRetiFixture::SetUp();
        p->DpLineareTubi = 10;
        Vista(-300, -300, 1900, 2300);
    }
    void TearDown() override
    {
        SessioneRetiFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneUSP>();
    }

    // Each zone's strips sized as the strip dialog stores them (three lines
    // of 120 kg/h, connected towards the corridor) and laid out.
    void DimensionaELaDisponi()
    {
        {
            db::Database d(FileLavoro());
            d.Execute(
                "INSERT INTO DatiSottozone (IDZona, Progressivo, Lunghezza, LunghezzaCalid) "
                "SELECT ID, k, 4, 3 FROM DatiZone, (SELECT 1 AS k UNION SELECT 2) WHERE Zona > 2");
            d.Execute(
                "UPDATE DatiCalidorane SET Modello = 'Striscia radiante KV 300', "
                "ModelloBreve = 'KV3', LarghezzaStriscia = 0.3, NLinee = 3, LunghezzaLinee = 6, "
                "Orientamento = CASE WHEN IDZona IN (SELECT ID FROM DatiZone WHERE Zona > 2) "
                "THEN 'Verticale - Attacco inferiore' ELSE 'Verticale - Attacco superiore' END, "
                "TipoAndataRitorno = CASE WHEN IDZona IN (SELECT ID FROM DatiZone WHERE Zona > 2) "
                "THEN 3 ELSE 0 END, ValoreY = 1, TipoDiCalcolo = 1, Resa = 1200, "
                "DpLinea = 250, InterasseLinee = 1, PortataLinea = 120");
        }
        DisponiStrisce();
    }
    // The four zones of the story, their strips laid out, the plant room
    // and the supply-and-return main along the corridor, every strip
    // joined to it.
    void EdificioCollegato()
    {
        // Two rows of two zones 4 m by 8 m, a corridor of 4 m between them.
        DisegnaLocale({{0, 0}, {1600, 0}, {1600, 2000}, {0, 2000}});
        for (int riga = 0; riga < 2; ++riga)
            for (int z = 0; z < 2; ++z)
                ASSERT_TRUE(DisegnaZona(z * 400, riga * 1200, z * 400 + 400, riga * 1200 + 800));
        DimensionaELaDisponi();
        ASSERT_EQ(Conta("LunghezzeStriscie"), 2 * 3 + 2 * 3 * 2);
        p->sdOptions_BtnClick(
            qint16(project::mProgetto::IndicePagina(project::Pagina::DisegnoTubi)));
        RispondiPick({{-200, 1000}});
        emit p->tlbFunzioniTubi()->BtnClick(0, QString());
        emit p->tlbFunzioniTubi()->BtnClick(1, QString());
        Punta(-200, 1110);
        Punta(1600, 1000);
        Punta(-100, 1000);
        Scegli("mnTerminaIns");
        Destro(1600, 1000);
        p->azione("mnCollegamentoMultiplo")->trigger();
        Punta(800, 1000);
        Punta(-100, 100);
        Punta(1700, 1900);
        ASSERT_EQ(Modo(), 0);
        p->azione("mnCollegaAutoDSerie")->trigger();
        for (const QPointF& s : StrisceSerie())
            Punta(s.x(), s.y());
        Destro(0, 0);
        ASSERT_TRUE(Mostrati().isEmpty()) << Mostrati().join('\n').toStdString();
    }
    // A pipe run of the pipe bar's button from node to node.
    void Tubo(int pulsante, QPointF da, QPointF a)
    {
        emit p->tlbFunzioniTubi()->BtnClick(qint16(pulsante), QString());
        Punta(da.x(), da.y());
        Punta(a.x(), a.y());
        Scegli("mnTerminaIns");
        Destro(a.x(), a.y());
    }
    void Premi(int indice)
    {
        emit p->tlbCalcoli()->BtnClick(qint16(indice), QString());
        QApplication::processEvents();
    }
    // A field of the supply row with the node label.
    QVariant Andata(const char* campo, const QString& nodi)
    {
        return Valore(QStringLiteral("SELECT %1 FROM DatiTubiCalcolo WHERE TipoDiRete = 2 AND "
                                     "Nodi = ?")
                          .arg(QLatin1String(campo)),
                      {nodi});
    }
};

} // namespace

TEST_F(SessioneBilanciamento, EvaluateCalculateBalanceAndChangeOnePipe)
{
    EdificioCollegato();

    // The calculation page: Evaluate, then Calculate, from the bar.
    p->sdOptions_BtnClick(qint16(project::mProgetto::IndicePagina(project::Pagina::CalcoloTubi)));
    testsupport::Messaggi().Prevedi(platform::rSi);
    for (int i = 0; i < 3; ++i)
        testsupport::Messaggi().Prevedi(platform::rOK);
    Premi(0);
    EXPECT_EQ(Mostrati().mid(1), QStringList({Testo(356), Testo(357), Testo(687)}));
    for (int rete : {2, 3})
        for (int tipo : {0, 3})
            EXPECT_EQ(Conta(QStringLiteral("DatiTubiCalcolo WHERE TipoDiRete = %1 AND TipoEstremo "
                                           "= %2")
                                .arg(rete)
                                .arg(tipo)),
                      6);
    graphicdb::ApriDatabase(p->DBC(), p->NomeDBGraficoMAIN);
    const QString numeri = graphicdb::IdLayerPerNome(p->DBC(), QStringLiteral("NUMERIANDATA"));
    graphicdb::RilasciaDatabase(p->DBC());
    EXPECT_FALSE(EntitaMain(numeri).isEmpty());

    testsupport::Messaggi().Azzera();
    testsupport::Messaggi().Prevedi(platform::rSi);
    Premi(1);
    EXPECT_EQ(Mostrati(), QStringList({Testo(345) + QChar(13) + Testo(344)}));
    EXPECT_EQ(Conta("DatiTubiCalcolo WHERE TipoDiRete IN (2, 3) AND (DNTubo IS NULL OR DNTubo = '' "
                    "OR Portata <= 0)"),
              0);
    EXPECT_DOUBLE_EQ(Valore("SELECT PortataPompa FROM DatiGenerali").toDouble(), 12 * 120.0);
    // One row per circuit that needed a balancing drop, the sum of the
    // drops of its supply and return terminals at the two connections of
    // its strip.
    const QString circuito =
        "SELECT a.Nodi, a.Portata, a.DPBil + r.DPBil AS somma FROM DatiTubiCalcolo a JOIN "
        "LunghezzeStriscie l ON a.IDEstremo IN (l.id_graficoAttacco1, l.id_graficoAttacco2) JOIN "
        "DatiTubiCalcolo r ON r.TipoDiRete = 3 AND r.TipoEstremo = a.TipoEstremo AND r.IDEstremo "
        "IN (l.id_graficoAttacco1, l.id_graficoAttacco2) WHERE a.TipoDiRete = 2 AND a.TipoEstremo "
        "IN (0, 3)";
    const int circuiti = Conta("StampaDPBilanciamento");
    EXPECT_GE(circuiti, 6);
    EXPECT_EQ(Conta("(" + circuito + ") WHERE somma <> 0"), circuiti);
    EXPECT_EQ(Conta("StampaDPBilanciamento s JOIN (" + circuito +
                    ") c ON c.Nodi = s.Tratto_andata AND c.Portata = s.Portata AND ABS(c.somma - "
                    "s.DPBil) < 1e-9"),
              circuiti);

    // The balancing window from the grid's return network: the grid goes
    // back to the supply network and follows the chosen circuit; the
    // segment is marked in the drawing.
    p->Griglie().Opzione(1)->setChecked(true);
    QString scelto, corrente;
    AlDialogo<network::mDpBilanciamento>([&](network::mDpBilanciamento& w) {
        QTableView* g = w.grdBilanciamenti();
        EXPECT_EQ(g->model()->rowCount(), circuiti);
        g->setCurrentIndex(g->model()->index(circuiti - 1, 0));
        scelto = g->model()->index(circuiti - 1, 0).data().toString();
        corrente = p->DataDatiTubazioni().Rs()["Nodi"].Testo();
        w.reject();
    });
    p->Griglie().btnDPBilComplessivi()->click();
    ASSERT_FALSE(scelto.isEmpty());
    EXPECT_EQ(corrente, scelto);
    EXPECT_EQ(p->ReteVisualizzata, 0);
    const qint32 tratto = Andata("ID_Tratto", scelto).toInt();
    EXPECT_EQ(p->TrattoEvidenziato, tratto);

    // That segment's pipe changed by hand to the archive's largest, kept by
    // Recalculate from the bar.
    QString dn;
    AlDialogo<network::mCambiaDiametro>([&](network::mCambiaDiametro& w) {
        QTableView* g = w.grdDatiTubi();
        g->setCurrentIndex(g->model()->index(g->model()->rowCount() - 1, 0));
        w.findChild<QPushButton*>("cmdOK")->click();
        dn = w.DNNuovoTubo;
    });
    testsupport::Messaggi().Azzera();
    Premi(3);
    ASSERT_FALSE(dn.isEmpty());
    EXPECT_EQ(Andata("DNTubo", scelto).toString(), dn);
    Premi(2);
    EXPECT_EQ(Mostrati(), QStringList());
    EXPECT_EQ(Andata("DNTubo", scelto).toString(), dn);
    EXPECT_EQ(Andata("TuboImposto", scelto).toInt(), 1);
    EXPECT_TRUE(network::ReteProgetto::Di(*p)->TrattiRete(0)->Cerca(tratto)->TuboImposto);
}

// The same building with a door unit at the far end of the corridor joined
// to the main: evaluated and calculated from the bar, a pipe imposed by
// hand, the project copied as Save As copies it and the copy opened and
// recalculated, then a pipe deleted after the calculation.
TEST_F(SessioneBilanciamento, ADoorUnitOnTheNetworkACopyRecalculatedAndAPipeDeleted)
{
    EdificioCollegato();
    // The unit as the placement records it once its model is chosen: 346
    // kg/h at a drop of 1859 daPa, its connections 55 below it, supply on
    // the right.
    units::RisultatoUSP dati;
    dati.portata = 346;
    dati.dp = 1859;
    dati.resa = 5200;
    const units::NuovaUSP unita{1200,
                                700,
                                Valore("SELECT id_grafico FROM DatiZone WHERE Zona = 2").toString(),
                                Valore("SELECT ID FROM DatiZone WHERE Zona = 2").toInt(),
                                2,
                                1,
                                "KVA 08-2",
                                1,
                                dati};
    units::InserisciUSP(*p, unita);
    ASSERT_EQ(Conta("DatiUSP"), 1);
    Tubo(2, {1225, 645}, {1225, 1000});
    Tubo(3, {1175, 645}, {1175, 1000});
    ASSERT_TRUE(Mostrati().isEmpty()) << Mostrati().join('\n').toStdString();
    const QString tuboMandata =
        Valore("SELECT id_grafico FROM DatiTubi WHERE TipoNodoI = 11 AND Tipologia = 2").toString();
    ASSERT_FALSE(tuboMandata.isEmpty());

    p->sdOptions_BtnClick(qint16(project::mProgetto::IndicePagina(project::Pagina::CalcoloTubi)));
    testsupport::Messaggi().Prevedi(platform::rSi);
    for (int i = 0; i < 3; ++i)
        testsupport::Messaggi().Prevedi(platform::rOK);
    Premi(0);
    testsupport::Messaggi().Azzera();
    testsupport::Messaggi().Prevedi(platform::rSi);
    Premi(1);
    EXPECT_EQ(Mostrati(), QStringList({Testo(345) + QChar(13) + Testo(344)}));
    // The unit is a terminal of both networks with its own flow; the pump
    // delivers the twelve strip lines' 120 kg/h and the unit's 346.
    const QString unitaSql = "SELECT Portata FROM DatiTubiCalcolo WHERE TipoEstremo = 1000 AND "
                             "TipoDiRete = %1";
    EXPECT_DOUBLE_EQ(Valore(unitaSql.arg(2)).toDouble(), 346);
    EXPECT_DOUBLE_EQ(Valore(unitaSql.arg(3)).toDouble(), 346);
    EXPECT_DOUBLE_EQ(Valore("SELECT PortataPompa FROM DatiGenerali").toDouble(), 12 * 120.0 + 346);

    // The unit's supply pipe imposed by hand: the archive's largest.
    const QString nodi =
        Valore("SELECT Nodi FROM DatiTubiCalcolo WHERE TipoEstremo = 1000 AND TipoDiRete = 2")
            .toString();
    db::Recordset& righe = p->DataDatiTubazioni().Rs();
    righe.FindFirst(QStringLiteral("Nodi"), nodi);
    ASSERT_FALSE(righe.NoMatch());
    QString dn;
    AlDialogo<network::mCambiaDiametro>([&](network::mCambiaDiametro& w) {
        QTableView* g = w.grdDatiTubi();
        g->setCurrentIndex(g->model()->index(g->model()->rowCount() - 1, 0));
        w.findChild<QPushButton*>("cmdOK")->click();
        dn = w.DNNuovoTubo;
    });
    Premi(3);
    ASSERT_FALSE(dn.isEmpty());
    testsupport::Messaggi().Azzera();
    Premi(2);
    EXPECT_EQ(Mostrati(), QStringList());
    const QString bilanciamento =
        Valore("SELECT group_concat(Tratto_andata || '=' || DPBil, ' ') FROM "
               "StampaDPBilanciamento")
            .toString();

    // Save As copies the project's files as they stand, the window still
    // open; the copy is opened and recalculated.
    p->DBC().SalvaTutto();
    const QString copia = testsupport::CartellaTemporanea() + "/Copia/";
    QDir().mkpath(copia);
    for (const QString& f : QDir(cartella).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(cartella + f, copia + f)) << f.toStdString();
    p->close();
    cartella = copia;
    ApriFinestra(true);
    p->DpLineareTubi = 10;
    p->sdOptions_BtnClick(qint16(project::mProgetto::IndicePagina(project::Pagina::CalcoloTubi)));
    testsupport::Messaggi().Azzera();
    Premi(2);
    EXPECT_EQ(Mostrati(), QStringList());
    EXPECT_EQ(Valore("SELECT DNTubo FROM DatiTubiCalcolo WHERE Nodi = ? AND TipoDiRete = 2", {nodi})
                  .toString(),
              dn);
    EXPECT_EQ(
        Valore("SELECT TuboImposto FROM DatiTubiCalcolo WHERE Nodi = ? AND TipoDiRete = 2", {nodi})
            .toInt(),
        1);
    EXPECT_DOUBLE_EQ(Valore("SELECT PortataPompa FROM DatiGenerali").toDouble(), 12 * 120.0 + 346);
    EXPECT_EQ(Valore("SELECT group_concat(Tratto_andata || '=' || DPBil, ' ') FROM "
                     "StampaDPBilanciamento")
                  .toString(),
              bilanciamento);

    // The unit's supply pipe deleted from its popup: the question says the
    // calculation and the imposed pipe go; No keeps them, Yes deletes and
    // then tells that the supply main's last piece, which led to the unit
    // alone, no longer reaches it.
    p->sdOptions_BtnClick(qint16(project::mProgetto::IndicePagina(project::Pagina::DisegnoTubi)));
    const int calcolate = Conta("DatiTubiCalcolo");
    for (int risposta : {platform::rNo, platform::rSi}) {
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(risposta);
        if (risposta == platform::rSi)
            testsupport::Messaggi().Prevedi(platform::rOK);
        pipes::CancellazioneTubi(*p).mnCancellaTubo_Click(tuboMandata);
        ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), risposta == platform::rSi ? 2 : 1);
        EXPECT_EQ(Mostrati().first(), Testo(830) + QChar(13) + Testo(344));
        EXPECT_EQ(testsupport::Messaggi().Messaggi().first().pulsantePredefinito, 2);
        if (risposta == platform::rNo)
            EXPECT_EQ(Conta("DatiTubiCalcolo"), calcolate);
        else
            EXPECT_EQ(Mostrati().last(),
                      Testo(1100) + QChar(13) +
                          Testo(831).arg(
                              Valore("SELECT NumeroAerotermoSuDisegno FROM DatiUSP").toString()));
    }
    EXPECT_GT(calcolate, 0);
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
    EXPECT_EQ(Conta("DatiAnalisiReti"), 0);
    EXPECT_EQ(Conta("StampaDPBilanciamento"), 0);
    EXPECT_TRUE(Valore("SELECT PortataPompa FROM DatiGenerali").isNull());
    EXPECT_EQ(Conta("DatiTubi WHERE id_grafico = '" + tuboMandata + "'"), 0);
    EXPECT_EQ(network::ReteProgetto::Di(*p)->TrattiRete(0)->Count(), 0);
}
