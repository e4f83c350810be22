// Entities deleted, written again or added while the view holds its display
// list, round after round: the list keeps one shape and one place in the
// paint order for each shape of the drawing, in a fresh list's order, and
// paints and finds only what the drawing holds.
#include "TestSupport.h"
#include "engine/DatabaseGrafico.h"
#include "engine/DrawingEngine.h"
#include "engine/ListaVisualizzazione.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <random>

using namespace engine;

// Named: the names here meet other tests' in one unity file.
namespace riscritti
{

// Pixel size shared by NotaDimensione and every painted image, so dbc and DaCapo's engine paint
// the same grid and their images compare pixel for pixel.
const QSize kDimensione(300, 200);

// One database path in the temporary folder: Crea creates it, SetUp and Ridisegna select it, and
// DaCapo's engine reads it back after SalvaTutto.
QString Nome()
{
    return testsupport::CartellaTemporanea() + "/DBCMain";
}

// What the rounds change: the entity written last under each name.
struct Disegno {
    // Ids from DbcIDCorrente; a round that replaces an entity stores the new id here, so the next
    // round finds what exists now.
    QString numero1, numero2, testo, blocco, poligono;
    // A line and a block reference that replace each other.
    QString scambio;
    // False while scambio is a line; BlockReferenceAndLineInTurn flips it first, so its first run
    // writes a reference at (140, 60) and its second a line from (195, 10) to (199, 90).
    bool scambioBlocco = false;
    std::vector<QString> linee; // in the order drawn
    // Set by the tests' loops from 1; rounds use its parity, or the number itself, to choose where
    // or what to write, so odd and even rounds undo each other.
    int giro = 0;
};

// The search key is the id with an E prefix; a found record becomes the one DbcCancellaRecord or
// DbcScriviCampo acts on.
void Trova(DrawingEngine& dbc, const QString& id)
{
    dbc.DbcCerca("E" + id);
    ASSERT_TRUE(dbc.DbcTrovato()) << id.toStdString();
}

// Sets the current layer to NUMERI before writing and returns the new text's id.
QString Numero(DrawingEngine& dbc, double x, double y, const QString& testo)
{
    dbc.DbcLayerCorrente("NUMERI");
    dbc.DbcAggiungiTesto("", x, y, "L", 4, 0, 0.1, testo);
    return dbc.DbcIDCorrente();
}

// PIL must already be defined, as Crea does before any call; returns the reference's id.
QString Blocco(DrawingEngine& dbc, double x, double y)
{
    dbc.DbcLayerCorrente("BLOCCHI");
    dbc.DbcInserisciBlocco("", "PIL", x, y, 1.5, 1.5, 0, "");
    return dbc.DbcIDCorrente();
}

// Five layers, block PIL of a line, a circle and a text, then 300 lines, two numbers, a text, a
// reference and a three-vertex polygon, with their ids kept in d.
void Crea(DrawingEngine& dbc, Disegno& d)
{
    dbc.DbcCreaDatabase(Nome(), 50);
    for (const char* l : {"0", "MURI", "NUMERI", "BLOCCHI", "ZONE"})
        dbc.DbcCreaLayer(l, 3, 0);
    dbc.DbcIniziaBlocco("PIL");
    dbc.DbcAggiungiLinea("", -2, -2, 2, -2);
    dbc.DbcAggiungiCerchio("", 0, 0, 1.5);
    dbc.DbcAggiungiTesto("", 0, 0, "C", 1, 0, 0, "P");
    dbc.DbcChiudiBlocco();
    // Line i runs from (0.6 i, 10) to (0.6 i + 4, 90), even i on layer 0 and odd i on MURI, so the
    // two layers interleave: i = 1 gives (0.6, 10) to (4.6, 90) on MURI.
    for (int i = 0; i < 300; ++i) {
        dbc.DbcLayerCorrente(i % 2 ? "MURI" : "0");
        dbc.DbcAggiungiLinea("", i * 0.6, 10, i * 0.6 + 4, 90);
        d.linee.push_back(dbc.DbcIDCorrente());
    }
    // The last line, i = 299 on MURI, is the first entity BlockReferenceAndLineInTurn replaces.
    d.scambio = dbc.DbcIDCorrente();
    d.numero1 = Numero(dbc, 20, 40, "1");
    d.numero2 = Numero(dbc, 60, 40, "2");
    dbc.DbcLayerCorrente("MURI");
    dbc.DbcAggiungiTesto("", 100, 60, "L", 5, 0, 0, "Vano");
    d.testo = dbc.DbcIDCorrente();
    d.blocco = Blocco(dbc, 140, 30);
    dbc.DbcLayerCorrente("ZONE");
    dbc.DbcIniziaPoligono("", 1, "");
    for (const QPointF& v : {QPointF(150, 50), QPointF(190, 50), QPointF(170, 80)})
        dbc.DbcAggiungiVertice(v.x(), v.y());
    // PolygonMoved finds this id with a P prefix, not E.
    d.poligono = dbc.DbcIDCorrente();
    dbc.DbcAggiorna();
}

// esegui makes the writes and keeps the Disegno in step; nome names the instance and the failure
// output.
struct Giro {
    const char* nome;
    std::function<void(DrawingEngine&, Disegno&)> esegui;
};

// Makes gtest print a Giro by its name when a parameterised test reports it.
void PrintTo(const Giro& g, std::ostream* os)
{
    *os << g.nome;
}

// Each round ends with DbcAggiorna and leaves the same kinds of entities, so the random test can
// run them in any order.
const Giro kGiri[] = {
    // As an evaluation of the pipe network writes its node numbers.
    {"NumbersDeletedAndWrittenAgain",
     [](DrawingEngine& dbc, Disegno& d) {
         for (const QString& id : {d.numero1, d.numero2}) {
             Trova(dbc, id);
             dbc.DbcCancellaRecord();
         }
         // Updating between deleting and writing makes the list drop the numbers in one update and
         // add them in another.
         dbc.DbcAggiorna();
         d.numero1 = Numero(dbc, 20, 40, "1");
         d.numero2 = Numero(dbc, 60, 40, "2");
         dbc.DbcAggiorna();
     }},
    {"NumbersDeletedAndWrittenElsewhere",
     [](DrawingEngine& dbc, Disegno& d) {
         Trova(dbc, d.numero1);
         dbc.DbcCancellaRecord();
         dbc.DbcAggiorna();
         // Odd rounds write at x 30, even rounds at 20: round 1 moves the number, round 2 puts it
         // back.
         d.numero1 = Numero(dbc, d.giro % 2 ? 30 : 20, 40, "1");
         dbc.DbcAggiorna();
     }},
    {"TextWrittenInPlace",
     [](DrawingEngine& dbc, Disegno& d) {
         Trova(dbc, d.testo);
         // Same record, new TEXT: the longer string on odd rounds, one letter on even ones, so the
         // shape grows and shrinks under one id.
         dbc.DbcScriviCampo("TEXT", d.giro % 2 ? "Vano lungo" : "V");
         dbc.DbcAggiorna();
     }},
    {"BlockReferenceMovedByAnother",
     [](DrawingEngine& dbc, Disegno& d) {
         Trova(dbc, d.blocco);
         dbc.DbcCancellaRecord();
         // Deleted and inserted within one update; odd rounds place it at x 120, even rounds at
         // 140.
         d.blocco = Blocco(dbc, d.giro % 2 ? 120 : 140, 30);
         dbc.DbcAggiorna();
     }},
    {"BlockReferenceAndLineInTurn",
     [](DrawingEngine& dbc, Disegno& d) {
         // Whatever scambio is now, line or reference, goes first, and an update comes before the
         // other kind is written.
         Trova(dbc, d.scambio);
         dbc.DbcCancellaRecord();
         dbc.DbcAggiorna();
         d.scambioBlocco = !d.scambioBlocco;
         if (d.scambioBlocco) {
             d.scambio = Blocco(dbc, 140, 60);
         } else {
             dbc.DbcLayerCorrente("MURI");
             dbc.DbcAggiungiLinea("", 195, 10, 199, 90);
             d.scambio = dbc.DbcIDCorrente();
         }
         dbc.DbcAggiorna();
     }},
    // Far from the end of the list.
    {"FirstLineDeletedForABlockReference",
     [](DrawingEngine& dbc, Disegno& d) {
         Trova(dbc, d.linee.front());
         dbc.DbcCancellaRecord();
         // Keeps linee in step, so the next run deletes the line that now comes first.
         d.linee.erase(d.linee.begin());
         // At (20 + 10 giro, 70), (30, 70) in round 1; its id is not kept, so no round deletes it.
         Blocco(dbc, 20 + 10 * d.giro, 70);
         dbc.DbcAggiorna();
     }},
    {"EntitiesToAnotherLayerAndBack",
     [](DrawingEngine& dbc, Disegno& d) {
         // Layer ids are read by name and written as decimal strings into LAYER.
         const QString layer[] = {QString::number(dbc.Stato().db->IdLayer("MURI")),
                                  QString::number(dbc.Stato().db->IdLayer("ZONE"))};
         Trova(dbc, d.testo);
         // Odd rounds write ZONE, even rounds MURI.
         dbc.DbcScriviCampo("LAYER", layer[d.giro % 2]);
         Trova(dbc, d.blocco);
         dbc.DbcScriviCampo("LAYER", layer[d.giro % 2]);
         dbc.DbcAggiorna();
     }},
    {"PolygonMoved",
     [](DrawingEngine& dbc, Disegno& d) {
         dbc.DbcCerca("P" + d.poligono);
         ASSERT_TRUE(dbc.DbcTrovato());
         // 150 + giro after a space: 151 in round 1, 156 in round 6, so the field changes every
         // round.
         dbc.DbcScriviCampo("VX1", QStringLiteral(" %1").arg(150 + d.giro));
         dbc.DbcAggiorna();
     }},
};

class PezziRiscritti : public testing::TestWithParam<Giro>
{
protected:
    void SetUp() override
    {
        dbc.DbcPrepara(1);
        Crea(dbc, disegno);
        // The window 0..200 by 0..100 is the area Trovati samples.
        dbc.NotaDimensione(kDimensione);
        Ridisegna(dbc);
        dbc.DbcImpostaVista(0, 0, 200, 100);
        dbc.DbcSelezionaDatabase(Nome());
    }

