// The order in which a redraw paints: passes in the order of their
// regenerations, layers of a pass by id, entities of a layer by record.
#include "TestSupport.h"
#include "engine/DrawingEngine.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace engine;

namespace
{

// Marked polygons are filled with their colour at this opacity.
constexpr int kAlfaRiempimento = 96;

QString Nome(const QString& base)
{
    return testsupport::CartellaTemporanea() + "/" + base;
}

struct Caso {
    const char* nome;
    bool parziale; // the drawing reaches beyond the view (only the part in view is painted)
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nome;
}

class OrdineDisegno : public testing::TestWithParam<Caso>
{
protected:
    void SetUp() override { dbc.DbcPrepara(1); }

    void NuovoDatabase(const QString& nome) { dbc.DbcCreaDatabase(Nome(nome), 50); }
    // The square 40..60 on the current layer, marked (filled).
    void Quadrato()
    {
        dbc.DbcIniziaPoligono("", 1, "");
        dbc.DbcAggiungiVertice(40, 40);
        dbc.DbcAggiungiVertice(60, 40);
        dbc.DbcAggiungiVertice(60, 60);
        dbc.DbcAggiungiVertice(40, 60);
    }
    // Something far outside the view, when the case asks for it.
    void Lontano()
    {
        if (GetParam().parziale)
            dbc.DbcAggiungiLinea("", 500, 500, 510, 510);
    }
    // Window 0..100 on 200 x 200 pixels: drawing unit u at pixel 2u (y up).
    QImage Immagine(bool usaCopia = true)
    {
        dbc.DbcImpostaVista(0, 0, 100, 100);
        dbc.NotaDimensione(QSize(200, 200));
        QImage img(200, 200, QImage::Format_RGB32);
        QPainter p(&img);
        dbc.DisegnaScena(p, img.size(), usaCopia);
        return img;
    }
    // White under the listed palette colours filled one over the other.
    QColor Atteso(const std::vector<int>& colori) const
    {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setPen(Qt::NoPen);
        for (int c : colori) {
            QColor q = dbc.StatoDellaVista().tavolozza.Colore(c);
            q.setAlpha(kAlfaRiempimento);
            p.fillRect(img.rect(), q);
        }
        p.end();
        return img.pixelColor(1, 1);
    }
    static ::testing::AssertionResult Simile(const QColor& a, const QColor& b)
    {
        if (std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
            std::abs(a.blue() - b.blue()) <= 2)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << a.name().toStdString() << " instead of " << b.name().toStdString();
    }

    DrawingEngine dbc;
};

} // namespace

TEST_P(OrdineDisegno, LayersOfAPassPaintInIdOrderWhateverTheirEntityOrder)
{
    // Many layers, each with a filled square over the same place; the
    // entities are written from the last layer to the first.
    constexpr int kLayer = 40;
    NuovoDatabase("DBCMain");
    std::vector<int> colori;
    for (int k = 0; k < kLayer; ++k) {
        colori.push_back(10 + 6 * (k * 7 % kLayer)); // not in id order either
        dbc.DbcCreaLayer(QStringLiteral("STRATO%1").arg(k), colori.back(), 0);
    }
    for (int k = kLayer - 1; k >= 0; --k) {
        dbc.DbcLayerCorrente(QStringLiteral("STRATO%1").arg(k));
        Quadrato();
    }
    Lontano();
    dbc.DbcSelezionaDatabase("");

    dbc.DbcModoVista(2);
    dbc.DbcSelezionaDatabase(Nome("DBCMain"));
    dbc.DbcRigenera();
    dbc.DbcSelezionaDatabase("");

    const QColor atteso = Atteso(colori);
    EXPECT_TRUE(Simile(Immagine().pixelColor(100, 100), atteso));
    // The same from the image copy and on a fresh paint.
    EXPECT_TRUE(Simile(Immagine().pixelColor(100, 100), atteso));
    EXPECT_TRUE(Simile(Immagine(false).pixelColor(100, 100), atteso));
}

