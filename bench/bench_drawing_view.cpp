// Drawing view at 1920 x 1080, for a drawing of 10,000 and of 100,000
// entities (lines, texts, block references) over a DXF plan of half as many:
// the frames a designer waits on (after a write, after a zoom step, after a
// pan step: the first one shown and the sharp one; pan steps at a zoom
// level), full repaints, a point search, and the floors: a plain QPainter
// loop with a clip rectangle over the same shapes, already in pixels, drawn
// one by one in the same order, its texts with drawText or from a
// QStaticText each laid out before timing.
#include "DisegnoDiProva.h"
#include "engine/DrawingEngine.h"

#include "engine/DisegnatoreScena.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QStaticText>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <tuple>

using namespace engine;

namespace
{

const QSize kSchermo(1920, 1080);
QTemporaryDir* cartella = nullptr;

// One drawing of n entities over a plan of n / 2, in an engine of its own;
// the view shows the whole drawing.
struct Banco {
    DrawingEngine motore;
    QString db;
    QRectF tutto; // the view window of the whole drawing
};

// The files of each size are written once; every benchmark opens them in a
// new engine, so that none sees the caches, passes or writes of another.
std::unique_ptr<Banco> Prepara(int entita)
{
    static std::set<int> scritti;
    auto b = std::make_unique<Banco>();
    b->db = cartella->path() + QStringLiteral("/DBCMain%1").arg(entita);
    const QString pianta = cartella->path() + QStringLiteral("/pianta%1.dxf").arg(entita);
    if (scritti.insert(entita).second)
        banco::ScriviDisegno(b->db, pianta, entita);
    DrawingEngine& dbc = b->motore;
    banco::ApriVista(dbc, b->db, pianta, kSchermo);
    double x1, y1, x2, y2, w, h;
    dbc.DbcLeggiVista(x1, y1, x2, y2, w, h);
    b->tutto = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    return b;
}

void Memoria(benchmark::State& state)
{
    state.counters["rss_MB"] = double(banco::MemoriaKb("VmRSS:")) / 1024.0;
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
    const auto nuovo = Prepara(int(state.range(0)));
    Banco& b = *nuovo;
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
    const auto nuovo = Prepara(int(state.range(0)));
    Banco& b = *nuovo;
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
    const auto nuovo = Prepara(int(state.range(0)));
    Banco& b = *nuovo;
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
    const auto nuovo = Prepara(int(state.range(0)));
    Banco& b = *nuovo;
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
    const auto nuovo = Prepara(int(state.range(0)));
    Banco& b = *nuovo;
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

// Steps of a pan at a zoom level: the view zoomed in once, then moved by a
// few pixels each frame (left, right, left...), to its sharp frame. Texts
// come into view at its edge; the others keep their layouts.
void BM_PanZoomatoNitido(benchmark::State& state)
{
    const auto nuovo = Prepara(int(state.range(0)));
    Banco& b = *nuovo;
    Riparti(b);
    Passo(b, true);
    QImage img(kSchermo, QImage::Format_RGB32);
    {
        QPainter p(&img);
        b.motore.DisegnaScena(p, kSchermo);
    }
    double x1, y1, x2, y2, w, h;
    b.motore.DbcLeggiVista(x1, y1, x2, y2, w, h);
    const double passo = (x2 - x1) / kSchermo.width() * 7;
    int k = 0;
    for (auto _ : state) {
        const double dx = (k++ % 2) ? 0 : passo;
        b.motore.DbcImpostaVista(x1 + dx, y1, x2 + dx, y2);
        {
            QPainter p(&img);
            b.motore.DisegnaScenaSubito(p, kSchermo);
        }
        b.motore.CompletaResa();
        QPainter p(&img);
        b.motore.DisegnaScenaSubito(p, kSchermo);
    }
    Memoria(state);
}

// A mouse move with a rubber band: its image goes, its record changes, its
// image comes back; the view paints the drawing from its copy and the band.
void BM_MovimentoElastico(benchmark::State& state)
{
    const auto nuovo = Prepara(int(state.range(0)));
    Banco& b = *nuovo;
    Riparti(b);
    DrawingEngine& dbc = b.motore;
    const QString app = cartella->path() + QStringLiteral("/DBCAppoggio%1").arg(state.range(0));
    // As the program has it: a scratch database is not durable.
    dbc.DbcImpostaDurevole(app, false);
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
    const auto nuovo = Prepara(int(state.range(0)));
    Banco& b = *nuovo;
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
// one with plain QPainter calls on this thread, clipped to the image as the
// view clips (texts under 6 pixels as their base line, under 1 pixel not at
// all, as the engine does; the same pens and fonts).
struct Pavimento {
    struct Pezzo {
        QLineF linea;
        QPointF pos; // texts: the base line's start
        int penna = 0;
        int font = -1; // texts: index into fonts
        QString testo;
        int statico = -1; // texts: index into statici
        QPointF alto;     // texts: the top left of the static text
    };
    std::vector<Pezzo> pezzi;
    std::vector<QStaticText> statici;
    std::vector<QPen> penne;
    std::vector<QFont> fonts;

    // The shapes the view shows now, in its paint order.
    explicit Pavimento(DrawingEngine& motore)
    {
        const StatoVista& sv = motore.StatoDellaVista();
        const QTransform m = sv.Trasformazione(kSchermo);
        const double scala = std::sqrt(std::abs(m.determinant()));
        const QRectF schermo = QRectF(QPointF(0, 0), kSchermo).adjusted(-4, -4, 4, 4);
        std::map<QRgb, int> perColore;
        std::map<std::tuple<const void*, int, int>, int> perFont;
        auto penna = [&](const QColor& c) {
            auto [it, nuova] = perColore.try_emplace(c.rgb(), int(penne.size()));
            if (nuova) {
                QPen pen(c, 0);
                pen.setCosmetic(true);
                penne.push_back(pen);
            }
            return it->second;
        };
        auto aggiungi = [&](const ListaVisualizzazione& l, const std::vector<int>* layers) {
            for (const auto& s : l.strati) {
                if (layers && !std::binary_search(layers->begin(), layers->end(), s.layer))
                    continue;
                for (int i : s.pezzi) {
                    const Primitiva& p = l.primitive[size_t(i)];
                    const QRectF r = m.mapRect(l.IngombroDi(p));
                    if (p.morto || r.left() > schermo.right() || r.right() < schermo.left() ||
                        r.top() > schermo.bottom() || r.bottom() < schermo.top())
                        continue;
                    const double altezza = p.r * scala;
                    if (p.tipo == Primitiva::Testo && altezza < 1)
                        continue;
                    Pezzo z;
                    z.penna = penna(motore.StatoDellaVista().tavolozza.Colore(p.colore));
                    if (p.tipo == Primitiva::Testo && altezza >= 6) {
                        const int pixel = std::max(1, int(std::lround(altezza)));
                        auto [it, nuovo] =
                            perFont.try_emplace({&l, p.font, pixel}, int(fonts.size()));
                        if (nuovo)
                            fonts.push_back(CacheTesti::CreaFont(l, p.font, pixel, QFont()));
                        z.font = it->second;
                        z.testo = l.testi[size_t(p.testo)];
                        const QFontMetricsF fm(fonts[size_t(z.font)]);
                        z.pos = m.map(p.a);
                        if (p.giustificazione == 'C')
                            z.pos += QPointF(-fm.horizontalAdvance(z.testo) / 2,
                                             (fm.ascent() - fm.descent()) / 2);
                    } else if (p.tipo == Primitiva::Testo) {
                        const double w =
                            0.8 * p.r * std::max<qsizetype>(l.testi[size_t(p.testo)].size(), 1);
                        const double x0 = p.giustificazione == 'C' ? -w / 2 : 0;
                        const double y0 = p.giustificazione == 'C' ? 0 : p.r / 2;
                        z.linea = m.map(
                            QLineF(p.a.x() + x0, p.a.y() + y0, p.a.x() + x0 + w, p.a.y() + y0));
                    } else {
                        z.linea = m.map(QLineF(p.a, p.b));
                    }
                    pezzi.push_back(std::move(z));
                }
            }
        };
        aggiungi(*sv.riferimento, nullptr);
        for (const auto& passata : sv.passate)
            aggiungi(*motore.Lista(passata.db), &passata.dipinti);
        // Each text laid out once in its font, placed by its top left.
        for (Pezzo& z : pezzi) {
            if (z.font < 0)
                continue;
            const QFont& f = fonts[size_t(z.font)];
            QStaticText st(z.testo);
            st.setTextFormat(Qt::PlainText);
            st.prepare(QTransform(), f);
            z.statico = int(statici.size());
            z.alto = z.pos - QPointF(0, QFontMetricsF(f).ascent());
            statici.push_back(std::move(st));
        }
    }

    // As Dipingi, every text drawn from its static text; the pen and the font
    // set only when they change, consecutive lines of one pen drawn in one call.
    void DipingiStatici(QImage& img) const
    {
        QPainter p(&img);
        p.setClipRect(img.rect());
        p.fillRect(img.rect(), Qt::white);
        std::vector<QLineF> linee;
        auto svuota = [&] {
            if (!linee.empty())
                p.drawLines(linee.data(), int(linee.size()));
            linee.clear();
        };
        int penna = -1, font = -1;
        for (const Pezzo& z : pezzi) {
            if (z.penna != penna) {
                svuota();
                p.setPen(penne[size_t(z.penna)]);
                penna = z.penna;
            }
            if (z.font < 0) {
                linee.push_back(z.linea);
                continue;
            }
            svuota();
            if (z.font != font) {
                p.setFont(fonts[size_t(z.font)]);
                font = z.font;
            }
            // Above the image a static text's place rounds the other way
            // (its glyphs a pixel off): the few there are drawn as text.
            if (z.alto.y() < 0)
                p.drawText(z.pos, z.testo);
            else
                p.drawStaticText(z.alto, statici[size_t(z.statico)]);
        }
        svuota();
    }

    // The floor as it was: pen and font set before every shape, each line
    // drawn with its own call.
    void DipingiStaticiUnoAUno(QImage& img) const
    {
        QPainter p(&img);
        p.setClipRect(img.rect());
        p.fillRect(img.rect(), Qt::white);
        for (const Pezzo& z : pezzi) {
            p.setPen(penne[size_t(z.penna)]);
            if (z.font < 0) {
                p.drawLine(z.linea);
            } else {
                p.setFont(fonts[size_t(z.font)]);
                p.drawStaticText(z.alto, statici[size_t(z.statico)]);
            }
        }
    }

    void Dipingi(QImage& img) const
    {
        QPainter p(&img);
        p.setClipRect(img.rect());
        p.fillRect(img.rect(), Qt::white);
        for (const Pezzo& z : pezzi) {
            p.setPen(penne[size_t(z.penna)]);
            if (z.font < 0) {
                p.drawLine(z.linea);
            } else {
                p.setFont(fonts[size_t(z.font)]);
                p.drawText(z.pos, z.testo);
            }
        }
    }
};

// Range 1: the whole drawing, or the window after one zoom step.
void BM_Pavimento(benchmark::State& state)
{
    const auto nuovo = Prepara(int(state.range(0)));
    Banco& b = *nuovo;
    Riparti(b);
    if (state.range(1))
        Passo(b, true);
    const Pavimento pavimento(b.motore);
    QImage img(kSchermo, QImage::Format_RGB32);
    for (auto _ : state)
        pavimento.Dipingi(img);
    state.counters["shapes"] = double(pavimento.pezzi.size());
    Memoria(state);
}

// The floor of kept texts: the same, each text drawn from a QStaticText.
void BM_PavimentoStatico(benchmark::State& state)
{
    const auto nuovo = Prepara(int(state.range(0)));
    Banco& b = *nuovo;
    Riparti(b);
    if (state.range(1))
        Passo(b, true);
    const Pavimento pavimento(b.motore);
    QImage img(kSchermo, QImage::Format_RGB32);
    pavimento.DipingiStatici(img);
    for (auto _ : state)
        pavimento.DipingiStatici(img);
    state.counters["texts"] = double(pavimento.statici.size());
}

// Wall and CPU time (every thread of the process) of a part, each round's kept.
struct Cronometro {
    std::vector<double> muro, cpu; // ms
    template <class F> void Misura(F&& f)
    {
        timespec c0{}, c1{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
        const auto t0 = std::chrono::steady_clock::now();
        f();
        muro.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
        cpu.push_back(double(c1.tv_sec - c0.tv_sec) * 1e3 + double(c1.tv_nsec - c0.tv_nsec) / 1e6);
    }
};

// Median, lowest and highest of each round's a / b, as counters `nome`,
// `nome_min` and `nome_max`.
void Rapporti(benchmark::State& state, const std::string& nome, const std::vector<double>& a,
              const std::vector<double>& b)
{
    std::vector<double> r;
    for (size_t k = 0; k < a.size() && k < b.size(); ++k)
        r.push_back(a[k] / b[k]);
    if (r.empty())
        return;
    std::sort(r.begin(), r.end());
    const size_t n = r.size();
    state.counters[nome] = n % 2 ? r[n / 2] : (r[n / 2 - 1] + r[n / 2]) / 2;
    state.counters[nome + "_min"] = r.front();
    state.counters[nome + "_max"] = r.back();
}

double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int PixelDiversi(const QImage& a, const QImage& b)
{
    int diversi = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* x = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* z = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int i = 0; i < a.width(); ++i)
            diversi += x[i] != z[i];
    }
    return diversi;
}

// The window after one zoom step against the floor of kept texts, in turn in
// each round: the window repainted on this thread, the zoom step's frames up
// to the sharp one (painted on the painting threads), the floor and the
// floor as it was (a call per shape). Each round's ratios to the floor, as
// median, lowest and highest; the medians of the times; the pixels of each
// image that differ from the floor's.
void BM_ZoomControPavimentoStatico(benchmark::State& state)
{
    const auto nuovo = Prepara(int(state.range(0)));
    Banco& b = *nuovo;
    Riparti(b);
    Passo(b, true);
    const Pavimento pavimento(b.motore);
    QImage vista(kSchermo, QImage::Format_RGB32), bande(kSchermo, QImage::Format_RGB32),
        piano(kSchermo, QImage::Format_RGB32), pianoUnoAUno(kSchermo, QImage::Format_RGB32);
    auto zoomNitido = [&] {
        Passo(b, true);
        {
            QPainter p(&bande);
            b.motore.DisegnaScenaSubito(p, kSchermo);
        }
        b.motore.CompletaResa();
        QPainter p(&bande);
        b.motore.DisegnaScenaSubito(p, kSchermo);
    };
    {
        // All three have laid their texts out at this zoom level (this
        // thread's cache and the painting threads' ones).
        QPainter p(&vista);
        b.motore.DisegnaScena(p, kSchermo, false);
        pavimento.DipingiStatici(piano);
    }
    Riparti(b);
    zoomNitido();
    Cronometro unFilo, inBande, pavimentoStatico, unoAUno;
    for (auto _ : state) {
        unFilo.Misura([&] {
            QPainter p(&vista);
            b.motore.DisegnaScena(p, kSchermo, false);
        });
        pavimentoStatico.Misura([&] { pavimento.DipingiStatici(piano); });
        state.PauseTiming();
        Riparti(b);
        state.ResumeTiming();
        inBande.Misura(zoomNitido);
        unoAUno.Misura([&] { pavimento.DipingiStaticiUnoAUno(pianoUnoAUno); });
    }
    state.counters["one_thread_ms"] = Mediana(unFilo.muro);
    state.counters["bands_ms"] = Mediana(inBande.muro);
    state.counters["bands_cpu_ms"] = Mediana(inBande.cpu);
    state.counters["floor_ms"] = Mediana(pavimentoStatico.muro);
    state.counters["floor_cpu_ms"] = Mediana(pavimentoStatico.cpu);
    Rapporti(state, "one_thread_ratio", unFilo.muro, pavimentoStatico.muro);
    Rapporti(state, "bands_ratio", inBande.muro, pavimentoStatico.muro);
    Rapporti(state, "bands_cpu_ratio", inBande.cpu, pavimentoStatico.cpu);
    Rapporti(state, "floor_per_shape_ratio", unoAUno.muro, pavimentoStatico.muro);
    if (!qEnvironmentVariableIsEmpty("CV_IMMAGINI")) {
        bande.save(qEnvironmentVariable("CV_IMMAGINI") + "/zoom_bande.png");
        piano.save(qEnvironmentVariable("CV_IMMAGINI") + "/zoom_piano.png");
    }
    state.counters["pixels_differing_one_thread"] = PixelDiversi(vista, piano);
    state.counters["pixels_differing_bands"] = PixelDiversi(bande, piano);
    state.counters["pixels_differing_floor_per_shape"] = PixelDiversi(pianoUnoAUno, piano);
}

// The full repaint on this thread and its floor, one after the other in each
// iteration (so both see the same load of the machine): their times, their
// ratio, and how many pixels of the two images differ.
void BM_RidisegnoControPavimento(benchmark::State& state)
{
    const auto nuovo = Prepara(int(state.range(0)));
    Banco& b = *nuovo;
    Riparti(b);
    if (state.range(1))
        Passo(b, true);
    const Pavimento pavimento(b.motore);
    QImage vista(kSchermo, QImage::Format_RGB32), piano(kSchermo, QImage::Format_RGB32);
    {
        // A repaint finds the window painted before (and the floor measured
        // its texts when it was made): the first paint at a new zoom level
        // is BM_ZoomNitidoLivelloNuovo's.
        QPainter p(&vista);
        b.motore.DisegnaScena(p, kSchermo, false);
    }
    using Orologio = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> tVista{}, tPiano{};
    for (auto _ : state) {
        const auto t0 = Orologio::now();
        {
            QPainter p(&vista);
            b.motore.DisegnaScena(p, kSchermo, false);
        }
        const auto t1 = Orologio::now();
        pavimento.Dipingi(piano);
        const auto t2 = Orologio::now();
        tVista += t1 - t0;
        tPiano += t2 - t1;
    }
    if (!qEnvironmentVariableIsEmpty("CV_IMMAGINI")) {
        vista.save(qEnvironmentVariable("CV_IMMAGINI") + "/vista.png");
        piano.save(qEnvironmentVariable("CV_IMMAGINI") + "/piano.png");
    }
    const int diversi = PixelDiversi(vista, piano);
    const double n = double(state.iterations());
    state.counters["view_ms"] = tVista.count() / n;
    state.counters["floor_ms"] = tPiano.count() / n;
    state.counters["ratio"] = tVista.count() / tPiano.count();
    state.counters["pixels_differing"] = diversi;
}

// A full repaint after a redraw in the program's manner: every layer hidden,
// then shown one at a time, each followed by a regeneration (one pass each).
void BM_RidisegnoPerPassate(benchmark::State& state)
{
    const auto nuovo = Prepara(int(state.range(0)));
    Banco& b = *nuovo;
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
BENCHMARK(BM_PanZoomatoNitido)->Apply(Dimensioni);
BENCHMARK(BM_MovimentoElastico)->Apply(Dimensioni);
BENCHMARK(BM_CercaInPunto)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pavimento)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PavimentoStatico)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_ZoomControPavimentoStatico)
    ->Arg(100000)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_RidisegnoControPavimento)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->UseRealTime();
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
    std::printf("peak RSS (VmHWM): %.1f MB\n", double(banco::MemoriaKb("VmHWM:")) / 1024.0);
    return 0;
}
