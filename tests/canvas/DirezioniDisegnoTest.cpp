// Shapes drawn the way a designer draws them: from any corner, with a
// double click, with an outline already there.

#include "CanvasFixture.h"

#include <QAction>
#include <QDir>

namespace
{

class DirezioniDisegno : public CanvasFixture
{
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        p->Unita = 100;
        p->PassoHSnap = p->PassoVSnap = 0.01;
        Vista(-100, -100, 1200, 700);
    }
    QStringList Righe(int idZona)
    {
        QStringList r;
        db::Database d(FileLavoro());
        db::Recordset rs(d,
                         "SELECT Progressivo, Lunghezza, LunghezzaCalid FROM DatiSottozone "
                         "WHERE IDZona = ? ORDER BY Progressivo",
                         {idZona});
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
            r << QString::number(rs["Progressivo"].Intero()) + "|" +
                     QString::number(rs["Lunghezza"].Reale(), 'g', 4) + "|" +
                     QString::number(rs["LunghezzaCalid"].Intero());
        return r;
    }
};

} // namespace

// A 10 m x 5 m zone drawn from each of its corners: the dividing lines run
// inside it and End stores the two parts of its side, in either
// orientation of the strips.
TEST_F(DirezioniDisegno, SubZonesOfAZoneDrawnFromAnyCorner)
{
    struct Caso {
        const char* nome;
        QPointF primo, secondo;
    } casi[] = {{"top left", {0, 500}, {1000, 0}},
                {"top right", {1000, 500}, {0, 0}},
                {"bottom left", {0, 0}, {1000, 500}},
                {"bottom right", {1000, 0}, {0, 500}}};
    for (const Caso& caso : casi) {
        // A new project for each direction.
        p.reset();
        QDir(cartella).removeRecursively();
        QDir().mkpath(cartella);
        app::CreaMaster(FileLavoro());
        ApriFinestra();
        p->Unita = 100;
        p->PassoHSnap = p->PassoVSnap = 0.01;
        Vista(-100, -100, 1200, 700);
        ASSERT_TRUE(DisegnaZona(caso.primo.x(), caso.primo.y(), caso.secondo.x(), caso.secondo.y()))
            << caso.nome;
        const QString idGrafico = Valore("SELECT id_grafico FROM DatiZone").toString();
        const int idZona = Valore("SELECT ID FROM DatiZone").toInt();
        const int idCalid = Valore("SELECT ID FROM DatiCalidorane").toInt();

        // Strips along x: a line at 4.2 m, the rest to the far side.
        ASSERT_TRUE(p->DefinisciSottozone(idZona, idCalid, idGrafico, 1));
        Punta(420, 250);
        Muovi(800, 250);
        Scegli("mnFineDefinizione");
        Destro(800, 250);
        EXPECT_EQ(Righe(idZona), (QStringList{"1|4.2|2", "2|5.8|4"})) << caso.nome;

        // Strips along y: a line at 2 m.
        ASSERT_TRUE(p->DefinisciSottozone(idZona, idCalid, idGrafico, 2));
        Punta(500, 200);
        Muovi(500, 400);
        Scegli("mnFineDefinizione");
        Destro(500, 400);
        EXPECT_EQ(Righe(idZona), (QStringList{"1|2|1", "2|3|2"})) << caso.nome;
        EXPECT_EQ(Modo(), 0);
    }
}

// A double click in rectangle mode makes no rectangle: the second corner
// is refused, with the reason, and asked again.
TEST_F(DirezioniDisegno, ADoubleClickMakesNoRectangle)
{
    Vista(-20, -20, 140, 140);
    p->Unita = 1;
    C().Comando("mnDisegnaRettangolo");
    Punta(30, 30);
    Clic(30, 30);
    Invia(QEvent::MouseButtonDblClick, 30, 30, Qt::LeftButton, Qt::LeftButton);
    Invia(QEvent::MouseButtonRelease, 30, 30, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(EntitaMain("5").isEmpty());
    EXPECT_EQ(Modo(), 8);
    EXPECT_EQ(Prompt(), Testo(278) + " — " + Testo(276));
    for (QPointF angolo : {QPointF(30, 60), QPointF(60, 30)}) { // no height, no width
        Punta(angolo.x(), angolo.y());
        EXPECT_TRUE(EntitaMain("5").isEmpty());
        EXPECT_EQ(Modo(), 8);
    }
    Punta(60, 50);
    EXPECT_EQ(EntitaMain("5").size(), 1);
    EXPECT_EQ(Modo(), 0);
}

// Once an outline is closed the building menu no longer offers to draw one.
TEST_F(DirezioniDisegno, NoSecondOutlineFromTheMenu)
{
    Vista(-20, -20, 140, 140);
    p->Unita = 1;
    EXPECT_TRUE(p->azione("mnDisegnaLocale")->isVisible());
    DisegnaLocale({{0, 0}, {100, 0}, {100, 80}, {0, 80}});
    ASSERT_EQ(EntitaMain("1").size(), 1);
    EXPECT_FALSE(p->azione("mnDisegnaLocale")->isVisible());
    EXPECT_TRUE(p->azione("mnCancellaLocale")->isVisible());
}