TEST_P(OrdineDisegno, PassesPaintInTheOrderOfTheirRegenerations)
{
    // SOTTO and SOPRA in one database, MEZZO in another regenerated between them.
    NuovoDatabase("DBCMain");
    dbc.DbcCreaLayer("SOTTO", 30, 0);
    dbc.DbcCreaLayer("SOPRA", 170, 0);
    dbc.DbcLayerCorrente("SOPRA");
    Quadrato();
    dbc.DbcLayerCorrente("SOTTO");
    Quadrato();
    Lontano();
    NuovoDatabase("DBCCalid");
    dbc.DbcCreaLayer("MEZZO", 90, 0);
    dbc.DbcLayerCorrente("MEZZO");
    Quadrato();
    Lontano();
    dbc.DbcSelezionaDatabase("");

    auto ridisegna = [&](int volteMain) {
        dbc.DbcModoVista(2);
        dbc.DbcSelezionaDatabase(Nome("DBCMain"));
        dbc.DbcNascondiLayer("SOPRA");
        dbc.DbcRigenera();
        dbc.DbcSelezionaDatabase(Nome("DBCCalid"));
        dbc.DbcRigenera();
        dbc.DbcSelezionaDatabase(Nome("DBCMain"));
        dbc.DbcMostraLayer("SOPRA");
        for (int i = 0; i < volteMain; ++i)
            dbc.DbcRigenera();
        dbc.DbcSelezionaDatabase("");
    };
    ridisegna(1);
    const QColor atteso = Atteso({30, 90, 170});
    EXPECT_TRUE(Simile(Immagine().pixelColor(100, 100), atteso));
    EXPECT_TRUE(Simile(Immagine(false).pixelColor(100, 100), atteso));
    // Regenerating again paints no layer twice.
    ridisegna(3);
    EXPECT_TRUE(Simile(Immagine(false).pixelColor(100, 100), atteso));
}

TEST_P(OrdineDisegno, EntitiesOfALayerPaintInRecordOrder)
{
    // Red horizontal, green vertical over it, red horizontal over the green.
    NuovoDatabase("DBCMain");
    dbc.DbcCreaLayer("0", 7, 0);
    dbc.DbcLayerCorrente("0");
    dbc.DbcColoreCorrente(1);
    dbc.DbcAggiungiLinea("", 10, 50, 90, 50);
    dbc.DbcColoreCorrente(3);
    dbc.DbcAggiungiLinea("", 30, 10, 30, 90);
    dbc.DbcColoreCorrente(1);
    dbc.DbcAggiungiLinea("", 10, 30, 90, 30);
    Lontano();
    dbc.DbcSelezionaDatabase("");
    dbc.DbcModoVista(2);
    dbc.DbcSelezionaDatabase(Nome("DBCMain"));
    dbc.DbcRigenera();
    dbc.DbcSelezionaDatabase("");

    const QImage img = Immagine(false);
    // Where each line lies, found away from the crossings.
    auto colonna = [&](int riga, const QColor& c) {
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, riga) == c)
                return x;
        return -1;
    };
    const QColor rosso(255, 0, 0), verde(0, 255, 0);
    const int xVerde = colonna(170, verde); // y = 15
    ASSERT_GE(xVerde, 0);
    int yRossi[2] = {-1, -1};
    for (int y = 0, k = 0; y < img.height() && k < 2; ++y)
        if (img.pixelColor(160, y) == rosso) // x = 80
            yRossi[k++] = y;
    ASSERT_GE(yRossi[1], 0);
    EXPECT_EQ(img.pixelColor(xVerde, yRossi[0]), verde); // y = 50: green is later
    EXPECT_EQ(img.pixelColor(xVerde, yRossi[1]), rosso); // y = 30: the last red is later
}

INSTANTIATE_TEST_SUITE_P(Vista, OrdineDisegno,
                         testing::Values(Caso{"WholeDrawingInView", false},
                                         Caso{"PartInView", true}),
                         [](const auto& info) { return std::string(info.param.nome); });
