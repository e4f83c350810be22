// The plant room placed or moved while another command runs, and a move
// that fails: the designer sees the run end and the failure reported.

#include "TubiFixture.h"

namespace
{

class CentraleDuranteComando : public TubiFixture
{
protected:
    // The first segment's start of a pipe, "x,y".
    QString Inizio(const QString& tubo) { return Segmenti(tubo).value(0).section('-', 0, 0); }
};

} // namespace

// A Flow-Return run started from the plant room, then the plant room
// placed elsewhere with the pipe bar: the run ends as its cancel would,
// nothing is left half-drawn, and a new run starts at the new place and
// follows later moves.
TEST_F(CentraleDuranteComando, PlacingThePlantRoomEndsARunFromIt)
{
    PosizionaCentrale(1000, 1000);
    T().tlbFunzioniTubi_BtnClick(1, QString());
    Punta(1000, 1110);
    Punta(2000, 1110);
    ASSERT_NE(Modo(), 0);

    PosizionaCentrale(400, 200);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
    EXPECT_TRUE(Tubi().isEmpty());
    EXPECT_TRUE(EntitaDi(p->NomeDBGraficoAPP).isEmpty());
    EXPECT_EQ(Discordanze(), "");

    T().tlbFunzioniTubi_BtnClick(1, QString());
    Punta(400, 310);
    Punta(2000, 2000);
    Scegli("mnTerminaIns");
    Destro(2000, 2000);
    ASSERT_EQ(Tubi().size(), 1);
    EXPECT_EQ(Inizio(Tubi().first()), "400,310");
    PosizionaCentrale(600, 600);
    EXPECT_EQ(Inizio(Tubi().first()), "600,710");
    EXPECT_EQ(Discordanze(), "");
}

// A move or a resize on the canvas whose pipe end cannot follow: the error
// box says so, the plant room and its pipe stay as they were and the
// command's prompt goes.
TEST_F(CentraleDuranteComando, AFailedMoveOrResizeIsReported)
{
    PosizionaCentrale(1000, 1000);
    const QString id = Centrale();
    T().tlbFunzioniTubi_BtnClick(1, QString());
    Punta(1000, 1110);
    Punta(3000, 3000);
    Scegli("mnTerminaIns");
    Destro(3000, 3000);
    ASSERT_EQ(Tubi().size(), 1);
    const QString tubo = Tubi().first();
    {
        db::Database d(FileLavoro());
        d.Execute("CREATE TRIGGER guasto BEFORE UPDATE ON DatiTubi BEGIN SELECT "
                  "RAISE(ABORT, 'disk full'); END");
    }
    for (const char* voce : {"mnSpostaCentrale", "mnScalaCentrale"}) {
        SCOPED_TRACE(voce);
        Box().Azzera();
        Box().Prevedi(platform::rIgnora);
        Scegli(voce);
        Destro(1050, 950);
        Muovi(1500, 700);
        Punta(1500, 700);
        ASSERT_EQ(Box().Messaggi().size(), 1);
        EXPECT_TRUE(Box().Messaggi()[0].testo.contains("disk full"));
        EXPECT_EQ(Modo(), 0);
        EXPECT_EQ(Prompt(), "");
        EXPECT_EQ(CampoCentrale(id, "VX1"), "1000");
        EXPECT_EQ(CampoCentrale(id, "VX2"), "100");
        EXPECT_EQ(Inizio(tubo), "1000,1110");
        EXPECT_EQ(Discordanze(), "");
    }
}
