/*
 * Tests the network evaluation end to end through ReteFixture. Each drawing is evaluated with
 * Valuta and then checked through stored rows, work-table counts, drawn number texts, the
 * extension's network trees and the messages shown. Most tests draw one plant room and one strip
 * first, then probe a later step: evaluating again, a No answer, missing pieces, a loop, a failed
 * write, a reset, or deleting pipes at the strip's connections. The last test inserts rows
 * straight into the work database and reads them back with LeggiDisegnoRete, field by field.
 */
#include "ReteFixture.h"

#include "network/LettoreRete.h"

using network::Andata;
using network::Ritorno;

// Supply and return of one strip, and a door unit, drawn from a plant
// room at the origin with Unita 100.
class AnalisiRete : public ReteFixture
{
protected:
    // The supply path is c to (c.x,300) to (1000,300) to (1000,695) over two pipes. The first
    // leaves the plant room node and ends free; the second ends on the strip's first connection.
    // The return runs straight from c to the second connection.
    void Disegna()
    {
        c = Centrale(0, 0);
        RigaCalidorana(1, 0, 80);
        s = NuovaStriscia(1000, 1000, "A", "R");
        DatiPezzo(s.attacco1, "12", 300);
        // Supply: two pipes in a row, the second with a bend.
        andata1 = Tubo("ANDATA", 2, {c, {c.x(), 300}}, NodoCentrale(), Libero());
        andata2 = Tubo("ANDATA", 2, {{c.x(), 300}, {1000, 300}, {1000, 695}}, Libero(),
                       NodoAttacco(s.attacco1));
        ritorno = Tubo("RITORNO", 3, {c, {1000, 1305}}, NodoCentrale(), NodoAttacco(s.attacco2));
    }
    QPointF c;
    Striscia s;
    QString andata1, andata2, ritorno;
};

TEST_F(AnalisiRete, RowsTreesAndDrawnNumbersOfOneStrip)
{
    Disegna();
    Valuta();
    EXPECT_EQ(Mostrati().mid(1), QStringList({app::CaricaTesto(356), app::CaricaTesto(357)}));
    // The expected length follows the supply path: 300 - c.y up, 1000 - c.x across and 395 down
    // (300 to 695), divided by U.
    const double l1 = (300 - c.y() + 1000 - c.x() + 395) / U;
    // One supply row joins both supply pipe ids with '+', with parent 0 and the piece number 12
    // set by DatiPezzo.
    EXPECT_EQ(Righe(2), QStringList({QStringLiteral("T2 E0 1 - 12 L%1 %2+%3 parent=0")
                                         .arg(app::ValoreNumerico(app::Formatta(l1, 2)))
                                         .arg(andata1, andata2)}));
    ASSERT_EQ(Righe(3).size(), 1);
    EXPECT_TRUE(Righe(3).first().startsWith("T3 E0 1 - 12 "));
    // There are three graphic id rows, matching the two supply pipes and the one return pipe.
    EXPECT_EQ(Conta("DatiIDGraficiTubi"), 3);
    // The trees carry the row keys.
    auto andata = p->Estensione<project::EstensioneRete>()->TrattiRete(Andata);
    ASSERT_EQ(andata->Count(), 1);
    EXPECT_GT(andata->Item(1).ID_Tratto, 0);
    EXPECT_EQ(andata->Item(1).ID_TrattoPadre, -1);
    // The flow of 80 matches the RigaCalidorana row, and the drop of 300 matches DatiPezzo.
    EXPECT_EQ(andata->Item(1).PortataAValle, 80);
    EXPECT_EQ(andata->Item(1).DPTerminale, 300);
    // Each network's start node, 0.2 m off the plant room.
    EXPECT_EQ(Numeri("NUMERIANDATA"),
              QStringList({QStringLiteral("1@%1,%2").arg(c.x() + 20).arg(c.y() + 20)}));
    EXPECT_EQ(Numeri("NUMERIRITORNO").size(), 1);
    // The grid ends on the supply rows.
    EXPECT_EQ(p->ReteVisualizzata, 0);
    EXPECT_TRUE(p->Griglie().Opzione(0)->isChecked());
}

TEST_F(AnalisiRete, EvaluatingAgainReplacesRowsAndNumbers)
{
    Disegna();
    Valuta();
    const QStringList prima = Righe(2) + Righe(3);
    Valuta();
    // A second evaluation gives the same rows and duplicates neither table rows nor number texts.
    EXPECT_EQ(Righe(2) + Righe(3), prima);
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 2);
    EXPECT_EQ(Conta("DatiIDGraficiTubi"), 3);
    EXPECT_EQ(Numeri("NUMERIANDATA").size(), 1);
    EXPECT_EQ(Numeri("NUMERIRITORNO").size(), 1);
}

TEST_F(AnalisiRete, NoAnswerChangesNothing)
{
    Disegna();
    // Answering No writes nothing, and the question box is expected to default to its second
    // button.
    Valuta(platform::rNo, 0);
    ASSERT_EQ(Box().Messaggi().size(), 1);
    EXPECT_EQ(Box().Messaggi().first().pulsantePredefinito, 2);
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
}

