#include "ReteFixture.h"

#include "app/TabellaStringhe.h"
#include "pipes/AttacchiScollegati.h"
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

// A deletion that leaves nothing hanging says no more than the connection
// it left: a strip's own pipe tells its supply, every supply pipe (a whole
// kind) only asks, and No at the question changes nothing.
TEST_F(CancellazioneRamo, NothingLeftHangingTellsOnlyTheConnectionAndNoChangesNothing)
{
    Box().Prevedi(platform::rOK);
    pipes::CancellazioneTubi(*p).mnCancellaTubo_Click(ultimo);
    EXPECT_EQ(Mostrati(), QStringList{app::CaricaTesto(1103).arg("3")});
    Box().Azzera();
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

// Select piping on the return stub of strip 2,1 deletes that one row and
// tells that the strip's return is no longer connected; Calculate then
// names it in its question, and No leaves the network uncalculated. In
// English and in German.
TEST_F(CancellazioneRamo, DeletingAStripsReturnNamesItThenCalculateNamesItToo)
{
    {
        db::Database d(FileLavoro());
        d.Execute("UPDATE LunghezzeStriscie SET NumeroStrisciaSuDisegno = '2,1' WHERE "
                  "NumeroStrisciaSuDisegno = '2'");
    }
    const int righe = Conta("DatiTubi");
    for (int lingua : {1000, 3000}) {
        SCOPED_TRACE(lingua);
        app::IMPOSTAZIONI.LINGUA = lingua;
        Box().Azzera();
        if (lingua == 1000) {
            Box().Prevedi(platform::rSi);
            Box().Prevedi(platform::rOK);
            T().Comando("mnCancellazioneMultipla");
            Clic(2500, 1350);
            Destro(2500, 1350);
            EXPECT_EQ(Conta("DatiTubi"), righe - 1);
            EXPECT_EQ(Discordanze(), "");
            ASSERT_EQ(Mostrati().size(), 2);
            EXPECT_EQ(Mostrati()[1], "The return of strip 2,1 is no longer connected.");
            EXPECT_EQ(Box().Messaggi().last().pulsanti, platform::Pulsanti::OK);
            Valuta(); // the deletion cleared the evaluation
            Box().Azzera();
        }
        Box().Prevedi(platform::rSi); // the pipes imposed by hand will go
        Box().Prevedi(platform::rNo);
        emit p->tlbCalcoli()->BtnClick(1, QString());
        QApplication::processEvents();
        ASSERT_FALSE(Mostrati().isEmpty());
        EXPECT_EQ(Mostrati().last(), app::CaricaTesto(360) + QChar(13) +
                                         app::CaricaTesto(1110).arg("2,1") + QChar(13) +
                                         app::CaricaTesto(361));
        EXPECT_EQ(Conta("DatiTubiCalcolo WHERE DNTubo <> ''"), 0);
    }
    EXPECT_EQ(app::CaricaTesto(1110).arg("2,1"),
              QString::fromUtf8("Der Rücklauf von Band 2,1 ist nicht angeschlossen."));
    app::IMPOSTAZIONI.LINGUA = 0;
}

// The return stub of strip 1 deleted through a window, then the supply
// of strip 3 through the pipe popup: each told in its own words.
TEST_F(CancellazioneRamo, EachConnectionLeftIsToldOnItsOwnLine)
{
    Box().Prevedi(platform::rSi);
    Box().Prevedi(platform::rOK);
    pipes::CancellazioneTubi(*p).CancellazioneMultiplaGrClick(900, 1310, 1100, 1320);
    Box().Prevedi(platform::rOK);
    pipes::CancellazioneTubi(*p).mnCancellaTubo_Click(ultimo);
    EXPECT_EQ(Mostrati(), QStringList({app::CaricaTesto(689), app::CaricaTesto(1104).arg("1"),
                                       app::CaricaTesto(1103).arg("3")}));
    EXPECT_EQ(Discordanze(), "");
}

// The sentences: strips in their order, supply before return, door units
// after them (a connection whose code cannot be read is "a connection");
// beyond the limit, "…" stands for the rest.
TEST_F(CancellazioneRamo, SentencesFollowTheStripsAndStopAtTheLimit)
{
    QSet<QString> attacchi;
    {
        db::Database d(FileLavoro());
        db::Recordset rs(d, "SELECT id_graficoAttacco1, id_graficoAttacco2 FROM "
                            "LunghezzeStriscie");
        for (; !rs.EOF_(); rs.MoveNext())
            attacchi << rs["id_graficoAttacco1"].Testo().trimmed()
                     << rs["id_graficoAttacco2"].Testo().trimmed();
        d.Execute("INSERT INTO DatiUSP (id_graficoUSP, id_graficoAttacco1, id_graficoAttacco2, "
                  "NumeroAerotermoSuDisegno) VALUES ('UX', 'UXA', 'UXR', 'U1')");
    }
    ASSERT_EQ(attacchi.size(), 6);
    attacchi << "UXR";
    using pipes::Scollegamento;
    QStringList attese;
    for (const char* striscia : {"1", "2", "3"})
        attese << app::CaricaTesto(1109).arg(striscia) << app::CaricaTesto(1110).arg(striscia);
    attese << app::CaricaTesto(1114).arg("U1");
    EXPECT_EQ(pipes::FrasiAttacchiScollegati(*p, attacchi, Scollegamento::Mai), attese);
    EXPECT_EQ(pipes::FrasiAttacchiScollegati(*p, attacchi, Scollegamento::NonPiu, 2),
              QStringList({app::CaricaTesto(1103).arg("1"), app::CaricaTesto(1104).arg("1"),
                           QString::fromUtf8("…")}));
    EXPECT_TRUE(pipes::FrasiAttacchiScollegati(*p, {}, Scollegamento::NonPiu).isEmpty());
}
