/*
 * Cuts a stored supply pipe at a tee with pipes::CreaTubiCollegamento and reads the result back.
 * Each case builds a pipe along a route, picks one of its segments and a tee point, and runs the
 * cut inside a work-database transaction next to a ModificheDisegno on the main drawing. It then
 * commits both and compares the pieces, in route order, as segment strings. A separate test leaves
 * the change unconfirmed and expects the pipe untouched.
 */
#include "TubiFixture.h"

#include "pipes/ModificheDisegno.h"
#include "pipes/TaglioTubo.h"
#include "project/ModificaProgetto.h"

namespace
{

using pipes::NodoTubo;

// trovato is what the call must return; pezzi holds one list of segment strings per pipe expected
// afterwards.
struct CasoTaglio {
    const char* nome;
    QList<QPointF> percorso;
    int segmento; // the picked segment (-1: one that is not the pipe's)
    QPointF tee;
    bool trovato;
    QList<QStringList> pezzi; // the pipes afterwards, in route order
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const CasoTaglio& c, std::ostream* os)
{
    *os << c.nome;
}

class Taglio : public TubiFixture, public testing::WithParamInterface<CasoTaglio>
{
};

// An L-shaped route of three segments, whose segment strings are Tre.
const QList<QPointF> TreSegmenti = {{0, 0}, {1000, 0}, {1000, 1000}, {2000, 1000}};
const QStringList Tre = {"0,0-1000,0", "1000,0-1000,1000", "1000,1000-2000,1000"};

} // namespace

TEST_P(Taglio, ThePipeIsCutAtTheTeeIntoTwoPipesThatMeetThere)
{
    const CasoTaglio& c = GetParam();
    // The outer ends are a plant room (type 4) and a strip connection (type 3), so the checks can
    // tell them apart from the type 0 junction made by the cut.
    const NodoTubo inizio{"C1", "DBCMain", 4, 0, {}, 0, 0};
    const NodoTubo fine{"K1", "DBCCalid", 3, 0, {}, 0, 0};
    const QString id = Tubo("ANDATA", 2, c.percorso, inizio, fine);
    // The default segment (5,5)-(5,5) lies on no segment of the pipe; it is replaced with the
    // picked segment whenever segmento is not negative.
    pipes::TuboScelto tubo{id, "ANDATA", 6, 5, 5, 5, 5};
    if (c.segmento >= 0) {
        const QPointF a = c.percorso[c.segmento], b = c.percorso[c.segmento + 1];
        tubo = {id, "ANDATA", 6, a.x(), a.y(), b.x(), b.y()};
    }
    bool risultato = false;
    {
        pipes::ModificheDisegno disegno(p->DBC(), p->NomeDBGraficoMAIN);
        db::Database d(FileLavoro());
        db::Transaction tx(d);
        risultato = pipes::CreaTubiCollegamento(*p, d, disegno, tubo, c.tee.x(), c.tee.y());
        tx.Commit();
        // The work database is committed first and the drawing change confirmed second;
        // TaglioAnnullato shows that without confirmation the pipe stays as it was.
        disegno.Conferma();
    }
    EXPECT_EQ(risultato, c.trovato);
    const QStringList tubi = Tubi();
    ASSERT_EQ(tubi.size(), c.pezzi.size());
    for (int i = 0; i < tubi.size(); ++i)
        EXPECT_EQ(Segmenti(tubi[i]), c.pezzi[i]) << "piece " << i;
    EXPECT_EQ(Discordanze(), "");
    // A tee at the pipe's start or end, or on a segment the pipe lacks, cuts nothing and keeps the
    // original id.
    if (tubi.size() == 1) {
        EXPECT_EQ(tubi[0], id) << "nothing cut";
        return;
    }
    // The old ends stay outside; the two pieces name each other.
    EXPECT_EQ(Nodi(tubi[0]), "C1|DBCMain|4>" + tubi[1] + "|DBCMain|0");
    EXPECT_EQ(Nodi(tubi[1]), tubi[0] + "|DBCMain|0>K1|DBCCalid|3");
    EXPECT_TRUE(Linee(p->NomeDBGraficoMAIN, id).isEmpty());
    // The picked pipe is now the first piece, its segment ending at the tee.
    EXPECT_EQ(tubo.id, tubi[0]);
    EXPECT_EQ(QPointF(tubo.x1, tubo.y1), c.tee);
}

INSTANTIATE_TEST_SUITE_P(
    Tee, Taglio,
    testing::Values(CasoTaglio{"MiddleOfAOneSegmentPipe",
                               {{0, 0}, {1000, 0}},
                               0,
                               {400, 0},
                               true,
                               {{"0,0-400,0"}, {"400,0-1000,0"}}},
                    CasoTaglio{"MiddleOfTheMiddleSegment",
                               TreSegmenti,
                               1,
                               {1000, 300},
                               true,
                               {{"0,0-1000,0", "1000,0-1000,300"}, {"1000,300-1000,1000", Tre[2]}}},
                    CasoTaglio{"AtTheVertexEndingTheSegment",
                               TreSegmenti,
                               1,
                               {1000, 1000},
                               true,
                               {{Tre[0], Tre[1]}, {Tre[2]}}},
                    CasoTaglio{"AtTheVertexStartingTheSegment",
                               TreSegmenti,
                               1,
                               {1000, 0},
                               true,
                               {{Tre[0]}, {Tre[1], Tre[2]}}},
                    CasoTaglio{"AtThePipesEnd", TreSegmenti, 2, {2000, 1000}, true, {Tre}},
                    CasoTaglio{"AtThePipesStart", TreSegmenti, 0, {0, 0}, true, {Tre}},
                    CasoTaglio{
                        "ASegmentThePipeDoesNotHave", TreSegmenti, -1, {500, 0}, false, {Tre}}),
    [](const testing::TestParamInfo<CasoTaglio>& i) { return std::string(i.param.nome); });

namespace
{
class TaglioAnnullato : public TubiFixture
{
};
} // namespace

TEST_F(TaglioAnnullato, LeavesThePipeAsItWas)
{
    const QString id = Tubo("ANDATA", 2, TreSegmenti, Libero(), Libero());
    pipes::TuboScelto tubo{id, "ANDATA", 6, 1000, 0, 1000, 1000};
    {
        // The ModificaProgetto and the ModificheDisegno go out of scope unconfirmed, so the cut
        // must be undone in both the work database and the drawing.
        project::ModificaProgetto modifica(FileLavoro());
        pipes::ModificheDisegno disegno(p->DBC(), p->NomeDBGraficoMAIN);
        ASSERT_TRUE(pipes::CreaTubiCollegamento(*p, modifica.Db(), disegno, tubo, 1000, 500));
        // The change is left unconfirmed.
    }
    EXPECT_EQ(Tubi(), QStringList{id});
    EXPECT_EQ(Segmenti(id), Tre);
    EXPECT_EQ(Discordanze(), "");
}
