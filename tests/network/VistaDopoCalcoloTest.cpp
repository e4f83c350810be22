#include "ReteFixture.h"

#include "engine/DatabaseGrafico.h"
#include "engine/DrawingEngine.h"
#include "engine/ListaVisualizzazione.h"
#include "project/RidisegnoProgetto.h"

#include <QImage>
#include <QPainter>

// The drawing shown after the calculation bar's commands, node numbers and
// highlighted pipes included, is the one a fresh engine paints from the
// same drawing, also after a command that failed and was undone.
class VistaDopoCalcolo : public ReteFixture
{
protected:
    static constexpr QSize kDimensione{400, 300};

    void Disegna()
    {
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
        p->DpLineareTubi = 10;
        c = Centrale(0, 0);
        RigaCalidorana(1, 0, 80);
        s = NuovaStriscia(1000, 1000, "A", "R");
        DatiPezzo(s.attacco1, "12", 300);
        Tubo("ANDATA", 2, {c, {c.x(), 300}}, NodoCentrale(), Libero());
        Tubo("ANDATA", 2, {{c.x(), 300}, {1000, 300}, {1000, 695}}, Libero(),
             NodoAttacco(s.attacco1));
        Tubo("RITORNO", 3, {c, {1000, 1305}}, NodoCentrale(), NodoAttacco(s.attacco2));
        p->DBC().NotaDimensione(kDimensione);
        p->DBC().DbcImpostaVista(-200, -200, 1500, 1500);
    }
    // A second strip on its own supply branch: more segments, new numbers.
    void SecondaStriscia()
    {
        const Striscia s2 = NuovaStriscia(1400, 1000, "A2", "R2", 2);
        DatiPezzo(s2.attacco1, "13", 250);
        Tubo("ANDATA", 2, {{c.x(), 300}, {c.x(), 500}, {1400, 500}, {1400, 695}}, Libero(),
             NodoAttacco(s2.attacco1));
        Tubo("RITORNO", 3, {c, {1400, 1305}}, NodoCentrale(), NodoAttacco(s2.attacco2));
    }
    // Calculate, its question answered Yes; the boxes' record starts afresh.
    void Calcola()
    {
        Box().Azzera();
        Box().Prevedi(platform::rSi);
        emit p->tlbCalcoli()->BtnClick(1, QString());
        QApplication::processEvents();
        EXPECT_EQ(Mostrati().size(), 1) << Mostrati().join("|").toStdString();
        Box().Azzera();
    }
    // The window's engine, painting its kept image brought in step.
    QImage Mostrata()
    {
        engine::DrawingEngine& dbc = p->DBC();
        dbc.PortaVistaAlPasso(kDimensione);
        QImage img(kDimensione, QImage::Format_RGB32);
        QPainter pittore(&img);
        dbc.DisegnaScena(pittore, kDimensione, true);
        return img;
    }
    // Another engine redrawing the same drawing in the window's manner,
    // with the same highlights, painted whole.
    QImage DaCapo()
    {
        engine::DrawingEngine altro;
        altro.NotaDimensione(kDimensione);
        project::RidisegnaTutto(altro, *p);
        for (const auto& e : p->DBC().StatoDellaVista().evidenziati)
            if (const auto db = e.db.lock()) {
                altro.DbcSelezionaDatabase(db->Nome());
                altro.DbcEvidenzia(e.id, 1);
            }
        altro.DbcSelezionaDatabase(QString());
        double x1, y1, x2, y2, w, h;
        p->DBC().DbcLeggiVista(x1, y1, x2, y2, w, h);
        altro.DbcImpostaVista(x1, y1, x2, y2);
        QImage img(kDimensione, QImage::Format_RGB32);
        QPainter pittore(&img);
        altro.DisegnaScena(pittore, kDimensione, false);
        return img;
    }
    static int Diversi(const QImage& a, const QImage& b)
    {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        return n;
    }
    QPointF c;
    Striscia s;
};

