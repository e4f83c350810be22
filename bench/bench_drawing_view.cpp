// Drawing view at 1920 x 1080, for a drawing of 10,000 and of 100,000
// entities (lines, texts, block references) over a DXF plan of half as many:
// the frames a designer waits on (after a write, after a zoom step, after a
// pan step: the first one shown and the sharp one), full repaints, a point
// search, and the floor: a plain QPainter loop over the same shapes, already
// in pixels, drawn one by one in the same order.
#include "engine/DrawingEngine.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <fstream>
#include <map>
#include <random>

using namespace engine;

namespace
{

const QSize kSchermo(1920, 1080);
QTemporaryDir* cartella = nullptr;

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

// One drawing of n entities over a plan of n / 2, with its engine; the
// view shows the whole drawing.
struct Banco {
    DrawingEngine motore;
    QString db;
    QRectF tutto; // the view window of the whole drawing
};

std::map<int, std::unique_ptr<Banco>> banchi;

Banco& Prepara(int entita)
{
    auto& b = banchi[entita];
    if (b)
        return *b;
    b = std::make_unique<Banco>();
    DrawingEngine& dbc = b->motore;
    b->db = cartella->path() + QStringLiteral("/DBCMain%1").arg(entita);
    dbc.DbcCreaDatabase(b->db, 50);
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
    for (int i = 0; i < entita; ++i) {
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
    const QString pianta = cartella->path() + QStringLiteral("/pianta%1.dxf").arg(entita);
    ScriviPianta(pianta, entita / 2);

    dbc.NotaDimensione(kSchermo);
    dbc.DbcModoVista(2);
    dbc.DbcAllegaRiferimento("", pianta, "BK_Vect");
    dbc.DbcSelezionaDatabase(b->db);
    dbc.DbcRigenera();
    dbc.DbcSelezionaDatabase("");
    dbc.DbcZoom(0);
    double x1, y1, x2, y2, w, h;
    dbc.DbcLeggiVista(x1, y1, x2, y2, w, h);
    b->tutto = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    return *b;
}

void Memoria(benchmark::State& state)
{
    state.counters["rss_MB"] = double(MemoriaKb("VmRSS:")) / 1024.0;
}

// The whole drawing in view, its kept image up to date.
void Riparti(Banco& b)
{
    b.motore.CompletaResa();
    b.motore.DbcImpostaVista(b.tutto.left(), b.tutto.top(), b.tutto.right(), b.tutto.bottom());
    QImage img(kSchermo, QImage::Format_RGB32);
    QPainter p(&img);
    b.motore.DisegnaScena(p, kSchermo);
}

// A full repaint on this thread: the drawing is painted again, not taken from its copy.
void BM_RidisegnoCompleto(benchmark::State& state)
{
    Banco& b = Prepara(int(state.range(0)));
    Riparti(b);
    QImage img(kSchermo, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&img);
        b.motore.DisegnaScena(p, kSchermo, false);
    }
    Memoria(state);
}

// A full repaint of the kept image, in bands on the painting threads (a
// palette write makes the whole image old).
void BM_RidisegnoCompletoInBande(benchmark::State& state)
{
    Banco& b = Prepara(int(state.range(0)));
    Riparti(b);
    QImage img(kSchermo, QImage::Format_RGB32);
    int r, g, bl;
    b.motore.DbcLeggiPalette(250, r, g, bl);
    for (auto _ : state) {
        b.motore.DbcScriviPalette(250, r, g, bl);
        QPainter p(&img);
        b.motore.DisegnaScena(p, kSchermo);
    }
    Memoria(state);
}

// One entity written (in the program's manner: find, write, update), then
// the view's frame: the kept image brought in step and the changed part shown.
void BM_RidisegnoDopoScrittura(benchmark::State& state)
{
    Banco& b = Prepara(int(state.range(0)));
    Riparti(b);
    QImage img(kSchermo, QImage::Format_RGB32);
    DrawingEngine& dbc = b.motore;
    dbc.DbcSelezionaDatabase(b.db);
    int k = 0;
    double pixel = 0;
    for (auto _ : state) {
        dbc.DbcCerca("E1");
        dbc.DbcScriviCampo("VX2", QStringLiteral(" %1").arg(5 + (k++ % 7)));
        dbc.DbcAggiorna();
        // As the view does: the changed parts painted, then shown.
        const QRegion zona = dbc.PortaVistaAlPasso(kSchermo);
        QPainter p(&img);
        p.setClipRegion(zona);
        dbc.DisegnaScenaSubito(p, kSchermo);
        pixel += double(zona.boundingRect().width()) * zona.boundingRect().height();
    }
    state.counters["pixels"] = pixel / double(state.iterations());
    dbc.DbcSelezionaDatabase("");
    Memoria(state);
}

// A step of the view from the whole drawing: a zoom in (the view then shows a
// quarter) or a pan by a quarter of the view. The first frame is the one the
// view shows at once; the sharp frame is the first one after the image of the
// new window is painted.
void Passo(Banco& b, bool zoom)
{
    if (zoom) {
        b.motore.DbcZoom(1);
    } else {
        const double dx = b.tutto.width() / 4;
        b.motore.DbcImpostaVista(b.tutto.left() + dx, b.tutto.top(), b.tutto.right() + dx,
                                 b.tutto.bottom());
    }
}

void Fotogramma(benchmark::State& state, bool zoom, bool nitido)
{
    Banco& b = Prepara(int(state.range(0)));
    Riparti(b);
    QImage img(kSchermo, QImage::Format_RGB32);
    for (auto _ : state) {
        Passo(b, zoom);
        {
            QPainter p(&img);
            b.motore.DisegnaScenaSubito(p, kSchermo);
        }
        if (nitido) {
            b.motore.CompletaResa();
            QPainter p(&img);
            b.motore.DisegnaScenaSubito(p, kSchermo);
        }
        state.PauseTiming();
        Riparti(b);
        state.ResumeTiming();
    }
    Memoria(state);
}

void BM_ZoomPrimoFotogramma(benchmark::State& state)
{
    Fotogramma(state, true, false);
}
void BM_ZoomFotogrammaNitido(benchmark::State& state)
{
    Fotogramma(state, true, true);
}
void BM_PanPrimoFotogramma(benchmark::State& state)
{
    Fotogramma(state, false, false);
}
void BM_PanFotogrammaNitido(benchmark::State& state)
{
    Fotogramma(state, false, true);
}

// A zoom step to a level not seen before: every text in view is laid out
// for its new pixel size (the other zoom benchmarks go back and forth
// between two levels, whose layouts are kept).
void BM_ZoomNitidoLivelloNuovo(benchmark::State& state)
{
    Banco& b = Prepara(int(state.range(0)));
    Riparti(b);
    QImage img(kSchermo, QImage::Format_RGB32);
    double fattore = 1.5;
    for (auto _ : state) {
        const QPointF c = b.tutto.center();
        const QSizeF d = b.tutto.size() / fattore;
        b.motore.DbcImpostaVista(c.x() - d.width() / 2, c.y() - d.height() / 2,
                                 c.x() + d.width() / 2, c.y() + d.height() / 2);
        {
            QPainter p(&img);
            b.motore.DisegnaScenaSubito(p, kSchermo);
        }
        b.motore.CompletaResa();
        QPainter p(&img);
        b.motore.DisegnaScenaSubito(p, kSchermo);
        fattore += 0.3;
    }
    Memoria(state);
}

// A mouse move with a rubber band: its image goes, its record changes, its
// image comes back; the view paints the drawing from its copy and the band.
void BM_MovimentoElastico(benchmark::State& state)
{
    Banco& b = Prepara(int(state.range(0)));
    Riparti(b);
    DrawingEngine& dbc = b.motore;
    const QString app = cartella->path() + QStringLiteral("/DBCAppoggio%1").arg(state.range(0));
    dbc.DbcCreaDatabase(app, 50);
    dbc.DbcCreaLayer("0", 7, 0);
    dbc.DbcCreaLayer("LINEA", 7, 0);
    dbc.DbcSelezionaDatabase("");
    QImage img(kSchermo, QImage::Format_RGB32);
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
        dbc.DisegnaScenaSubito(p, kSchermo);
    }
}

