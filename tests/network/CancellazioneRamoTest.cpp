#include "ReteFixture.h"

#include "app/TabellaStringhe.h"
#include "pipes/CancellazioneTubi.h"

// A pipe deletion that cuts a branch off the main says what it left: a
// supply main from the plant room with a tee to strip 1 and a branch to a
// second tee that feeds strips 2 and 3; the return runs likewise.
class CancellazioneRamo : public ReteFixture
{
protected:
    void PreparaStrisce() override
    {
        const QPointF c = Centrale(0, 0);
        RigaCalidorana(1, 1, 120);
        const Striscia s1 = NuovaStriscia(1000, 1000, "A", "R");
        const Striscia s2 = NuovaStriscia(2500, 1000, "A", "R", 2);
        const Striscia s3 = NuovaStriscia(3200, 1000, "A", "R", 3);
        DatiPezzo(s1.attacco1, "1", 300);
        DatiPezzo(s2.attacco1, "2", 300);
        DatiPezzo(s3.attacco1, "3", 300);
        main = Tubo("ANDATA", 2, {c, {c.x(), 300}, {1000, 300}}, NodoCentrale(), Libero());
        Tubo("ANDATA", 2, {{1000, 300}, {1000, 695}}, Libero(), NodoAttacco(s1.attacco1));
        ramo = Tubo("ANDATA", 2, {{1000, 300}, {2500, 300}}, Libero(), Libero());
        Tubo("ANDATA", 2, {{2500, 300}, {2500, 695}}, Libero(), NodoAttacco(s2.attacco1));
        ultimo = Tubo("ANDATA", 2, {{2500, 300}, {3200, 300}, {3200, 695}}, Libero(),
                      NodoAttacco(s3.attacco1));
        Tubo("RITORNO", 3, {c, {c.x() - 50, 1400}, {1000, 1400}}, NodoCentrale(), Libero());
        Tubo("RITORNO", 3, {{1000, 1400}, {1000, 1305}}, Libero(), NodoAttacco(s1.attacco2));
        Tubo("RITORNO", 3, {{1000, 1400}, {2500, 1400}}, Libero(), Libero());
        Tubo("RITORNO", 3, {{2500, 1400}, {2500, 1305}}, Libero(), NodoAttacco(s2.attacco2));
        Tubo("RITORNO", 3, {{2500, 1400}, {3200, 1400}, {3200, 1305}}, Libero(),
             NodoAttacco(s3.attacco2));
    }
    // What the deletion said after its question (if any): how many pipes
    // hang ("2 pipes left ..."), then the strips cut off.
    QString Avviso(int pipes, const QString& nomi)
    {
        return app::CaricaTesto(1101).arg(pipes) + QChar(13) + app::CaricaTesto(831).arg(nomi);
    }

    QString main, ramo, ultimo;
};

// Each way of deleting the branch's first piece (the pipe popup, a pick in
// the multiple deletion, a window) deletes that piece alone and then names
// what it left: the two pipes from the second tee to strips 2 and 3 (2500,
// 300 down to 2500, 695 and on to 3200), and those strips, whose supply
// the plant room no longer reaches.
enum class Come { Popup, Scelta, Finestra };

std::string Nome(Come come)
{
    static const char* nomi[] = {"PipePopup", "MultiplePick", "Window"};
    return nomi[int(come)];
}

class TagliaRamo : public CancellazioneRamo, public testing::WithParamInterface<Come>
{
};

TEST_P(TagliaRamo, NamesThePipesLeftAndTheStripsCutOff)
{
    const int righe = Conta("DatiTubi");
    QStringList attesi;
    if (GetParam() != Come::Popup) {
        Box().Prevedi(platform::rSi);
        attesi << app::CaricaTesto(689);
    }
    Box().Prevedi(platform::rOK);
    switch (GetParam()) {
    case Come::Popup:
        Scegli("mnCancellaTubo");
        Destro(1800, 300);
        break;
    case Come::Scelta:
        T().Comando("mnCancellazioneMultipla");
        Clic(1800, 300);
        Destro(1800, 300);
        break;
    case Come::Finestra:
        pipes::CancellazioneTubi(*p).CancellazioneMultiplaGrClick(1700, 250, 1800, 350);
        break;
    }
    EXPECT_EQ(Mostrati(), attesi << Avviso(2, "2, 3"));
    ASSERT_FALSE(Box().Messaggi().isEmpty());
    EXPECT_EQ(Box().Messaggi().last().pulsanti, platform::Pulsanti::OK);
    // Only the piece asked for went, its one row and line with it.
    EXPECT_EQ(Conta("DatiTubi"), righe - 1);
    EXPECT_FALSE(Tubi().contains(ramo));
    EXPECT_TRUE(Tubi().contains(ultimo));
    EXPECT_EQ(Discordanze(), "");
}

INSTANTIATE_TEST_SUITE_P(Comandi, TagliaRamo,
                         testing::Values(Come::Popup, Come::Scelta, Come::Finestra),
                         [](const testing::TestParamInfo<Come>& i) { return Nome(i.param); });

// The main from the plant room cut: the four supply pipes below it hang,
// and all three strips lose their supply. After an evaluation, the
// question says first that the calculation goes.
TEST_F(CancellazioneRamo, CuttingTheMainAfterAnEvaluationAsksThenNamesEveryStrip)
{
    Valuta();
    Box().Azzera();
    Box().Prevedi(platform::rSi);
    Box().Prevedi(platform::rOK);
    pipes::CancellazioneTubi(*p).mnCancellaTubo_Click(main);
    EXPECT_EQ(Mostrati(), QStringList({app::CaricaTesto(830) + QChar(13) + app::CaricaTesto(344),
                                       Avviso(4, "1, 2, 3")}));
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
}

// A deletion that leaves nothing hanging says nothing more: a strip's own
// pipe, every supply pipe, and No at the question.
TEST_F(CancellazioneRamo, NothingLeftHangingIsNotToldAndNoChangesNothing)
{
    pipes::CancellazioneTubi(*p).mnCancellaTubo_Click(ultimo);
    EXPECT_TRUE(Mostrati().isEmpty());
    const int righe = Conta("DatiTubi");
    Box().Prevedi(platform::rNo);
    pipes::CancellazioneTubi(*p).CancellazioneMultiplaGrClick(1700, 250, 1800, 350);
    EXPECT_EQ(Mostrati(), QStringList{app::CaricaTesto(689)});
    EXPECT_EQ(Conta("DatiTubi"), righe);
    Box().Azzera();
    Box().Prevedi(platform::rSi);
    pipes::CancellazioneTubi(*p).CancellaTubiPerTipo(pipes::CancellazioneTubi::Tipo::Andata);
    EXPECT_EQ(Mostrati(), QStringList{app::CaricaTesto(300)});
    EXPECT_EQ(Conta("DatiTubi WHERE Tipologia = 2"), 0);
    EXPECT_EQ(Discordanze(), "");
}