TEST_F(VistaDopoCalcolo, CalculateAndEvaluateAgainShowTheDrawingAsAFreshEngine)
{
    Disegna();
    Valuta();
    ASSERT_FALSE(p->DBC().StatoDellaVista().evidenziati.empty());
    const QImage valutata = Mostrata();
    EXPECT_EQ(Diversi(valutata, DaCapo()), 0);

    Calcola();
    ASSERT_FALSE(R().TrattiRete(network::Andata)->Item(1).DNTubo.isEmpty())
        << Mostrati().join("|").toStdString();
    EXPECT_EQ(Diversi(Mostrata(), DaCapo()), 0);

    // Evaluated again with a second branch: the numbers deleted, changed
    // and added, other pipes highlighted; then calculated.
    SecondaStriscia();
    const QStringList numeriPrima = Numeri("NUMERIANDATA");
    Valuta();
    ASSERT_NE(Numeri("NUMERIANDATA"), numeriPrima);
    const QImage seconda = Mostrata();
    EXPECT_GT(Diversi(seconda, valutata), 0);
    EXPECT_EQ(Diversi(seconda, DaCapo()), 0);
    Calcola();
    EXPECT_EQ(Diversi(Mostrata(), DaCapo()), 0);
}

TEST_F(VistaDopoCalcolo, AnEvaluationUndoneLeavesTheViewAsBefore)
{
    Disegna();
    Valuta();
    Calcola();
    const QImage prima = Mostrata();
    const QStringList numeri = Numeri("NUMERIANDATA");
    SecondaStriscia();
    const QImage conStriscia = Mostrata();
    {
        db::Database d(FileLavoro());
        d.Execute("CREATE TRIGGER guasto BEFORE INSERT ON DatiIDGraficiTubi WHEN "
                  "(SELECT COUNT(*) FROM DatiIDGraficiTubi) >= 2 BEGIN "
                  "SELECT RAISE(ABORT, 'disk full'); END");
    }
    Box().Azzera();
    Box().Prevedi(platform::rSi);
    Box().Prevedi(app::Ignora);
    emit p->tlbCalcoli()->BtnClick(0, QString());
    QApplication::processEvents();
    ASSERT_TRUE(Mostrati().last().contains("disk full")) << Mostrati().last().toStdString();
    EXPECT_EQ(Numeri("NUMERIANDATA"), numeri);
    const QImage dopo = Mostrata();
    EXPECT_EQ(Diversi(dopo, conStriscia), 0);
    EXPECT_EQ(Diversi(dopo, DaCapo()), 0);
    EXPECT_GT(Diversi(dopo, prima), 0); // the second strip's pipes are drawn
}

// Evaluating again the same network deletes its node numbers and writes them
// again: the main drawing's display list keeps its size, shape for shape and
// place for place, and the view shows the same pixels.
TEST_F(VistaDopoCalcolo, EvaluatingAgainKeepsTheDisplayListAndTheImage)
{
    Disegna();
    Valuta();
    const QStringList numeri = Numeri("NUMERIANDATA");
    ASSERT_FALSE(numeri.isEmpty());
    engine::DrawingEngine& dbc = p->DBC();
    dbc.DbcSelezionaDatabase(p->NomeDBGraficoMAIN);
    const auto db = dbc.Stato().db;
    dbc.DbcSelezionaDatabase(QString());
    ASSERT_TRUE(db);
    const auto dimensioni = [&] {
        const auto l = dbc.Lista(db);
        const int posti = l->inizioStrato.empty() ? 0 : l->inizioStrato.back();
        return std::pair<size_t, int>(l->primitive.size(), posti);
    };
    const QImage prima = Mostrata();
    const auto dimensioniPrima = dimensioni();
    for (int volta = 1; volta <= 4; ++volta) {
        SCOPED_TRACE(volta);
        Valuta();
        ASSERT_EQ(Numeri("NUMERIANDATA"), numeri);
        EXPECT_EQ(dimensioni(), dimensioniPrima);
        EXPECT_EQ(Diversi(Mostrata(), prima), 0);
    }
    EXPECT_EQ(Diversi(Mostrata(), DaCapo()), 0);
}
