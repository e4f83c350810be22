// A background plan of 500,000 entities (lines and circles) printed fitted
// on an A3 page to a PDF file, and exported as DXF once imported into a
// graphic database. Floors: the same shapes drawn with a plain QPainter
// on a QPdfWriter; the same entities written with a plain fprintf loop.
#include "engine/DatabaseGrafico.h"
#include "engine/DrawingEngine.h"
#include "engine/ImportaDxf.h"
#include "engine/RegistroDatabase.h"
#include "engine/ScritturaDxf.h"
#include "engine/UscitaDisegno.h"

#include <QApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>

using namespace engine;

namespace
{

// Each of the 500,000 indices makes one shape, and every twentieth index (i % 20 == 0) makes a
// circle, so the plan holds 25,000 circles and 475,000 lines.
constexpr int kEntita = 500'000;
// Side of the square that holds every start point and centre. Line ends are offset by up to 50, so
// they lie between -50 and 10,050.
constexpr double kLato = 10000;
// Points at the temporary folder owned by main. Every benchmark writes its files there, and
// Prepara needs it set before its first call.
QTemporaryDir* cartella = nullptr;

struct Forma {
    bool cerchio;
    double x1, y1, x2, y2; // circles: centre and radius in x2
};
// Shared by all four benchmarks, so the printed, painted and exported entities are the same ones.
std::vector<Forma> forme;
QString pianta;

// Builds the shapes and the source DXF on the first call only; later calls return at once because
// forme is no longer empty.
void Prepara()
{
    if (!forme.empty())
        return;
    // A fixed seed gives every run and every benchmark the same plan.
    std::mt19937 rnd(7);
    std::uniform_real_distribution<double> u(0, kLato), d(-50, 50);
    forme.reserve(kEntita);
    for (int i = 0; i < kEntita; ++i) {
        const double x = u(rnd), y = u(rnd);
        // A circle takes one draw for its radius, 5 + |d| / 5, which lies between 5 and 15. A line
        // takes two draws, and the braced initializer evaluates them left to right, so the
        // sequence is repeatable.
        forme.push_back(i % 20 == 0 ? Forma{true, x, y, 5 + std::abs(d(rnd)) / 5, 0}
                                    : Forma{false, x, y, x + d(rnd), y + d(rnd)});
    }
    pianta = cartella->filePath("pianta.dxf");
    FILE* f = std::fopen(pianta.toLocal8Bit().constData(), "w");
    // Only an ENTITIES section is written. Circles go on layer ARREDI and lines on MURI, each with
    // three decimals.
    std::fprintf(f, "0\nSECTION\n2\nENTITIES\n");
    for (const Forma& s : forme)
        if (s.cerchio)
            std::fprintf(f, "0\nCIRCLE\n8\nARREDI\n10\n%.3f\n20\n%.3f\n40\n%.3f\n", s.x1, s.y1,
                         s.x2);
        else
            std::fprintf(f, "0\nLINE\n8\nMURI\n10\n%.3f\n20\n%.3f\n11\n%.3f\n21\n%.3f\n", s.x1,
                         s.y1, s.x2, s.y2);
    std::fprintf(f, "0\nENDSEC\n0\nEOF\n");
    std::fclose(f);
}

// A landscape A3 page at 600 dpi with no margins, so the whole sheet, about 9921 by 7016 device
// pixels, is drawable.
std::unique_ptr<QPdfWriter> A3(const QString& file)
{
    auto w = std::make_unique<QPdfWriter>(file);
    w->setResolution(600);
    w->setPageLayout(QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF(),
                                 QPageLayout::Millimeter));
    return w;
}

