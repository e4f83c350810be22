// A DXF plan of 1,000,000 entities (lines, polylines with and without
// bulges, arcs, circles, texts, formatted MTEXT, block references, solid and
// pattern hatches, dashed lines): loading it, with the process's peak memory,
// and a full repaint at 1920 x 1080. The floor of the loading: the same file
// through dxflib alone, into an adapter that keeps nothing. And a plan of
// 10,000 curves (ellipses, splines, hatches bounded by circles) from 1 to
// 1,000 units across put into a graphic database, as the DXF export with
// the plan does.
#include "engine/DatabaseGrafico.h"
#include "engine/DisegnatoreScena.h"
#include "engine/DrawingEngine.h"
#include "engine/RegistroDatabase.h"
#include "engine/RiferimentoDxf.h"
#include "engine/UscitaDisegno.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <fstream>
#include <random>

using namespace engine;

namespace
{

constexpr int kEntita = 1'000'000;
const QSize kSchermo(1920, 1080);
QTemporaryDir* cartella = nullptr;
QString pianta;

long MemoriaKb(const char* voce)
{
    std::ifstream f("/proc/self/status");
    std::string riga;
    while (std::getline(f, riga))
        if (riga.rfind(voce, 0) == 0)
            return std::stol(riga.substr(std::strlen(voce)));
    return 0;
}

// Fixed notation with three decimals, so 12.5 becomes "12.500" and no coordinate is written with
// an exponent.
QByteArray N(double v)
{
    return QByteArray::number(v, 'f', 3);
}

// One entity of the mix, by its number.
QByteArray Entita(int i, std::mt19937& rnd)
{
    // x and y are drawn for every entity from the shared generator, so the whole file follows from
    // the seed in ScriviPianta and the order of the calls.
    std::uniform_real_distribution<double> u(0, 10000);
    const double x = u(rnd), y = u(rnd);
    // Reads the Linux /proc/self/status and returns the number on the line that begins with the
    // given key (rfind at position 0 is a prefix test). std::stol skips the spaces after the key
    // and stops at " kB". Returns 0 if the key is absent or the file cannot be read. VmRSS is the
    // current resident size and VmHWM its peak so far.
    switch (i % 100) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        // The justification codes 72/73 are set, so the position goes in the alignment point 11/21
        // while 10/20 stay at 0.
        return "0\nTEXT\n8\nTESTI\n10\n0\n20\n0\n40\n25\n1\nVano " + QByteArray::number(i) +
               "\n72\n1\n73\n2\n11\n" + N(x) + "\n21\n" + N(y) + "\n";
    case 5:
    case 6:
        // The MTEXT content carries inline formatting: a bold font switch, a paragraph break and a
        // Unicode escape, so the loader's formatted-text path is exercised.
        return "0\nMTEXT\n8\nTESTI\n10\n" + N(x) + "\n20\n" + N(y) +
               "\n40\n20\n41\n300\n71\n5\n1\n{\\fArial|b1;Camera}\\P12,5 m\\U+00B2\n";
    case 7:
    case 8:
    case 9:
        // Rotation is i % 4 * 90, so it is one of 0, 90, 180 or 270 degrees. For example, i = 7
        // gives 270.
        return "0\nINSERT\n8\nPORTE\n2\nPORTA\n10\n" + N(x) + "\n20\n" + N(y) + "\n50\n" +
               QByteArray::number(i % 4 * 90) + "\n";
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
        return "0\nARC\n8\nMURI\n10\n" + N(x) + "\n20\n" + N(y) + "\n40\n50\n50\n0\n51\n90\n";
    case 15:
    case 16:
        return "0\nCIRCLE\n8\nARREDI\n10\n" + N(x) + "\n20\n" + N(y) + "\n40\n20\n";
    case 17:
        // Solid hatch with one polyline boundary path of 4 vertices, a 30 x 30 square anchored at
        // (x, y).
        return "0\nHATCH\n8\nRIEMPIMENTI\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n2\n72\n0\n73\n1\n93\n"
               "4\n10\n" +
               N(x) + "\n20\n" + N(y) + "\n10\n" + N(x + 30) + "\n20\n" + N(y) + "\n10\n" +
               N(x + 30) + "\n20\n" + N(y + 30) + "\n10\n" + N(x) + "\n20\n" + N(y + 30) +
               "\n97\n0\n75\n0\n76\n1\n98\n0\n";
    case 18:
        // Pattern hatch over a 60 x 30 rectangle, with a single pattern line at 45 degrees and an
        // offset of (-5, 5).
        return "0\nHATCH\n8\nRIEMPIMENTI\n2\nANSI31\n70\n0\n71\n0\n91\n1\n92\n2\n72\n0\n73\n1\n93\n"
               "4\n10\n" +
               N(x) + "\n20\n" + N(y) + "\n10\n" + N(x + 60) + "\n20\n" + N(y) + "\n10\n" +
               N(x + 60) + "\n20\n" + N(y + 30) + "\n10\n" + N(x) + "\n20\n" + N(y + 30) +
               "\n97\n0\n75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n53\n45\n43\n0\n44\n0\n45\n-"
               "5\n46\n5\n79\n0\n98\n0\n";
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
        // Lines on NASCOSTE, the layer whose linetype is DASHED, so their dashes are drawn with
        // the $LTSCALE given in the header.
        return "0\nLINE\n8\nNASCOSTE\n10\n" + N(x) + "\n20\n" + N(y) + "\n11\n" + N(x + 200) +
               "\n21\n" + N(y) + "\n";
    default:
        // Closed 100 x 60 rectangles. For odd i the first vertex carries bulge 0.4, so its side is
        // an arc.
        if (i % 100 < 35)
            return "0\nLWPOLYLINE\n8\nMURI\n90\n4\n70\n1\n10\n" + N(x) + "\n20\n" + N(y) +
                   (i % 2 ? "\n42\n0.4" : "") + "\n10\n" + N(x + 100) + "\n20\n" + N(y) + "\n10\n" +
                   N(x + 100) + "\n20\n" + N(y + 60) + "\n10\n" + N(x) + "\n20\n" + N(y + 60) +
                   "\n";
        return "0\nLINE\n8\nMURI\n10\n" + N(x) + "\n20\n" + N(y) + "\n11\n" + N(x + 40) + "\n21\n" +
               N(y + 15) + "\n";
    }
}

