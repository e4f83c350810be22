// Peak memory of the view of a drawing of 100,000 entities over a plan of
// 50,000, shown whole and then at six zoom levels (each one painted sharp),
// against the floor: a plain program holding the same shapes and painting
// them with QPainter at the same windows. Each side runs in a process of its
// own (this program, started again), so that each peak is its own.
#include "DisegnoDiProva.h"
#include "engine/CacheTesti.h"

#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace engine;

namespace
{

const QSize kSchermo(1920, 1080);
constexpr int kEntita = 100000;
QString cartella;

QString FileDb()
{
    return cartella + "/DBCMain";
}
QString FilePianta()
{
    return cartella + "/pianta.dxf";
}
QString FileForme()
{
    return cartella + "/forme.bin";
}

// The windows shown: the whole drawing, then six zoom levels about its centre.
std::vector<QRectF> Finestre(const QRectF& tutto)
{
    std::vector<QRectF> f{tutto};
    for (double fattore = 1.5; fattore < 3.2; fattore += 0.3) {
        const QSizeF d = tutto.size() / fattore;
        f.push_back(QRectF(tutto.center() - QPointF(d.width() / 2, d.height() / 2), d));
    }
    return f;
}

QRectF Tutto(DrawingEngine& dbc)
{
    double x1, y1, x2, y2, w, h;
    dbc.DbcLeggiVista(x1, y1, x2, y2, w, h);
    return QRectF(QPointF(x1, y1), QPointF(x2, y2));
}

// A shape held plainly, in drawing units.
struct Forma {
    bool testo = false;
    char giustificazione = 'L';
    int font = -1;
    QRgb colore = 0;
    QPointF a, b;
    double r = 0;
    QString scritta;
};

QDataStream& operator<<(QDataStream& d, const Forma& f)
{
    return d << f.testo << qint8(f.giustificazione) << qint32(f.font) << f.colore << f.a << f.b
             << f.r << f.scritta;
}

QDataStream& operator>>(QDataStream& d, Forma& f)
{
    qint8 g;
    qint32 font;
    d >> f.testo >> g >> font >> f.colore >> f.a >> f.b >> f.r >> f.scritta;
    f.giustificazione = char(g);
    f.font = font;
    return d;
}

// The shapes the view paints, in its order, with the fonts of their styles
// and the transforms of the windows, written for the floor's process.
void ScriviForme()
{
    DrawingEngine dbc;
    banco::ApriVista(dbc, FileDb(), FilePianta(), kSchermo);
    const StatoVista& sv = dbc.StatoDellaVista();
    std::vector<Forma> forme;
    std::vector<QFont> fonts;
    auto aggiungi = [&](const ListaVisualizzazione& l, const std::vector<int>* layers) {
        const int primoFont = int(fonts.size());
        for (int s = -1; s < int(l.fonts.size()); ++s)
            fonts.push_back(CacheTesti::CreaFont(l, s, 10, QFont()));
        for (const auto& s : l.strati) {
            if (layers && !std::binary_search(layers->begin(), layers->end(), s.layer))
                continue;
            for (int i : s.pezzi) {
                const Primitiva& p = l.primitive[size_t(i)];
                if (p.morto || (p.tipo != Primitiva::Linea && p.tipo != Primitiva::Testo))
                    continue;
                Forma f;
                f.colore = sv.tavolozza.Colore(p.colore).rgb();
                f.a = p.a;
                f.b = p.b;
                if (p.tipo == Primitiva::Testo) {
                    f.testo = true;
                    f.giustificazione = p.giustificazione;
                    f.font = primoFont + p.font + 1;
                    f.r = p.r;
                    f.scritta = l.testi[size_t(p.testo)];
                }
                forme.push_back(f);
            }
        }
    };
    aggiungi(*sv.riferimento, nullptr);
    for (const auto& passata : sv.passate)
        aggiungi(*dbc.Lista(passata.db), &passata.dipinti);
    std::vector<QTransform> trasformazioni;
    for (const QRectF& f : Finestre(Tutto(dbc))) {
        dbc.DbcImpostaVista(f.left(), f.top(), f.right(), f.bottom());
        trasformazioni.push_back(dbc.StatoDellaVista().Trasformazione(kSchermo));
    }
    QFile file(FileForme());
    file.open(QIODevice::WriteOnly);
    QDataStream d(&file);
    d << quint32(fonts.size());
    for (const QFont& f : fonts)
        d << f;
    d << quint32(trasformazioni.size());
    for (const QTransform& t : trasformazioni)
        d << t;
    d << quint32(forme.size());
    for (const Forma& f : forme)
        d << f;
}

void StampaPicco()
{
    std::printf("%ld\n", banco::MemoriaKb("VmHWM:"));
}

// The view's process: the drawing shown at each window, the sharp image each time.
int Vista()
{
    DrawingEngine dbc;
    banco::ApriVista(dbc, FileDb(), FilePianta(), kSchermo);
    QImage img(kSchermo, QImage::Format_RGB32);
    for (const QRectF& f : Finestre(Tutto(dbc))) {
        dbc.DbcImpostaVista(f.left(), f.top(), f.right(), f.bottom());
        {
            QPainter p(&img);
            dbc.DisegnaScenaSubito(p, kSchermo);
        }
        dbc.CompletaResa();
        QPainter p(&img);
        dbc.DisegnaScenaSubito(p, kSchermo);
    }
    StampaPicco();
    return 0;
}

// The floor's process: the shapes held plainly and painted at each window
// (texts under 6 pixels as their base line, under 1 pixel not at all).
int Pavimento()
{
    QFile file(FileForme());
    file.open(QIODevice::ReadOnly);
    QDataStream d(&file);
    quint32 n;
    d >> n;
    std::vector<QFont> fonts(n);
    for (QFont& f : fonts)
        d >> f;
    d >> n;
    std::vector<QTransform> trasformazioni(n);
    for (QTransform& t : trasformazioni)
        d >> t;
    d >> n;
    std::vector<Forma> forme(n);
    for (Forma& f : forme)
        d >> f;
    file.close();
    QImage img(kSchermo, QImage::Format_RGB32);
    for (const QTransform& m : trasformazioni) {
        const double scala = std::sqrt(std::abs(m.determinant()));
        QPainter p(&img);
        p.setClipRect(img.rect());
        p.fillRect(img.rect(), Qt::white);
        for (const Forma& f : forme) {
            p.setPen(QPen(QColor(f.colore), 0));
            const double altezza = f.r * scala;
            if (!f.testo) {
                p.drawLine(m.map(QLineF(f.a, f.b)));
            } else if (altezza >= 6) {
                QFont font = fonts[size_t(f.font)];
                font.setPixelSize(int(std::lround(altezza)));
                p.setFont(font);
                const QFontMetricsF fm(font);
                const double dx =
                    f.giustificazione == 'C' ? -fm.horizontalAdvance(f.scritta) / 2 : 0;
                p.drawText(m.map(f.a) + QPointF(dx, 0), f.scritta);
            } else if (altezza >= 1) {
                const double w = 0.8 * f.r * double(f.scritta.size());
                p.drawLine(m.map(QLineF(f.a.x() - w / 2, f.a.y(), f.a.x() + w / 2, f.a.y())));
            }
        }
    }
    StampaPicco();
    return 0;
}

double PiccoMb(const char* parte)
{
    QProcess figlio;
    figlio.start(QCoreApplication::applicationFilePath(), {parte, cartella});
    figlio.waitForFinished(-1);
    return figlio.readAllStandardOutput().trimmed().toDouble() / 1024.0;
}

void BM_MemoriaPiccoVista(benchmark::State& state)
{
    double vista = 0, pavimento = 0;
    for (auto _ : state) {
        vista = PiccoMb("--vista");
        pavimento = PiccoMb("--pavimento");
    }
    state.counters["view_MB"] = vista;
    state.counters["floor_MB"] = pavimento;
    state.counters["ratio"] = vista / pavimento;
}
BENCHMARK(BM_MemoriaPiccoVista)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3) {
        cartella = QString::fromLocal8Bit(argv[2]);
        if (qstrcmp(argv[1], "--vista") == 0)
            return Vista();
        if (qstrcmp(argv[1], "--pavimento") == 0)
            return Pavimento();
    }
    QTemporaryDir dir;
    // CV_TIENI_FILE keeps the drawing's files for a look with a memory profiler.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("CV_TIENI_FILE"));
    cartella = dir.path();
    if (!dir.autoRemove())
        std::printf("files in %s\n", qPrintable(cartella));
    banco::ScriviDisegno(FileDb(), FilePianta(), kEntita);
    ScriviForme();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