void BM_CercaInPunto(benchmark::State& state)
{
    Banco& b = Prepara(int(state.range(0)));
    Riparti(b);
    b.motore.DbcSelezionaDatabase(b.db);
    b.motore.DbcApertura(20);
    int trovati = 0;
    for (auto _ : state) {
        double x = 500, y = 500;
        b.motore.DbcCercaInPunto(x, y, 0);
        trovati += b.motore.DbcTrovato();
    }
    benchmark::DoNotOptimize(trovati);
    b.motore.DbcSelezionaDatabase("");
}

// The floor: the same shapes, already in pixels, in paint order, drawn one by
// one with plain QPainter calls on this thread (texts under 6 pixels as their
// base line, as the engine does). Range 1: the whole drawing, or the window
// after one zoom step.
void BM_Pavimento(benchmark::State& state)
{
    Banco& b = Prepara(int(state.range(0)));
    Riparti(b);
    if (state.range(1))
        Passo(b, true);
    struct Pezzo {
        QLineF linea;
        QPointF pos;
        int pixel = 0;
        bool centrato = false;
        QString testo;
        QColor colore;
    };
    std::vector<Pezzo> pezzi;
    const StatoVista& sv = b.motore.StatoDellaVista();
    const QTransform m = sv.Trasformazione(kSchermo);
    const double scala = std::sqrt(std::abs(m.determinant()));
    auto aggiungi = [&](const ListaVisualizzazione& l, const std::vector<int>* layers) {
        for (const auto& s : l.strati) {
            if (layers && !std::binary_search(layers->begin(), layers->end(), s.layer))
                continue;
            for (int i : s.pezzi) {
                const Primitiva& p = l.primitive[size_t(i)];
                if (p.morto)
                    continue;
                Pezzo z;
                z.colore = sv.tavolozza.Colore(p.colore);
                if (p.tipo == Primitiva::Testo && p.r * scala >= 6) {
                    z.pos = m.map(p.a);
                    z.pixel = int(std::lround(p.r * scala));
                    z.centrato = p.giustificazione == 'C';
                    z.testo = l.testi[size_t(p.testo)];
                } else if (p.tipo == Primitiva::Testo) {
                    const double w = 0.8 * p.r * l.testi[size_t(p.testo)].size();
                    z.linea = m.map(QLineF(p.a.x() - w / 2, p.a.y(), p.a.x() + w / 2, p.a.y()));
                } else {
                    z.linea = m.map(QLineF(p.a, p.b));
                }
                pezzi.push_back(std::move(z));
            }
        }
    };
    aggiungi(*sv.riferimento, nullptr);
    for (const auto& passata : sv.passate)
        aggiungi(*b.motore.Lista(passata.db), &passata.dipinti);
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
                f.setPixelSize(z.pixel);
                p.setFont(f);
                const double dx = z.centrato ? -QFontMetricsF(f).horizontalAdvance(z.testo) / 2 : 0;
                p.drawText(z.pos + QPointF(dx, 0), z.testo);
            }
        }
    }
    state.counters["shapes"] = double(pezzi.size());
    Memoria(state);
}