// The DXF is attached once as a reference, outside the timed loop. Each pass then prints the whole
// plan to a new PDF through the engine's output.
void StampaA3(benchmark::State& state)
{
    Prepara();
    DrawingEngine dbc;
    dbc.DbcAllegaRiferimento(QString(), pianta, QStringLiteral("BK_Vect"));
    UscitaDisegno uscita(dbc);
    const QString file = cartella->filePath("stampa.pdf");
    for (auto _ : state) {
        auto pdf = A3(file);
        uscita.DbcIniziaStampa(pdf.get());
        const int r = uscita.DbcLeggiStampante(4, 3), b = uscita.DbcLeggiStampante(4, 4);
        double x1 = 0, y1 = 0, x2 = kLato, y2 = kLato;
        // The window from 0,0 to kLato,kLato is fitted onto the page area read back from the
        // printer.
        uscita.DbcStampaFinestra(0, 0, b, r, x1, y1, x2, y2, 1);
        uscita.DbcFineStampa(0);
    }
    state.SetItemsProcessed(state.iterations() * kEntita);
}

void StampaA3Pavimento(benchmark::State& state)
{
    Prepara();
    const QString file = cartella->filePath("pavimento.pdf");
    for (auto _ : state) {
        auto pdf = A3(file);
        // Declared after pdf, so it is destroyed first and ends painting before the writer closes
        // the file.
        QPainter p(pdf.get());
        // With the page above, s is about 7016 / 10000 = 0.70 pixels per unit, which fits the
        // square to the page's short side.
        const double s = std::min(pdf->width(), pdf->height()) / kLato;
        // QTransform applies the last call first. A point is shifted by -5000, scaled with y
        // flipped so it grows upward, then moved to the page centre, so drawing point (5000, 5000)
        // lands at the centre.
        QTransform m;
        m.translate(pdf->width() / 2.0, pdf->height() / 2.0);
        m.scale(s, -s);
        m.translate(-kLato / 2, -kLato / 2);
        p.setTransform(m);
        // A cosmetic zero-width pen stays one device pixel wide, whatever the scale.
        QPen pen(Qt::black, 0);
        pen.setCosmetic(true);
        p.setPen(pen);
        for (const Forma& f : forme)
            if (f.cerchio)
                p.drawEllipse(QPointF(f.x1, f.y1), f.x2, f.x2);
            else
                p.drawLine(QLineF(f.x1, f.y1, f.x2, f.y2));
    }
    state.SetItemsProcessed(state.iterations() * kEntita);
}

// The import into the graphic database runs once, outside timing. Only ScriviDxf is measured.
void EsportaDxf(benchmark::State& state)
{
    Prepara();
    auto db = DatabaseGrafico::Crea(cartella->filePath("SFONDO"), false);
    ImportaDxf(*db, pianta);
    const QString file = cartella->filePath("esportato.dxf");
    for (auto _ : state)
        ScriviDxf(*db, file);
    state.SetItemsProcessed(state.iterations() * kEntita);
}

// Writes every entity with 15 significant digits and explicit zero z values.
void EsportaDxfPavimento(benchmark::State& state)
{
    Prepara();
    const QByteArray file = cartella->filePath("pavimento.dxf").toLocal8Bit();
    for (auto _ : state) {
        FILE* f = std::fopen(file.constData(), "w");
        std::fprintf(f, "0\nSECTION\n2\nENTITIES\n");
        for (const Forma& s : forme)
            if (s.cerchio)
                std::fprintf(f, "0\nCIRCLE\n8\nARREDI\n10\n%.15g\n20\n%.15g\n30\n0.0\n40\n%.15g\n",
                             s.x1, s.y1, s.x2);
            else
                std::fprintf(f,
                             "0\nLINE\n8\nMURI\n10\n%.15g\n20\n%.15g\n30\n0.0\n11\n%.15g\n21\n%."
                             "15g\n31\n0.0\n",
                             s.x1, s.y1, s.x2, s.y2);
        std::fprintf(f, "0\nENDSEC\n0\nEOF\n");
        std::fclose(f);
    }
    state.SetItemsProcessed(state.iterations() * kEntita);
}

} // namespace

BENCHMARK(StampaA3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StampaA3Pavimento)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EsportaDxf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EsportaDxfPavimento)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // QPdfWriter and QPainter need the application object to exist first.
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // dir lives until main returns, so the files stay available for every benchmark and are
    // removed at exit.
    cartella = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
