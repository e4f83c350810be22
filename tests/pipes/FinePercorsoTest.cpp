// What the pipe page shows once a command is over, and while it runs:
// no rubber band, node mark or cursor cross is left behind however a run
// ends; with ORTHO on the first leg follows the axes; the pointer read-out
// follows while the plant room is placed.

#include "TubiFixture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <functional>

namespace
{

class FinePercorso : public TubiFixture
{
protected:
    // A Flow-Return run from the plant room with one corner, the pointer
    // then moved on: the rubber band, the node marks and the cross are up.
    void RunInCorso()
    {
        T().tlbFunzioniTubi_BtnClick(1, QString());
        Punta(1000, 1110);
        Punta(2000, 2000);
        Muovi(1000, 1600);
        Punta(1000, 1600);
        Muovi(1500, 1700);
        ASSERT_EQ(Modo(), 24);
        ASSERT_FALSE(EntitaDi(p->NomeDBGraficoAPP).isEmpty());
    }
    void Tasto(Qt::Key tasto)
    {
        QKeyEvent evento(QEvent::KeyPress, tasto, Qt::NoModifier);
        QApplication::sendEvent(V(), &evento);
    }
};

} // namespace

TEST_F(FinePercorso, NothingOfARunStaysOnScreenHoweverItEnds)
{
    const struct {
        const char* come;
        std::function<void()> fine;
        int risposte; // boxes answered
    } casi[] = {
        {"Cancel from the popup",
         [this] {
             Scegli("mnAnnullaIns");
             Destro(1500, 1700);
         },
         0},
        {"Esc", [this] { Tasto(Qt::Key_Escape); }, 0},
        {"Cancel piping > All", [this] { T().Comando("mnCancellaTubiTutti"); }, 0},
        {"End input from the popup",
         [this] {
             Scegli("mnTerminaIns");
             Destro(1500, 1700);
         },
         0},
    };
    PosizionaCentrale(1000, 1000);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.come);
        RunInCorso();
        for (int i = 0; i < c.risposte; ++i)
            Box().Prevedi(platform::rSi);
        c.fine();
        EXPECT_EQ(Modo(), 0);
        EXPECT_EQ(Prompt(), "");
        EXPECT_EQ(EntitaDi(p->NomeDBGraficoAPP), QStringList());
        EXPECT_EQ(Discordanze(), "");
    }
}

TEST_F(FinePercorso, WithOrthoOnTheFirstLegFollowsTheAxes)
{
    PosizionaCentrale(1000, 1000);
    p->StatoORTHO = true;
    T().tlbFunzioniTubi_BtnClick(1, QString());
    Punta(1000, 1110);
    Punta(2000, 2000);
    ASSERT_EQ(Modo(), 24);
    Muovi(1100, 1900); // nearly upwards: the leg goes straight up
    const QString app = p->NomeDBGraficoAPP;
    ASSERT_FALSE(Campo(app, "a", "VX1").isEmpty()) << "the rubber band";
    EXPECT_DOUBLE_EQ(Campo(app, "a", "VX1").toDouble(), Campo(app, "a", "VX2").toDouble());
    EXPECT_GT(Campo(app, "a", "VY2").toDouble(), Campo(app, "a", "VY1").toDouble() + 500);
    Punta(1100, 1900);
    Muovi(1900, 2000); // nearly across: the next leg goes straight across
    EXPECT_DOUBLE_EQ(Campo(app, "a", "VY1").toDouble(), Campo(app, "a", "VY2").toDouble());
    Tasto(Qt::Key_Escape);
}

TEST_F(FinePercorso, ThePointerReadOutFollowsWhileThePlantRoomIsPlaced)
{
    const auto* x = p->findChild<QLabel*>("lblTuboValX");
    const auto* y = p->findChild<QLabel*>("lblTuboValY1");
    ASSERT_TRUE(x && y);
    QStringList letti;
    QTimer::singleShot(0, [&] {
        Muovi(1200, 3400); // while the pick waits
        letti << x->text() << y->text();
        RispondiPick({{0, 0, Qt::Key_Escape}});
    });
    T().tlbFunzioniTubi_BtnClick(0, QString());
    // The read-out writes the language's decimal sign (a comma in Italian).
    EXPECT_EQ(letti, (QStringList{"12,00", "34,00"}));
}
