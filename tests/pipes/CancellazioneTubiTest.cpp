/*
 * Checks pipe deletion in three forms. Menu commands delete every pipe of a kind after a Yes/No
 * question. The pipe popup deletes one pipe, and a window drawn on the canvas deletes every pipe
 * it reaches. The fixtures draw pipes, the plant room and a calculation row. Tests check which
 * pipe rows remain, that Discordanze finds rows and lines in agreement, and that the plant room
 * stays. They also check that number texts and calculation rows go with the pipes.
 * SegmentoNellaFinestra, the window's hit test, is checked on its own with a table of segments and
 * windows.
 */
#include "TubiFixture.h"

#include "graphicdb/RecordGrafici.h"
#include "pipes/CancellazioneTubi.h"

#include <QSet>

namespace
{

using Tipo = pipes::CancellazioneTubi::Tipo;

// One pipe of every kind on its layer, the plant room, segment numbers of
// an earlier calculation and its rows.
class CancellaTubi : public TubiFixture
{
protected:
    // Seven three-point pipes, one per layer, at y 300, 400, … 900; tubi maps each layer to its
    // pipe id. ABBINATI shares tipologia 3 with RITORNO. One number text is added on each
    // numbering layer, and one calculation row is tied to the ANDATA pipe.
    void SetUp() override
    {
        TubiFixture::SetUp();
        PosizionaCentrale(100, 100);
        ASSERT_FALSE(Centrale().isEmpty());
        struct Dato {
            const char* layer;
            int tipologia;
        };
        double y = 300;
        for (const Dato& d :
             {Dato{"ANDATARITORNO", 1}, Dato{"ANDATA", 2}, Dato{"RITORNO", 3}, Dato{"ABBINATI", 3},
              Dato{"ANDATA_DSERIE", 5}, Dato{"RITORNO_DSERIE", 6}, Dato{"B_DSERIE", 7}}) {
            tubi[d.layer] = Tubo(d.layer, qint16(d.tipologia), {{0, y}, {500, y}, {500, y + 50}},
                                 Libero(), Libero());
            y += 100;
        }
        engine::DrawingEngine& dbc = p->DBC();
        // The main graphic database is opened only around the text inserts and released before the
        // work file is written.
        graphicdb::ApriDatabase(dbc, p->NomeDBGraficoMAIN);
        for (const char* layer : {"NUMERIANDATA", "NUMERIRITORNO"}) {
            dbc.DbcLayerCorrente(layer);
            dbc.DbcAggiungiTesto("", 250, 300, "C", 20, 0, 0, "1");
            numeri << dbc.DbcIDCorrente().trimmed();
        }
        graphicdb::RilasciaDatabase(dbc);
        db::Database d(FileLavoro());
        d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto, id_grafico) VALUES (1, ?)",
                  {tubi["ANDATA"]});
    }
    // The layers of the pipes still stored, each with its kind.
    QStringList Rimasti()
    {
        QStringList r;
        for (auto it = tubi.cbegin(); it != tubi.cend(); ++it)
            if (Valore("SELECT COUNT(*) FROM DatiTubi WHERE id_grafico = ?", {it.value()}).toInt())
                r << it.key();
        r.sort();
        return r;
    }
    // True while any number text can still be found by its ID field.
    bool NumeriPresenti()
    {
        for (const QString& n : numeri)
            if (!Campo(p->NomeDBGraficoMAIN, n, "ID").isEmpty())
                return true;
        return false;
    }

    QMap<QString, QString> tubi;
    QStringList numeri;
};

// The menu command, the message number of its question, and the layers whose pipes must survive.
struct CasoTipo {
    const char* nome;
    const char* voce;
    int domanda;
    QStringList rimasti;
};

// Lets gtest print a case by its name.
void PrintTo(const CasoTipo& c, std::ostream* os)
{
    *os << c.nome;
}

class CancellaPerTipo : public CancellaTubi, public testing::WithParamInterface<CasoTipo>
{
};

} // namespace

