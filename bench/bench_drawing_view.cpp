// Drawing view: a full repaint at 1920 x 1080 of 100,000 entities (lines,
// texts, block references) over a DXF plan of 50,000 entities; a zoom step;
// a point search; and the floor: a plain QPainter loop over a prepared vector.
#include "engine/DisegnatoreScena.h"
#include "engine/DrawingEngine.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <random>

using namespace engine;

namespace
{

const QSize kSchermo(1920, 1080);
QTemporaryDir* cartella = nullptr;
DrawingEngine* motore = nullptr;

long MemoriaKb(const char* voce)
{
    std::ifstream f("/proc/self/status");
    std::string riga;
    while (std::getline(f, riga))
        if (riga.rfind(voce, 0) == 0)
            return std::stol(riga.substr(std::strlen(voce)));
    return 0;
}

void ScriviPianta(const QString& file, int entita)
{
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    QByteArray d = "0\nSECTION\n2\nENTITIES\n";
    std::mt19937 rnd(11);
    std::uniform_real_distribution<double> u(0, 1000);
    for (int i = 0; i < entita; ++i) {
        const double x = u(rnd), y = u(rnd);
        if (i % 10 == 9)
            d += QStringLiteral("0\nTEXT\n8\nPIANTA\n10\n%1\n20\n%2\n40\n3\n1\nVano %3\n")
                     .arg(x)
                     .arg(y)
                     .arg(i)
                     .toUtf8();
        else
            d += QStringLiteral("0\nLINE\n8\nPIANTA\n10\n%1\n20\n%2\n11\n%3\n21\n%4\n")
                     .arg(x)
                     .arg(y)
                     .arg(x + 10)
                     .arg(y)
                     .toUtf8();
    }
    d += "0\nENDSEC\n0\nEOF\n";
    f.write(d);
}

void Prepara()
{
    motore = new DrawingEngine;
    DrawingEngine& dbc = *motore;
    const QString nome = cartella->path() + "/DBCMain";
    dbc.DbcCreaDatabase(nome, 50);
    for (const char* l : {"0", "LOCALE", "MODIFICA", "PILASTRO", "ZONA", "VESTIZIONE"})
        dbc.DbcCreaLayer(l, 1 + int(std::strlen(l)) % 6, 0);
    dbc.DbcIniziaBlocco("PILASTRO");
    dbc.DbcAggiungiLinea("", -0.5, -0.5, 0.5, -0.5);
    dbc.DbcAggiungiLinea("", 0.5, -0.5, 0.5, 0.5);
    dbc.DbcAggiungiLinea("", 0.5, 0.5, -0.5, 0.5);
    dbc.DbcAggiungiLinea("", -0.5, 0.5, -0.5, -0.5);
    dbc.DbcChiudiBlocco();
    dbc.DbcCreaStileTesto("STILE1", "Arial", 400, 0, 1.0);
    dbc.DbcStileCorrente("STILE1");
    std::mt19937 rnd(7);
    std::uniform_real_distribution<double> u(0, 1000);
    for (int i = 0; i < 100000; ++i) {
        dbc.DbcLayerCorrente(i % 2 ? "VESTIZIONE" : "PILASTRO");
        const double x = u(rnd), y = u(rnd);
        switch (i % 3) {
        case 0:
            dbc.DbcAggiungiLinea("", x, y, x + 3, y + 1);
            break;
        case 1:
            dbc.DbcAggiungiTesto("", x, y, "C", 4, 0, 0, "Testo " + QString::number(i));
            break;
        default:
            dbc.DbcInserisciBlocco("", "PILASTRO", x, y, 2, 2, 0, "");
            break;
        }
    }
    dbc.DbcSelezionaDatabase("");
    ScriviPianta(cartella->path() + "/pianta.dxf", 50000);

    dbc.NotaDimensione(kSchermo);
    dbc.DbcModoVista(2);
    dbc.DbcAllegaRiferimento("", cartella->path() + "/pianta.dxf", "BK_Vect");
    dbc.DbcSelezionaDatabase(nome);
    dbc.DbcRigenera();
    dbc.DbcSelezionaDatabase("");
    dbc.DbcZoom(0);
}

// A full repaint: the drawing is painted again, not taken from its copy.
void Disegna(QImage& img)
{
    QPainter p(&img);
    motore->DisegnaScena(p, img.size(), false);
}

void BM_RidisegnoCompleto(benchmark::State& state)
{
    QImage img(kSchermo, QImage::Format_RGB32);
    Disegna(img); // display lists built once
    for (auto _ : state)
        Disegna(img);
}

// After a write the database's display list is rebuilt at the next paint.
void BM_RidisegnoDopoScrittura(benchmark::State& state)
{
    QImage img(kSchermo, QImage::Format_RGB32);
    motore->DbcSelezionaDatabase(cartella->path() + "/DBCMain");
    for (auto _ : state) {
        motore->DbcCerca("E1");
        motore->DbcScriviCampo("VX2", " 5");
        Disegna(img);
    }
    motore->DbcSelezionaDatabase("");
}

void BM_PassoZoom(benchmark::State& state)
{
    QImage img(kSchermo, QImage::Format_RGB32);
    Disegna(img);
    // One step in from the whole drawing (the view then shows a quarter).
    for (auto _ : state) {
        motore->DbcZoom(1);
        Disegna(img);
        state.PauseTiming();
        motore->DbcZoom(-2);
        state.ResumeTiming();
    }
}

// A mouse move with a rubber band: its image goes, its record changes, its
// image comes back; the view paints the drawing from its copy and the band.
void BM_MovimentoElastico(benchmark::State& state)
{
    DrawingEngine& dbc = *motore;
    const QString app = cartella->path() + "/DBCAppoggio";
    dbc.DbcCreaDatabase(app, 50);
    dbc.DbcCreaLayer("0", 7, 0);
    dbc.DbcCreaLayer("LINEA", 7, 0);
    dbc.DbcSelezionaDatabase("");
    QImage img(kSchermo, QImage::Format_RGB32);
    {
        QPainter p(&img);
        dbc.DisegnaScena(p, img.size());
    }
    double x = 0;
    for (auto _ : state) {
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(app);
        dbc.DbcCerca("Ea");
        if (dbc.DbcTrovato()) {
            dbc.DbcDisegnaXor("a", -256);
            dbc.DbcScriviCampo("VX2", QString::number(x));
        } else {
            dbc.DbcLayerCorrente("LINEA");
            dbc.DbcAggiungiLinea("a", 100, 100, x, 500);
        }
        dbc.DbcDisegnaXor("a", -256);
        dbc.DbcSelezionaDatabase("");
        x += 1;
        QPainter p(&img);
        dbc.DisegnaScena(p, img.size());
    }
}

void BM_CercaInPunto(benchmark::State& state)
{
    motore->DbcSelezionaDatabase(cartella->path() + "/DBCMain");
    QImage img(kSchermo, QImage::Format_RGB32);
    Disegna(img);
    motore->DbcApertura(20);
    int trovati = 0;
    for (auto _ : state) {
        double x = 500, y = 500;
        motore->DbcCercaInPunto(x, y, 0);
        trovati += motore->DbcTrovato();
    }
    benchmark::DoNotOptimize(trovati);
    motore->DbcSelezionaDatabase("");
}

// The floor: the same shapes, already in pixels, drawn one by one.
void BM_Pavimento(benchmark::State& state)
{
    struct Pezzo {
        QLineF linea;
        QPointF pos;
        double altezza = 0;
        QString testo;
        QColor colore;
    };
    std::vector<Pezzo> pezzi;
    const StatoVista& sv = motore->StatoDellaVista();
    const QTransform m = sv.Trasformazione(kSchermo);
    auto aggiungi = [&](const ListaVisualizzazione& l) {
        for (const Primitiva& p : l.primitive) {
            Pezzo z;
            z.colore = sv.tavolozza.Colore(p.colore);
            if (p.tipo == Primitiva::Testo) {
                z.pos = m.map(p.a);
                z.altezza = p.r * std::sqrt(std::abs(m.determinant()));
                z.testo = l.testi[size_t(p.testo)];
            } else {
                z.linea = m.map(QLineF(p.a, p.b));
            }
            pezzi.push_back(std::move(z));
        }
    };
    aggiungi(*sv.riferimento);
    for (const auto& passata : sv.passate)
        aggiungi(*motore->Lista(passata.db));
    QImage img(kSchermo, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&img);
        p.fillRect(img.rect(), Qt::white);
        for (const Pezzo& z : pezzi) {
            p.setPen(z.colore);
            if (z.testo.isEmpty()) {
                p.drawLine(z.linea);
            } else {
                QFont f = p.font();
                f.setPixelSize(std::max(1, int(z.altezza)));
                p.setFont(f);
                p.drawText(z.pos, z.testo);
            }
        }
    }
    state.counters["shapes"] = double(pezzi.size());
}