    // The same three steps, in this order, build the list for dbc and for DaCapo's engine.
    static void Ridisegna(DrawingEngine& motore)
    {
        motore.DbcModoVista(2);
        motore.DbcSelezionaDatabase(Nome());
        motore.DbcRigenera();
    }
    // Images compare equal with == only when every pixel matches.
    static QImage Dipingi(DrawingEngine& motore)
    {
        QImage img(kDimensione, QImage::Format_RGB32);
        QPainter p(&img);
        motore.DisegnaScena(p, kDimensione, true);
        return img;
    }
    // The drawing read from its files by another engine.
    QImage DaCapo()
    {
        // Saving first matters: the second engine selects the database by path and sees only what
        // the files hold.
        dbc.SalvaTutto();
        DrawingEngine altro;
        altro.NotaDimensione(kDimensione);
        Ridisegna(altro);
        altro.DbcImpostaVista(0, 0, 200, 100);
        return Dipingi(altro);
    }
    // As the list the database makes afresh: its shapes, places, paint order
    // and finds, each place the one its shape knows.
    static void ComeFresca(const ListaVisualizzazione& l, const DatabaseGrafico& db)
    {
        // A list made afresh from the database's current contents is the reference for every
        // check.
        const auto fresca = ListaVisualizzazione::DaDatabase(db);
        EXPECT_EQ(l.primitive.size(), fresca->primitive.size());
        EXPECT_EQ(l.inizioStrato.back(), fresca->inizioStrato.back());
        EXPECT_EQ(Ordine(l), Ordine(*fresca));
        EXPECT_EQ(Trovati(l), Trovati(*fresca));
        // Each piece in a layer's paint order must be a live primitive whose posto points back to
        // that layer and index.
        for (size_t s = 0; s < l.strati.size(); ++s)
            for (size_t k = 0; k < l.strati[s].pezzi.size(); ++k) {
                const int i = l.strati[s].pezzi[k];
                ASSERT_TRUE(i >= 0 && size_t(i) < l.primitive.size()) << i;
                EXPECT_FALSE(l.primitive[size_t(i)].morto) << i;
                EXPECT_EQ(l.posto[size_t(i)].strato, int(s)) << i;
                EXPECT_EQ(l.posto[size_t(i)].indice, int(k)) << i;
            }
        // Record 0 is skipped; for each other record PezziDi gives a run from primo, conta long,
        // all of whose primitives belong to it.
        for (uint32_t n = 1; n < l.perRecord.size(); ++n) {
            const auto [primo, conta] = l.PezziDi(n);
            for (int i = primo; i < primo + conta; ++i)
                EXPECT_EQ(l.primitive[size_t(i)].record, n) << i;
        }
    }
    // The layers and records of the paint order.
    static std::vector<std::pair<int, uint32_t>> Ordine(const ListaVisualizzazione& l)
    {
        // One pair per piece in paint order, so the same entities in a different order differ.
        std::vector<std::pair<int, uint32_t>> o;
        for (const auto& s : l.strati)
            for (int k : s.pezzi)
                o.emplace_back(s.layer, l.primitive[size_t(k)].record);
        return o;
    }
    // The records found near points over the drawing.
    static std::vector<uint32_t> Trovati(const ListaVisualizzazione& l)
    {
        // 81 by 41 points 2.5 apart over the window, each searched within 1.5; the result keeps
        // scan order.
        std::vector<uint32_t> r;
        for (double x = 0; x <= 200; x += 2.5)
            for (double y = 0; y <= 100; y += 2.5)
                r.push_back(l.CercaInPunto(QPointF(x, y), 1.5, 0));
        return r;
    }