TEST_P(CancellaPerTipo, OnlyThePipesOfTheKindGoWithTheNumbersAndThePlantRoomStays)
{
    const CasoTipo& c = GetParam();
    // Answers Yes to the question.
    Box().Prevedi(platform::rSi);
    T().Comando(QString::fromLatin1(c.voce));
    ASSERT_EQ(Box().Messaggi().size(), 1);
    // The fixture's calculation goes with the pipes: the question says so.
    EXPECT_EQ(Box().Messaggi()[0].testo, Testo(830) + QChar(13) + Testo(c.domanda));
    EXPECT_EQ(Box().Messaggi()[0].pulsanti, platform::Pulsanti::SiNo);
    QStringList attesi = c.rimasti;
    attesi.sort();
    EXPECT_EQ(Rimasti(), attesi);
    EXPECT_EQ(Discordanze(), "") << "every remaining row has its lines, and no line is left over";
    EXPECT_FALSE(Centrale().isEmpty()) << "the plant room on ANDATARITORNO";
    EXPECT_FALSE(NumeriPresenti());
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
}

// Each command removes its layers. FlowReturn removes ANDATARITORNO and FlowOnly removes ANDATA.
// ReturnAndCoupled removes RITORNO, ABBINATI, RITORNO_DSERIE and B_DSERIE. All removes every pipe.
INSTANTIATE_TEST_SUITE_P(Membri, CancellaPerTipo,
                         testing::Values(CasoTipo{"All", "mnCancellaTubiTutti", 303, {}},
                                         CasoTipo{"FlowReturn",
                                                  "mnCancellaTubiAR",
                                                  301,
                                                  {"ANDATA", "RITORNO", "ABBINATI", "ANDATA_DSERIE",
                                                   "RITORNO_DSERIE", "B_DSERIE"}},
                                         CasoTipo{"FlowOnly",
                                                  "mnCancellaTubiA",
                                                  300,
                                                  {"ANDATARITORNO", "RITORNO", "ABBINATI",
                                                   "ANDATA_DSERIE", "RITORNO_DSERIE", "B_DSERIE"}},
                                         CasoTipo{"ReturnAndCoupled",
                                                  "mnCancellaTubiR",
                                                  302,
                                                  {"ANDATARITORNO", "ANDATA", "ANDATA_DSERIE"}}),
                         [](const testing::TestParamInfo<CasoTipo>& i) {
                             return std::string(i.param.nome);
                         });

// Each of the four questions is asked and answered No, so all 7 pipes, the number texts and the
// calculation row stay.
TEST_F(CancellaTubi, AnsweringNoChangesNothing)
{
    for (const char* voce :
         {"mnCancellaTubiTutti", "mnCancellaTubiAR", "mnCancellaTubiA", "mnCancellaTubiR"}) {
        Box().Prevedi(platform::rNo);
        T().Comando(voce);
    }
    EXPECT_EQ(Box().Messaggi().size(), 4);
    EXPECT_EQ(Rimasti().size(), 7);
    EXPECT_TRUE(NumeriPresenti());
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 1);
}

// With no pipe rows, no question is asked and the drawing and the calculation row are untouched.
TEST_F(CancellaTubi, WithoutPipeRowsNothingIsAskedNorChanged)
{
    {
        db::Database d(FileLavoro());
        d.Execute("DELETE FROM DatiTubi");
    }
    const QStringList prima = EntitaMain();
    T().Comando("mnCancellaTubiTutti");
    EXPECT_TRUE(Box().Messaggi().isEmpty());
    EXPECT_EQ(EntitaMain(), prima);
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 1);
}

TEST_F(CancellaTubi, ThePipePopupDeletesThatPipeAndTheNextClickIsHandled)
{
    // Asked only because the fixture's calculation goes with the pipe.
    Box().Prevedi(platform::rSi);
    Scegli("mnCancellaTubo");
    // y 400 is the second pipe, on layer ANDATA.
    Destro(250, 400); // on the supply pipe
    EXPECT_EQ(menuAperti.value(0), "mnPopupTubazione");
    EXPECT_EQ(Mostrati(), QStringList({Testo(830) + QChar(13) + Testo(344)}));
    EXPECT_FALSE(Rimasti().contains("ANDATA"));
    EXPECT_EQ(Rimasti().size(), 6);
    EXPECT_EQ(Discordanze(), "");
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
    EXPECT_FALSE(NumeriPresenti());
    EXPECT_FALSE(p->PopupAperto);
    // Toolbar button 2 starts a supply run (mode 25); this proves the popup state is closed.
    T().tlbFunzioniTubi_BtnClick(2, QString());
    EXPECT_EQ(Modo(), 25) << "a new command starts normally";
}

namespace
{

// Coordinates for a direct call of the hit test.
struct CasoFinestra {
    const char* nome;
    double x1, y1, x2, y2;     // segment
    double fx1, fy1, fx2, fy2; // window corners
    bool preso;
};

class Finestra : public testing::TestWithParam<CasoFinestra>
{
};

} // namespace