TEST_F(AnalisiRete, WithoutPlantRoomOrPipesEachNetworkSaysWhy)
{
    Valuta();
    // With nothing drawn, both networks show the same message. With only a plant room, each shows
    // its own message followed by the shared not-connected line.
    EXPECT_EQ(Mostrati().mid(1), QStringList({app::CaricaTesto(358), app::CaricaTesto(358)}));
    Box().Azzera();
    Centrale(0, 0);
    Valuta();
    const QString nonCollegate = "\n" + app::CaricaTesto(350);
    EXPECT_EQ(Mostrati().mid(1), QStringList({app::CaricaTesto(354) + nonCollegate,
                                              app::CaricaTesto(355) + nonCollegate}));
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
    // All five trees, indices 0 to 4, stay empty.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(R().TrattiRete(i)->Count(), 0);
}

TEST_F(AnalisiRete, ALoopIsRefusedNamingItsPipesAndTheOtherNetworkGoesOn)
{
    Disegna();
    // A triangle hanging from the end of the first supply pipe.
    const QString a = Tubo("ANDATA", 2, {{c.x(), 300}, {c.x(), 600}}, Libero(), Libero());
    const QString b = Tubo("ANDATA", 2, {{c.x(), 600}, {c.x() + 200, 600}}, Libero(), Libero());
    const QString d = Tubo("ANDATA", 2, {{c.x() + 200, 600}, {c.x(), 300}}, Libero(), Libero());
    Valuta();
    const QStringList mostrati = Mostrati();
    ASSERT_EQ(mostrati.size(), 3);
    // The supply message names all three loop pipes. The return network is still evaluated and
    // written, while no supply row or supply number is written.
    EXPECT_TRUE(mostrati[1].startsWith(app::CaricaTesto(354) + "\n"));
    for (const QString& id : {a, b, d})
        EXPECT_TRUE(mostrati[1].contains(id)) << mostrati[1].toStdString();
    EXPECT_EQ(mostrati[2], app::CaricaTesto(357));
    EXPECT_TRUE(Righe(2).isEmpty());
    EXPECT_EQ(Righe(3).size(), 1);
    EXPECT_TRUE(Numeri("NUMERIANDATA").isEmpty());
}

TEST_F(AnalisiRete, AFailedWriteKeepsThePreviousRowsTreesAndNumbers)
{
    Disegna();
    Valuta();
    const QStringList righe = Righe(2) + Righe(3);
    const QStringList numeri = Numeri("NUMERIANDATA");
    auto albero = R().TrattiRete(Andata);
    {
        db::Database d(FileLavoro());
        // The trigger aborts any insert made while DatiIDGraficiTubi already holds a row, so the
        // rewrite fails inside the evaluation.
        d.Execute("CREATE TRIGGER guasto BEFORE INSERT ON DatiIDGraficiTubi WHEN "
                  "(SELECT COUNT(*) FROM DatiIDGraficiTubi) >= 1 BEGIN "
                  "SELECT RAISE(ABORT, 'disk full'); END");
    }
    Box().Azzera();
    // Yes to the question, Ignore in the error box.
    Box().Prevedi(platform::rSi);
    Box().Prevedi(app::Ignora);
    // Evaluation starts from the toolbar button, so the queued Yes and Ignore answers go to its
    // question box and its error box.
    emit p->tlbCalcoli()->BtnClick(0, QString());
    EXPECT_EQ(Righe(2) + Righe(3), righe);
    EXPECT_EQ(Numeri("NUMERIANDATA"), numeri);
    // The tree pointer is compared, so the same tree object must survive the failed write.
    EXPECT_EQ(R().TrattiRete(Andata), albero);
    // The failure was shown.
    ASSERT_GE(Mostrati().size(), 2);
    EXPECT_TRUE(Mostrati().last().contains("disk full")) << Mostrati().last().toStdString();
}

TEST_F(AnalisiRete, ResettingTheCalculationEmptiesRowsTreesAndNumbers)
{
    Disegna();
    Valuta();
    R().AzzeraCalcoloTubi();
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
    EXPECT_EQ(Conta("DatiIDGraficiTubi"), 0);
    EXPECT_TRUE(Numeri("NUMERIANDATA").isEmpty());
    EXPECT_TRUE(Numeri("NUMERIRITORNO").isEmpty());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(R().TrattiRete(i)->Count(), 0);
    // Index 5 is past the five trees and gives nullptr.
    EXPECT_EQ(R().TrattiRete(5), nullptr);
}