// A full repaint after a redraw in the program's manner: every layer hidden,
// then shown one at a time, each followed by a regeneration (one pass each).
void BM_RidisegnoPerPassate(benchmark::State& state)
{
    DrawingEngine& dbc = *motore;
    dbc.DbcModoVista(2);
    dbc.DbcAllegaRiferimento("", cartella->path() + "/pianta.dxf", "BK_Vect");
    dbc.DbcSelezionaDatabase(cartella->path() + "/DBCMain");
    const char* layers[] = {"0", "LOCALE", "MODIFICA", "PILASTRO", "ZONA", "VESTIZIONE"};
    for (const char* l : layers)
        dbc.DbcNascondiLayer(l);
    for (const char* l : layers) {
        dbc.DbcMostraLayer(l);
        dbc.DbcRigenera();
    }
    dbc.DbcSelezionaDatabase("");
    QImage img(kSchermo, QImage::Format_RGB32);
    Disegna(img);
    for (auto _ : state)
        Disegna(img);
    state.counters["passes"] = double(dbc.StatoDellaVista().passate.size());
}

} // namespace

BENCHMARK(BM_RidisegnoCompleto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RidisegnoDopoScrittura)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassoZoom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovimentoElastico)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CercaInPunto)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pavimento)->Unit(benchmark::kMillisecond);
// Last: it changes the display passes the others rely on.
BENCHMARK(BM_RidisegnoPerPassate)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    cartella = &dir;
    Prepara();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("peak RSS (VmHWM): %.1f MB\n", double(MemoriaKb("VmHWM:")) / 1024.0);
    delete motore;
    return 0;
}