// Each case runs with the segment in both directions, so the result cannot depend on which end
// comes first.
TEST_P(Finestra, ASegmentIsTakenWhenAnEndIsInsideOrItMeetsTheWindow)
{
    const CasoFinestra& c = GetParam();
    EXPECT_EQ(pipes::SegmentoNellaFinestra(c.x1, c.y1, c.x2, c.y2, c.fx1, c.fy1, c.fx2, c.fy2),
              c.preso);
    // Either direction of the segment.
    EXPECT_EQ(pipes::SegmentoNellaFinestra(c.x2, c.y2, c.x1, c.y1, c.fx1, c.fy1, c.fx2, c.fy2),
              c.preso);
}

// DiagonalEmptyBoxCorner's window holds (0, 0), a corner of the diagonal's bounding box but not of
// the segment, so it is not taken. VerticalTouchingTheSide lies on the window's left edge x = 50
// and is taken. BeyondTheEnd starts 1 unit past the end.
INSTANTIATE_TEST_SUITE_P(
    Casi, Finestra,
    testing::Values(CasoFinestra{"EndInside", 0, 0, 100, 0, 90, -5, 120, 5, true},
                    CasoFinestra{"EndOnTheBorder", 0, 0, 100, 0, 100, 0, 120, 10, true},
                    CasoFinestra{"CrossingHorizontal", 0, 0, 100, 0, 40, -5, 60, 5, true},
                    CasoFinestra{"DiagonalThroughTheMiddle", 0, 10, 10, 0, 4, 4, 6, 6, true},
                    CasoFinestra{"DiagonalAtItsRealEnd", 0, 10, 10, 0, -1, 9, 1, 11, true},
                    CasoFinestra{"DiagonalEmptyBoxCorner", 0, 10, 10, 0, -1, -1, 1, 1, false},
                    CasoFinestra{"DiagonalPassingBeside", 0, 10, 10, 0, 6, 6, 8, 8, false},
                    CasoFinestra{"Beside", 0, 0, 100, 0, 40, 1, 60, 5, false},
                    CasoFinestra{"BeyondTheEnd", 0, 0, 100, 0, 101, -5, 120, 5, false},
                    CasoFinestra{"VerticalTouchingTheSide", 50, -10, 50, 10, 50, -1, 60, 1, true}),
    [](const testing::TestParamInfo<CasoFinestra>& i) { return std::string(i.param.nome); });

namespace
{

// A three-segment supply pipe from the plant room, a diagonal return pipe
// and the plant room, on the pipe page.
class CancellaFinestra : public TubiFixture
{
protected:
    // Pipe tre has three segments through (2000, 1000) and (2000, 2000). The diagonal runs from
    // (0, 1000) to (1000, 0), on the line x + y = 1000. A calculation row is added so invalidation
    // can be seen.
    void SetUp() override
    {
        TubiFixture::SetUp();
        PosizionaCentrale(100, 100);
        tre = Tubo("ANDATA", 2, {{1000, 1000}, {2000, 1000}, {2000, 2000}, {3000, 2000}}, Libero(),
                   Libero());
        diagonale = Tubo("RITORNO", 3, {{0, 1000}, {1000, 0}}, Libero(), Libero());
        db::Database d(FileLavoro());
        d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto) VALUES (1)");
    }
    // Drives one window. The command enters mode 44 with prompt 992, and the first corner leads to
    // mode 45 with prompt 993. The second corner adds to the choice and returns to 44, and the
    // right click confirms and ends at mode 0 with no prompt. It also leaves no temporary
    // rectangle "a".
    void Finestra(double x1, double y1, double x2, double y2)
    {
        T().Comando("mnCancellazioneMultipla");
        EXPECT_EQ(Modo(), 44);
        EXPECT_EQ(Prompt(), Testo(992));
        Clic(x1, y1);
        EXPECT_EQ(Modo(), 45);
        EXPECT_EQ(Prompt(), Testo(993));
        Muovi(x2, y2);
        Clic(x2, y2);
        EXPECT_EQ(Modo(), 44) << "the window adds to the choice";
        EXPECT_EQ(Prompt(), Testo(992));
        Destro(x2, y2); // confirms
        EXPECT_EQ(Modo(), 0);
        EXPECT_EQ(Prompt(), "");
        EXPECT_EQ(Temporanee("a"), 0) << "the rubber rectangle is gone";
    }

    QString tre, diagonale;
};

} // namespace