TEST_F(AnalisiRete, PipesAtTwoStripConnectionsGoWithTheCalculation)
{
    Disegna();
    Valuta();
    engine::DrawingEngine& dbc = p->DBC();
    // The main graphic database is opened here so the test can check afterwards that deletion
    // leaves it selected.
    graphicdb::ApriDatabase(dbc, p->NomeDBGraficoMAIN);
    // A quote in an id selects nothing more.
    EXPECT_FALSE(R().CancellaTrattoDiTubo("x' OR '1'='1", QString()));
    // The quoted id matched no pipe, so all three are still there.
    EXPECT_EQ(Tubi().size(), 3);
    // Deleting by the strip's two connections removes the pipes ending on them, the second supply
    // pipe and the return pipe. It keeps the first supply pipe and clears the calculation rows and
    // numbers.
    EXPECT_TRUE(R().CancellaTrattoDiTubo(s.attacco1, s.attacco2));
    // The caller's database is still selected.
    EXPECT_TRUE(graphicdb::CercaEntitaEsatta(dbc, andata1));
    graphicdb::RilasciaDatabase(dbc);
    EXPECT_EQ(Tubi(), QStringList({andata1}));
    EXPECT_TRUE(Linee(p->NomeDBGraficoMAIN, andata2).isEmpty());
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
    EXPECT_TRUE(Numeri("NUMERIANDATA").isEmpty());
}

// The evaluation reads each strip piece and door unit field by field from
// its own column: two pieces of one series line (ids padded with blanks),
// a piece whose strip row is missing, a door unit.
TEST_F(AnalisiRete, StrisceEUnitaLetteCampoPerCampo)
{
    {
        db::Database d(FileLavoro());
        // Two LunghezzeStriscie rows share calidorana 7 and strip number 2, with progressives 5
        // and 6. The third row points at calidorana 9, which has no DatiCalidorane row.
        d.Execute("INSERT INTO DatiCalidorane (ID, IDZona, TipoAndataRitorno, PortataLinea) "
                  "VALUES (7, 1, 3, 95.5)");
        d.Execute("INSERT INTO LunghezzeStriscie (ID_Calidorane, ID_Zona, Tipo, Verso, "
                  "NumeroStriscia, Progr_DSerie, NumeroStrisciaSuDisegno, DPStriscia, "
                  "id_graficoAttacco1, id_graficoAttacco2, id_graficoAttacco3, "
                  "id_graficoAttacco4) VALUES (7, 1, 3, 1, 2, 5, '14', 210.5, ' A1 ', 'A2', "
                  "'A3', 'A4'), (7, 1, 3, 0, 2, 6, '15', 120, 'B1', 'B2', 'B3', 'B4'), "
                  "(9, 1, 1, 0, 1, 0, '16', 50, 'C1', 'C2', '', '')");
        d.Execute("INSERT INTO DatiUSP (ID_Zona, id_graficoAttacco1, id_graficoAttacco2, "
                  "NumeroAerotermoSuDisegno, PortataUSP, DpUSP) VALUES (1, 'U1', 'U2', '3', "
                  "412, 850)");
    }
    db::Database d(FileLavoro());
    const network::DisegnoRete disegno = network::LeggiDisegnoRete(
        d, p->DBC(), p->NomeDBGraficoMAIN, p->NomeDBGraficoCALID, p->Unita);
    const auto& pezzi = disegno.Terminali.Strisce();
    ASSERT_EQ(pezzi.size(), 3u);
    const network::PezzoStriscia& a = pezzi[0];
    EXPECT_GT(a.Riga, 0);
    EXPECT_LT(a.Riga, pezzi[1].Riga);
    EXPECT_EQ(a.ID_Calidorane, 7);
    EXPECT_EQ(a.Tipo, 3);
    EXPECT_EQ(a.Verso, 1);
    EXPECT_EQ(a.NumeroStriscia, 2);
    EXPECT_EQ(a.Progr_DSerie, 5);
    EXPECT_EQ(a.NumeroStrisciaSuDisegno, "14");
    EXPECT_DOUBLE_EQ(a.DPStriscia, 210.5);
    // Connection ids come back trimmed, as ' A1 ' shows.
    EXPECT_EQ(QStringList(std::begin(a.Attacco), std::end(a.Attacco)),
              QStringList({"A1", "A2", "A3", "A4"}));
    EXPECT_TRUE(a.HaCalidorana);
    EXPECT_EQ(a.TipoAndataRitorno, 3);
    EXPECT_DOUBLE_EQ(a.PortataLinea, 95.5);
    EXPECT_EQ(pezzi[1].Progr_DSerie, 6);
    EXPECT_FALSE(pezzi[2].HaCalidorana);
    // A piece without a calidorana row reads a flow of 0.
    EXPECT_DOUBLE_EQ(pezzi[2].PortataLinea, 0);
    // The supply end of the series line carries the drop of the whole line
    // (210.5 + 120).
    EXPECT_DOUBLE_EQ(disegno.Terminali.Striscia("A1", 2).DP, 330.5);
    // The unit is found by its second connection U2.
    const network::DatiTerminale u = disegno.Terminali.Unita("U2");
    EXPECT_TRUE(u.Trovato);
    EXPECT_EQ(u.Numero, "3");
    EXPECT_DOUBLE_EQ(u.DP, 850);
    EXPECT_DOUBLE_EQ(u.Portata, 412);
}