void ScriviPianta(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    // The header, the tables (DASHED linetype, layers) and the PORTA block used by every INSERT
    // are written first, followed by the opening of ENTITIES.
    f.write("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$LTSCALE\n40\n10\n0\nENDSEC\n"
            "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nDASHED\n70\n0\n72\n65\n73\n"
            "2\n40\n1.9\n49\n1.27\n49\n-0.635\n0\nENDTAB\n0\nTABLE\n2\nLAYER\n"
            "0\nLAYER\n2\nMURI\n70\n0\n62\n7\n6\nCONTINUOUS\n"
            "0\nLAYER\n2\nNASCOSTE\n70\n0\n62\n5\n6\nDASHED\n"
            "0\nLAYER\n2\nRIEMPIMENTI\n70\n0\n62\n8\n6\nCONTINUOUS\n"
            "0\nENDTAB\n0\nENDSEC\n"
            "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nPORTA\n70\n0\n10\n0\n20\n0\n"
            "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n0\n21\n80\n"
            "0\nARC\n8\n0\n10\n0\n20\n0\n40\n80\n50\n0\n51\n90\n"
            "0\nENDBLK\n8\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n");
    std::mt19937 rnd(11);
    QByteArray blocco;
    for (int i = 0; i < kEntita; ++i) {
        blocco += Entita(i, rnd);
        // The buffer is flushed once it passes 1 MiB, so the million entities never sit in memory
        // together. The closing ENDSEC/EOF goes out with the last partial buffer.
        if (blocco.size() > (1 << 20)) {
            f.write(blocco);
            blocco.clear();
        }
    }
    blocco += "0\nENDSEC\n0\nEOF\n";
    f.write(blocco);
}

QString curve;
constexpr int kCurve = 10'000;

// Curves of every size from 1 to 1,000 units: of ten, four ellipses, five
// splines and a solid hatch bounded by a circle.
void ScriviCurve(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("0\nSECTION\n2\nENTITIES\n");
    std::mt19937 rnd(5);
    // The exponent is uniform on 0 to 3, so s = 10^e is spread evenly on a log scale between 1 and
    // 1,000. For example, e = 1.5 gives s ≈ 31.6.
    std::uniform_real_distribution<double> u(0, 10000), esponente(0, 3);
    QByteArray blocco;
    for (int i = 0; i < kCurve; ++i) {
        const double x = u(rnd), y = u(rnd), s = std::pow(10.0, esponente(rnd));
        // Ellipse with a major half-axis of s/2 along x, ratio 0.5, over the full 0 to 2π. The
        // spline is cubic with 4 control points and 8 knots. The hatch boundary is one arc edge of
        // radius s/2 swept from 0 to 360.
        if (i % 10 < 4)
            blocco += "0\nELLIPSE\n8\nCURVE\n10\n" + N(x) + "\n20\n" + N(y) + "\n11\n" + N(s / 2) +
                      "\n21\n0\n40\n0.5\n41\n0\n42\n6.283185307\n";
        else if (i % 10 < 9)
            blocco += "0\nSPLINE\n8\nCURVE\n70\n8\n71\n3\n72\n8\n73\n4\n40\n0\n40\n0\n40\n0\n"
                      "40\n0\n40\n1\n40\n1\n40\n1\n40\n1\n10\n" +
                      N(x) + "\n20\n" + N(y) + "\n10\n" + N(x + s / 3) + "\n20\n" + N(y + s / 2) +
                      "\n10\n" + N(x + 2 * s / 3) + "\n20\n" + N(y - s / 2) + "\n10\n" + N(x + s) +
                      "\n20\n" + N(y) + "\n";
        else
            blocco += "0\nHATCH\n8\nCURVE\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n1\n93\n1\n72\n2\n"
                      "10\n" +
                      N(x) + "\n20\n" + N(y) + "\n40\n" + N(s / 2) +
                      "\n50\n0\n51\n360\n73\n1\n97\n0\n75\n0\n76\n1\n98\n0\n";
    }
    blocco += "0\nENDSEC\n0\nEOF\n";
    f.write(blocco);
}