TEST_F(CancellaFinestra, OneEndInTheWindowDeletesTheWholePipeAfterTheQuestion)
{
    Box().Prevedi(platform::rSi);
    // The window holds the pipe's end (3000, 2000), and the whole three-segment pipe goes.
    Finestra(2900, 1900, 3100, 2100); // the far end of the last segment
    ASSERT_EQ(Box().Messaggi().size(), 1);
    EXPECT_EQ(Box().Messaggi()[0].testo, Testo(830) + QChar(13) + Testo(689));
    EXPECT_EQ(Box().Messaggi()[0].titolo, Testo(70));
    EXPECT_EQ(Tubi(), QStringList{diagonale});
    EXPECT_TRUE(Linee(p->NomeDBGraficoMAIN, tre).isEmpty());
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
    EXPECT_FALSE(Centrale().isEmpty());
}

TEST_F(CancellaFinestra, AWindowAcrossADiagonalFromEitherCornerDeletesIt)
{
    Box().Prevedi(platform::rSi);
    // The window from (550, 550) to (450, 450) holds (500, 500), where x + y = 1000 crosses the
    // diagonal.
    Finestra(550, 550, 450, 450); // picked from upper right to lower left
    EXPECT_EQ(Tubi(), QStringList{tre});
    EXPECT_EQ(Discordanze(), "");
}

TEST_F(CancellaFinestra, APipeWithTwoSegmentsInTheWindowIsAskedForAndDeletedOnce)
{
    Box().Prevedi(platform::rSi);
    // Two segment ends of tre meet at (2000, 1000) inside the window, yet one question is asked
    // and the pipe is deleted once.
    Finestra(1900, 900, 2100, 1100); // the corner between its first two segments
    EXPECT_EQ(Box().Messaggi().size(), 1);
    EXPECT_EQ(Tubi(), QStringList{diagonale});
    EXPECT_EQ(Discordanze(), "");
}

TEST_F(CancellaFinestra, NoOrAWindowWithoutPipesChangesNothing)
{
    Box().Prevedi(platform::rNo);
    // Answering No to the question keeps both pipes.
    Finestra(900, 900, 3100, 2100);
    EXPECT_EQ(Box().Messaggi().size(), 1);
    // Only the plant room is reached, so no question is asked and the plant room stays.
    Finestra(50, 50, 150, 150); // only the plant room
    EXPECT_EQ(Box().Messaggi().size(), 1) << "nothing to ask";
    EXPECT_EQ(Tubi().size(), 2);
    EXPECT_FALSE(Centrale().isEmpty());
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 1);
}

TEST_F(CancellaFinestra, ARightClickEndsTheCommandAtEitherCorner)
{
    T().Comando("mnCancellazioneMultipla");
    // A right click before the first corner ends the command.
    Destro(0, 0);
    EXPECT_EQ(Modo(), 0);
    T().Comando("mnCancellazioneMultipla");
    Clic(900, 900);
    Muovi(3100, 2100);
    // A right click after the first corner also ends it, and deletes nothing.
    Destro(3100, 2100);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
    EXPECT_EQ(Temporanee("a"), 0);
    EXPECT_EQ(Tubi().size(), 2);
}

TEST_F(CancellaFinestra, AFailureHalfWayIsReportedAndLeavesEveryPipeAsItWas)
{
    // The rows of the second pipe cannot be deleted.
    {
        db::Database d(FileLavoro());
        // The trigger aborts any DatiTubi delete once fewer than two distinct pipes remain, so the
        // first pipe's rows go and the second's fail.
        d.Execute("CREATE TRIGGER guasto BEFORE DELETE ON DatiTubi WHEN (SELECT COUNT(DISTINCT "
                  "id_grafico) FROM DatiTubi) < 2 BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
    const QStringList linee = LineeTubi();
    Box().Prevedi(platform::rSi);
    // The second answer goes to the error box that reports the failure.
    Box().Prevedi(platform::rIgnora);
    Finestra(-100, -100, 3100, 2100);
    ASSERT_EQ(Box().Messaggi().size(), 2);
    EXPECT_TRUE(Box().Messaggi()[1].testo.contains("disk full"));
    EXPECT_EQ(Tubi().size(), 2);
    QStringList dopo = LineeTubi();
    dopo.sort();
    // Compared sorted here; the route order is checked by Discordanze.
    QStringList prima = linee;
    prima.sort();
    EXPECT_EQ(dopo, prima);
    EXPECT_EQ(Discordanze(), "") << "the lines are back in their route order";
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 1);
}
