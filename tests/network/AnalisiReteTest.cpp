#include "ReteFixture.h"

using network::Andata;
using network::Ritorno;

// Supply and return of one strip, and a door unit, drawn from a plant
// room at the origin with Unita 100.
class AnalisiRete : public ReteFixture
{
protected:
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
    const double l1 = (300 - c.y() + 1000 - c.x() + 395) / U;
    EXPECT_EQ(Righe(2), QStringList({QStringLiteral("T2 E0 1 - 12 L%1 %2+%3 parent=0")
                                         .arg(app::ValoreNumerico(app::Formatta(l1, 2)))
                                         .arg(andata1, andata2)}));
    ASSERT_EQ(Righe(3).size(), 1);
    EXPECT_TRUE(Righe(3).first().startsWith("T3 E0 1 - 12 "));
    EXPECT_EQ(Conta("DatiIDGraficiTubi"), 3);
    // The trees carry the row keys.
    auto andata = p->Estensione<project::EstensioneRete>()->TrattiRete(Andata);
    ASSERT_EQ(andata->Count(), 1);
    EXPECT_GT(andata->Item(1).ID_Tratto, 0);
    EXPECT_EQ(andata->Item(1).ID_TrattoPadre, -1);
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
    EXPECT_EQ(Righe(2) + Righe(3), prima);
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 2);
    EXPECT_EQ(Conta("DatiIDGraficiTubi"), 3);
    EXPECT_EQ(Numeri("NUMERIANDATA").size(), 1);
    EXPECT_EQ(Numeri("NUMERIRITORNO").size(), 1);
}

TEST_F(AnalisiRete, NoAnswerChangesNothing)
{
    Disegna();
    Valuta(platform::rNo, 0);
    ASSERT_EQ(Box().Messaggi().size(), 1);
    EXPECT_EQ(Box().Messaggi().first().pulsantePredefinito, 2);
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
}

TEST_F(AnalisiRete, WithoutPlantRoomOrPipesEachNetworkSaysWhy)
{
    Valuta();
    EXPECT_EQ(Mostrati().mid(1), QStringList({app::CaricaTesto(358), app::CaricaTesto(358)}));
    Box().Azzera();
    Centrale(0, 0);
    Valuta();
    const QString nonCollegate = "\n" + app::CaricaTesto(350);
    EXPECT_EQ(Mostrati().mid(1), QStringList({app::CaricaTesto(354) + nonCollegate,
                                              app::CaricaTesto(355) + nonCollegate}));
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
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
        d.Execute("CREATE TRIGGER guasto BEFORE INSERT ON DatiIDGraficiTubi WHEN "
                  "(SELECT COUNT(*) FROM DatiIDGraficiTubi) >= 1 BEGIN "
                  "SELECT RAISE(ABORT, 'disk full'); END");
    }
    Box().Azzera();
    // Yes to the question, Ignore in the error box.
    Box().Prevedi(platform::rSi);
    Box().Prevedi(app::Ignora);
    emit p->tlbCalcoli()->BtnClick(0, QString());
    EXPECT_EQ(Righe(2) + Righe(3), righe);
    EXPECT_EQ(Numeri("NUMERIANDATA"), numeri);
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
    EXPECT_EQ(R().TrattiRete(5), nullptr);
}

TEST_F(AnalisiRete, PipesAtTwoStripConnectionsGoWithTheCalculation)
{
    Disegna();
    Valuta();
    engine::DrawingEngine& dbc = p->DBC();
    graphicdb::ApriDatabase(dbc, p->NomeDBGraficoMAIN);
    // A quote in an id selects nothing more.
    EXPECT_FALSE(R().CancellaTrattoDiTubo("x' OR '1'='1", QString()));
    EXPECT_EQ(Tubi().size(), 3);
    EXPECT_TRUE(R().CancellaTrattoDiTubo(s.attacco1, s.attacco2));
    // The caller's database is still selected.
    EXPECT_TRUE(graphicdb::CercaEntitaEsatta(dbc, andata1));
    graphicdb::RilasciaDatabase(dbc);
    EXPECT_EQ(Tubi(), QStringList({andata1}));
    EXPECT_TRUE(Linee(p->NomeDBGraficoMAIN, andata2).isEmpty());
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
    EXPECT_TRUE(Numeri("NUMERIANDATA").isEmpty());
}
