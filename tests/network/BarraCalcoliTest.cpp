#include "Modali.h"
#include "ReteFixture.h"

#include "app/Impostazioni.h"
#include "db/DataControl.h"
#include "db/ModelloTabella.h"
#include "network/mCambiaDiametro.h"
#include "network/mDatiPompa.h"
#include "network/mDpBilanciamento.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

// The calculation bar on a small project: two strips on branches of
// unequal length from one plant room, so that the nearer circuit gets a
// balancing drop.
class BarraCalcoli : public ReteFixture
{
protected:
    void SetUp() override
    {
        ReteFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH = QStringLiteral(CV_PROGRAM_DIR "/archivi/ArchCalidorane.dat");
        p->DpLineareTubi = 10;
    }
    void Disegna()
    {
        const QPointF c = Centrale(0, 0);
        RigaCalidorana(1, 1, 120); // supply and return at opposite ends
        const Striscia s1 = NuovaStriscia(1000, 1000, "A", "R");
        const Striscia s2 = NuovaStriscia(2500, 1000, "A", "R", 2);
        DatiPezzo(s1.attacco1, "1", 300);
        DatiPezzo(s2.attacco1, "2", 300);
        Tubo("ANDATA", 2, {c, {c.x(), 300}, {1000, 300}}, NodoCentrale(), Libero());
        Tubo("ANDATA", 2, {{1000, 300}, {1000, 695}}, Libero(), NodoAttacco(s1.attacco1));
        Tubo("ANDATA", 2, {{1000, 300}, {2500, 300}, {2500, 695}}, Libero(),
             NodoAttacco(s2.attacco1));
        Tubo("RITORNO", 3, {c, {c.x() - 50, 1400}, {1000, 1400}}, NodoCentrale(), Libero());
        Tubo("RITORNO", 3, {{1000, 1400}, {1000, 1305}}, Libero(), NodoAttacco(s1.attacco2));
        Tubo("RITORNO", 3, {{1000, 1400}, {2500, 1400}, {2500, 1305}}, Libero(),
             NodoAttacco(s2.attacco2));
    }
    void Premi(int indice)
    {
        emit p->tlbCalcoli()->BtnClick(qint16(indice), QString());
        QApplication::processEvents();
    }
    // Calculate, answering its question.
    void Calcola()
    {
        Box().Prevedi(platform::rSi);
        Premi(1);
    }
    QVariant Valore(const QString& sql, const QVariantList& valori = {})
    {
        db::Database d(FileLavoro());
        return d.Valore(sql, valori);
    }
    QString Riga(int tipoDiRete, const char* campi)
    {
        db::Database d(FileLavoro());
        db::Recordset rs(d,
                         QStringLiteral("SELECT %1 FROM DatiTubiCalcolo WHERE TipoDiRete = ? "
                                        "ORDER BY ID_Tratto")
                             .arg(QLatin1String(campi)),
                         {tipoDiRete});
        QStringList r;
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList v;
            for (int c = 0; c < rs.FieldCount(); ++c)
                v << rs[c].Valore().toString();
            r << v.join(',');
        }
        return r.join(" | ");
    }
    // Moves the pipe grid to the row of the segment with this node label.
    void VaiA(const QString& nodi)
    {
        db::Recordset& rs = p->DataDatiTubazioni().Rs();
        rs.FindFirst(QStringLiteral("Nodi"), nodi);
        ASSERT_FALSE(rs.NoMatch()) << nodi.toStdString();
    }
};

TEST_F(BarraCalcoli, BeforeAnEvaluationCalculateAndModifyDnSayWhy)
{
    Disegna();
    Premi(1);
    Premi(2);
    Premi(3);
    EXPECT_EQ(Mostrati(), QStringList({app::CaricaTesto(346), app::CaricaTesto(346),
                                       app::CaricaTesto(321)}));
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
}

