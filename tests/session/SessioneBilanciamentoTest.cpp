#include "Modali.h"
#include "SessioneRetiFixture.h"

#include "db/DataControl.h"
#include "db/ModelloTabella.h"
#include "graphicdb/RecordGrafici.h"
#include "network/TrattoRete.h"
#include "network/mCambiaDiametro.h"
#include "network/mDpBilanciamento.h"
#include "project/GriglieProgetto.h"
#include "ui/buttonbar/sdBarEX.h"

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
        SessioneRetiFixture::SetUp();
        p->DpLineareTubi = 10;
        Vista(-300, -300, 1900, 2300);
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
    // Two rows of two zones 4 m by 8 m, a corridor of 4 m between them.
    DisegnaLocale({{0, 0}, {1600, 0}, {1600, 2000}, {0, 2000}});
    for (int riga = 0; riga < 2; ++riga)
        for (int z = 0; z < 2; ++z)
            ASSERT_TRUE(DisegnaZona(z * 400, riga * 1200, z * 400 + 400, riga * 1200 + 800));
    DimensionaELaDisponi();
    ASSERT_EQ(Conta("LunghezzeStriscie"), 2 * 3 + 2 * 3 * 2);

    // The plant room at the west wall, a supply-and-return main along the
    // corridor, every strip joined to it.
    p->sdOptions_BtnClick(qint16(project::mProgetto::IndicePagina(project::Pagina::DisegnoTubi)));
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