// Must run before the benchmarks, since all of them read pianta or curve. It needs cartella to be
// set already.
void Prepara()
{
    pianta = cartella->path() + "/pianta.dxf";
    ScriviPianta(pianta);
    curve = cartella->path() + "/curve.dxf";
    ScriviCurve(curve);
}

void BM_CaricaPiano(benchmark::State& state)
{
    // The baseline is taken before the loop, so con_piano_MB counts the plan still held by p
    // inside the iteration. VmHWM is the peak of the whole process so far, including the
    // benchmarks that ran earlier.
    const long prima = MemoriaKb("VmRSS:");
    size_t forme = 0;
    for (auto _ : state) {
        const PianoDxf p = LeggiPianoDxf(pianta);
        forme = p.lista->primitive.size();
        state.counters["picco_MB"] = double(MemoriaKb("VmHWM:")) / 1024;
        state.counters["con_piano_MB"] = double(MemoriaKb("VmRSS:") - prima) / 1024;
    }
    state.counters["forme"] = double(forme);
    state.counters["file_MB"] = double(QFile(pianta).size()) / (1024 * 1024);
}

// The floor: dxflib parsing the same file, nothing kept.
void BM_SoloDxflib(benchmark::State& state)
{
    for (auto _ : state) {
        // Constructed anew each iteration. encodeName gives the path in the local 8-bit encoding
        // that dxflib's std::string interface expects.
        DL_CreationAdapter vuoto;
        DL_Dxf dxf;
        dxf.in(QFile::encodeName(pianta).toStdString(), &vuoto);
    }
}

void BM_DisegnaPiano(benchmark::State& state)
{
    // The engine, the attached plan and the view are set up once before the loop, so only
    // DisegnaScena is timed. The image is not cleared between repaints.
    DrawingEngine dbc;
    dbc.NotaDimensione(kSchermo);
    dbc.DbcAllegaRiferimento("", pianta, "BK_Vect");
    dbc.DbcZoom(0);
    QImage img(kSchermo, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&img);
        dbc.DisegnaScena(p, img.size(), false);
    }
}

// A quarter of the plan in view: the grid picks what is painted.
void BM_DisegnaQuarto(benchmark::State& state)
{
    DrawingEngine dbc;
    dbc.NotaDimensione(kSchermo);
    dbc.DbcAllegaRiferimento("", pianta, "BK_Vect");
    // The window spans 2,500 units per side, out of the 10,000 over which the entity positions are
    // drawn.
    dbc.DbcImpostaVista(2500, 2500, 5000, 5000);
    QImage img(kSchermo, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&img);
        dbc.DisegnaScena(p, img.size(), false);
    }
}

void BM_ImportaCurve(benchmark::State& state)
{
    const long prima = MemoriaKb("VmRSS:");
    uint32_t record = 0;
    for (auto _ : state) {
        // A fresh engine and database each iteration, so the imports do not add up. The database
        // is deselected at the end of the iteration, before the engine is destroyed.
        DrawingEngine dbc;
        UscitaDisegno out(dbc);
        dbc.DbcPrepara(1);
        const QString nome = cartella->path() + "/Curve";
        dbc.DbcCreaDatabase(nome, 50);
        dbc.DbcImpostaDurevole(nome, false);
        out.DbcImportaDisegno(curve);
        record = RegistroDatabase::Aperto(nome)->NumeroVivi();
        state.counters["picco_MB"] = double(MemoriaKb("VmHWM:")) / 1024;
        state.counters["aggiunti_MB"] = double(MemoriaKb("VmRSS:") - prima) / 1024;
        dbc.DbcSelezionaDatabase(QString());
    }
    state.counters["record"] = double(record);
}

} // namespace

// Benchmarks run in the order of registration. With Iterations fixed, the counters hold the values
// of the last iteration.
BENCHMARK(BM_ImportaCurve)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CaricaPiano)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SoloDxflib)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DisegnaPiano)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DisegnaQuarto)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // The application object exists before anything paints or lays out text. dir outlives every
    // benchmark, cartella points at it, and its files are removed when main returns.
    QApplication app(argc, argv);
    QTemporaryDir dir;
    cartella = &dir;
    Prepara();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