TEST_F(BarraCalcoli, CalculateAsksRecalculateDoesNotAndTheOtherNetworksSayWhy)
{
    Disegna();
    Valuta();
    Box().Azzera();
    // No to the question: nothing calculated.
    Box().Prevedi(platform::rNo);
    Premi(1);
    ASSERT_EQ(Box().Messaggi().size(), 1);
    EXPECT_EQ(Mostrati().first(), app::CaricaTesto(345) + QChar(13) + app::CaricaTesto(344));
    EXPECT_EQ(Box().Messaggi().first().pulsantePredefinito, 2);
    EXPECT_EQ(Conta("DatiTubiCalcolo WHERE DNTubo <> ''"), 0);

    Box().Azzera();
    Calcola();
    EXPECT_EQ(Mostrati().size(), 1);
    EXPECT_EQ(Conta("DatiTubiCalcolo WHERE TipoDiRete IN (2, 3) AND DNTubo <> ''"),
              Conta("DatiTubiCalcolo WHERE TipoDiRete IN (2, 3)"));
    EXPECT_GT(Valore("SELECT PrevalenzaPompa_A FROM DatiGenerali").toDouble(), 300);

    // On the paired-strip pipes neither runs, and both say why.
    p->Griglie().Opzione(2)->setChecked(true);
    Box().Azzera();
    Premi(1);
    Premi(2);
    EXPECT_EQ(Mostrati(), QStringList({app::CaricaTesto(966), app::CaricaTesto(966)}));
}

// The pipe grid's correction and the pipe imposed by hand reach the
// calculation; Calculate sizes the pipe again.
TEST_F(BarraCalcoli, RecalculateKeepsCorrectionsAndTheImposedPipe)
{
    Disegna();
    Valuta();
    Calcola();
    const QString radice = R().TrattiRete(0)->Item(1).Nodi();
    const QString dn = Valore("SELECT DNTubo FROM DatiTubiCalcolo WHERE Nodi = ? AND "
                              "TipoDiRete = 2",
                              {radice})
                           .toString();
    const double dp = Valore("SELECT DPTubo FROM DatiTubiCalcolo WHERE Nodi = ? AND "
                             "TipoDiRete = 2",
                             {radice})
                          .toDouble();

    // A correction typed in the grid, not yet confirmed.
    VaiA(radice);
    db::ModelloTabella* modello = p->DataDatiTubazioni().Modello();
    const int riga = p->DataDatiTubazioni().RigaCorrente();
    ASSERT_TRUE(modello->setData(modello->index(riga, modello->Colonna("CorrLunghezza")), 10.0));
    Box().Azzera();
    Premi(2);
    EXPECT_TRUE(Mostrati().isEmpty());
    EXPECT_GT(Valore("SELECT DPTubo FROM DatiTubiCalcolo WHERE Nodi = ? AND TipoDiRete = 2",
                     {radice})
                  .toDouble(),
              dp);

    // Modify DN: the largest pipe of the archive.
    VaiA(radice);
    QString scelto;
    testsupport::AlDialogo<network::mCambiaDiametro>([&](network::mCambiaDiametro& d) {
        EXPECT_EQ(d.lblDiametroAttuale()->text(), dn);
        QTableView* g = d.grdDatiTubi();
        g->setCurrentIndex(g->model()->index(g->model()->rowCount() - 1, 0));
        scelto = g->model()
                     ->index(g->model()->rowCount() - 1,
                             static_cast<db::ModelloTabella*>(g->model())->Colonna("DNom"))
                     .data()
                     .toString();
        d.findChild<QPushButton*>("cmdOK")->click();
    });
    Premi(3);
    ASSERT_FALSE(scelto.isEmpty());
    EXPECT_NE(scelto, dn);
    const QString sqlDn =
        QStringLiteral("SELECT DNTubo FROM DatiTubiCalcolo WHERE Nodi = ? AND TipoDiRete = 2");
    EXPECT_EQ(Valore(sqlDn, {radice}).toString(), scelto);
    Premi(2);
    EXPECT_EQ(Valore(sqlDn, {radice}).toString(), scelto);
    EXPECT_EQ(Valore("SELECT TuboImposto FROM DatiTubiCalcolo WHERE Nodi = ? AND TipoDiRete = 2",
                     {radice})
                  .toInt(),
              1);
    Calcola();
    EXPECT_EQ(Valore(sqlDn, {radice}).toString(), dn);
}