// A full repaint after a redraw in the program's manner: every layer hidden,
// then shown one at a time, each followed by a regeneration (one pass each).
void BM_RidisegnoPerPassate(benchmark::State& state)
{
    Banco& b = Prepara(int(state.range(0)));
    DrawingEngine& dbc = b.motore;
    dbc.DbcModoVista(2);
    dbc.DbcAllegaRiferimento(
        "", cartella->path() + QStringLiteral("/pianta%1.dxf").arg(state.range(0)), "BK_Vect");
    dbc.DbcSelezionaDatabase(b.db);
    const char* layers[] = {"0", "LOCALE", "MODIFICA", "PILASTRO", "ZONA", "VESTIZIONE"};
    for (const char* l : layers)
        dbc.DbcNascondiLayer(l);
    for (const char* l : layers) {
        dbc.DbcMostraLayer(l);
        dbc.DbcRigenera();
    }
    dbc.DbcSelezionaDatabase("");
    Riparti(b);
    QImage img(kSchermo, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&img);
        dbc.DisegnaScena(p, kSchermo, false);
    }
    state.counters["passes"] = double(dbc.StatoDellaVista().passate.size());
}

// Wall time; the CPU column counts the painting threads too.
void Dimensioni(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}

} // namespace

BENCHMARK(BM_RidisegnoCompleto)->Apply(Dimensioni);
BENCHMARK(BM_RidisegnoCompletoInBande)->Apply(Dimensioni);
BENCHMARK(BM_RidisegnoDopoScrittura)->Apply(Dimensioni);
BENCHMARK(BM_ZoomPrimoFotogramma)->Apply(Dimensioni);
BENCHMARK(BM_ZoomFotogrammaNitido)->Apply(Dimensioni);
BENCHMARK(BM_ZoomNitidoLivelloNuovo)->Apply(Dimensioni)->Iterations(6);
BENCHMARK(BM_PanPrimoFotogramma)->Apply(Dimensioni);
BENCHMARK(BM_PanFotogrammaNitido)->Apply(Dimensioni);
BENCHMARK(BM_MovimentoElastico)->Apply(Dimensioni);
BENCHMARK(BM_CercaInPunto)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pavimento)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);
// Last: it changes the display passes the others rely on.
BENCHMARK(BM_RidisegnoPerPassate)->Apply(Dimensioni);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    cartella = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("peak RSS (VmHWM): %.1f MB\n", double(MemoriaKb("VmHWM:")) / 1024.0);
    banchi.clear();
    return 0;
}