    DrawingEngine dbc;
    Disegno disegno;
};

TEST_P(PezziRiscritti, TheListKeepsTheDrawingsShapesOnly)
{
    const auto db = dbc.Stato().db;
    ASSERT_TRUE(db);
    // Taken before any round; each round must leave dbc.Lista(db) returning this same object.
    const auto lista = dbc.Lista(db);
    // The rounds change a list that has already been painted.
    Dipingi(dbc);
    for (disegno.giro = 1; disegno.giro <= 6; ++disegno.giro) {
        SCOPED_TRACE(disegno.giro);
        GetParam().esegui(dbc, disegno);
        ASSERT_EQ(dbc.Lista(db), lista); // changed in place, not read again
        ComeFresca(*lista, *db);
        EXPECT_TRUE(Dipingi(dbc) == DaCapo());
    }
}

// Writes of every kind in a random order, a few at a time.
TEST_F(PezziRiscritti, RandomWritesKeepTheListAsAFreshOne)
{
    const auto db = dbc.Stato().db;
    const auto lista = dbc.Lista(db);
    // A fixed seed gives the same sequence of rounds on every run, so a failure repeats.
    std::mt19937 caso(11);
    for (disegno.giro = 1; disegno.giro <= 20; ++disegno.giro) {
        SCOPED_TRACE(disegno.giro);
        for (int k = 0; k < 3; ++k)
            kGiri[caso() % std::size(kGiri)].esegui(dbc, disegno);
        ASSERT_EQ(dbc.Lista(db), lista);
        ComeFresca(*lista, *db);
        // The painting check saves and reloads the drawing, and runs on rounds 5, 10, 15 and 20.
        if (disegno.giro % 5 == 0)
            EXPECT_TRUE(Dipingi(dbc) == DaCapo());
    }
}

INSTANTIATE_TEST_SUITE_P(Giri, PezziRiscritti, testing::ValuesIn(kGiri),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace riscritti