TEST_F(BarraCalcoli, ModifyDnCancelledChangesNothing)
{
    Disegna();
    Valuta();
    Calcola();
    const QString prima = Riga(2, "DNTubo, TuboImposto");
    testsupport::AlDialogo<network::mCambiaDiametro>([](network::mCambiaDiametro& d) {
        QTableView* g = d.grdDatiTubi();
        g->setCurrentIndex(g->model()->index(g->model()->rowCount() - 1, 0));
        d.findChild<QPushButton*>("cmdAnnulla")->click();
    });
    Premi(3);
    EXPECT_EQ(Riga(2, "DNTubo, TuboImposto"), prima);
    Premi(2);
    EXPECT_EQ(Riga(2, "DNTubo, TuboImposto"), prima);
}

TEST_F(BarraCalcoli, PumpDataShowsTheSumsAndNothingForAValueNeverCalculated)
{
    Disegna();
    QStringList mostrati;
    auto leggi = [&](network::mDatiPompa& d) {
        mostrati = {d.lblPortata()->text(), d.lblPrevalenza()->text(), d.lblContH2O()->text()};
        d.findChild<QPushButton*>("cmdOK")->click();
    };
    testsupport::AlDialogo<network::mDatiPompa>(leggi);
    Premi(4);
    EXPECT_EQ(mostrati.mid(0, 2), QStringList({"", ""}));
    {
        db::Database d(FileLavoro());
        d.Execute("UPDATE DatiGenerali SET PortataPompa = 239.5, PrevalenzaPompa_A = 812.4, "
                  "PrevalenzaPompa_R = 640.3");
    }
    testsupport::AlDialogo<network::mDatiPompa>(leggi);
    Premi(4);
    EXPECT_EQ(mostrati.mid(0, 2), QStringList({"240", "1453"}));
    EXPECT_EQ(mostrati[2], app::Formatta(R().CalcolaContH2O(), 0));
}

// The balancing window lists the table and moves the pipe grid to the
// chosen circuit's supply segment.
TEST_F(BarraCalcoli, TheBalancingWindowFollowsTheChosenCircuit)
{
    Disegna();
    Valuta();
    Calcola();
    ASSERT_EQ(Conta("StampaDPBilanciamento"), 1);
    const QString tratto = Valore("SELECT Tratto_andata FROM StampaDPBilanciamento").toString();
    // The farther circuit balances with nothing added on either side.
    const double somma =
        Valore("SELECT sum(DPBil) FROM DatiTubiCalcolo WHERE TipoEstremo = 1").toDouble();
    EXPECT_GT(somma, 0);
    EXPECT_EQ(Valore("SELECT DPBil FROM StampaDPBilanciamento").toDouble(), somma);

    p->Griglie().Opzione(1)->setChecked(true);
    p->DataDatiTubazioni().Rs().MoveLast();
    QString riga;
    testsupport::AlDialogo<network::mDpBilanciamento>([&](network::mDpBilanciamento& d) {
        QTableView* g = d.grdBilanciamenti();
        EXPECT_EQ(g->model()->rowCount(), 1);
        g->setCurrentIndex(g->model()->index(0, 0));
        riga = p->DataDatiTubazioni().Rs()["Nodi"].Testo();
        d.accept();
    });
    p->Griglie().btnDPBilComplessivi()->click();
    QApplication::processEvents();
    EXPECT_EQ(p->ReteVisualizzata, 0);
    EXPECT_EQ(riga, tratto);
}
