#include "reports/drawing/StampaDisegno.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "canvas/Prompt.h"
#include "db/DataControl.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "engine/UscitaDisegno.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "project/mProgetto.h"
#include "reports/drawing/FilePdf.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <array>
#include <cmath>
#include <limits>

namespace reports
{

namespace
{

constexpr int kScalaNonValida = 957;
constexpr int kAreaDegenere = 935;
constexpr int kStampanteNonValida = 845;
constexpr int kEntraInScala = 848;
constexpr int kVersiCarta = 849;
constexpr double kMmPerPunto = 25.4 / 72.0;

// Supply and return mains share a line type and differ by colour only; with
// one pen for every colour the return layers print long dash, short dash,
// a period of 3 mm against the supply's 1.6 mm.
const char* const kLayerRitorno[] = {"RITORNO", "RITORNO_DSERIE"};
const QList<qreal> kTratteggioRitornoMm = {1.5, 0.6, 0.3, 0.6};

SceltaStampante& Scelta()
{
    static SceltaStampante s;
    return s;
}

VerificaStampante& Verifica()
{
    static VerificaStampante v;
    return v;
}

bool SceltaDalDialogo(QPrinter& stampante, QWidget* finestra)
{
    QPrintDialog dialogo(&stampante, finestra);
    dialogo.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialogo.exec() == QDialog::Accepted;
}

// The window's state while it prints: the building page without grid, zone
// style or highlighting, the palette of the pen, the background as asked;
// given back when it goes, whatever happened.
class StatoInStampa
{
public:
    StatoInStampa(project::mProgetto& p, const OpzioniStampaDisegno& o)
        : p_(p), penna_(o.penna), griglia_(p.StatoGriglia), evidenzia_(p.EvidenziaZona)
    {
        try {
            p.StatoGriglia = false;
            p.EvidenziaZona = false;
            p.AggiornaStileZone(QStringLiteral("7"));
            p.RidisegnaTutto();
        } catch (...) {
            Ripristina();
            throw;
        }
    }
    // The pen: every colour black (1) or white (2); colours as they are (3).
    bool UnaPenna() const { return penna_ == 1 || penna_ == 2; }
    void Penna()
    {
        if (!UnaPenna())
            return;
        engine::DrawingEngine& dbc = p_.DBC();
        const int v = penna_ == 1 ? 0 : 255;
        for (int i = 1; i <= 255; ++i) {
            auto& c = tavolozza_[size_t(i - 1)];
            dbc.DbcLeggiPalette(i, c[0], c[1], c[2]);
        }
        tavolozzaCambiata_ = true;
        for (int i = 1; i <= 255; ++i)
            dbc.DbcScriviPalette(i, v, v, v);
    }
    ~StatoInStampa() { Ripristina(); }

private:
    void Ripristina()
    {
        engine::DrawingEngine& dbc = p_.DBC();
        const bool vettoriale = p_.GetOpzioneSfondo() == 3;
        app::IgnoraErrori([&] {
            dbc.DbcMostraSfondoRaster(1);
            if (vettoriale) {
                dbc.DbcMostraRiferimento(QStringLiteral("BK_Vect"), 1);
                dbc.DbcRidisegna();
            }
        });
        if (tavolozzaCambiata_)
            for (int i = 1; i <= 255; ++i) {
                const auto& c = tavolozza_[size_t(i - 1)];
                dbc.DbcScriviPalette(i, c[0], c[1], c[2]);
            }
        p_.StatoGriglia = griglia_;
        app::IgnoraErrori([&] { p_.AggiornaStileZone(p_.StileZoneCorrente); });
        p_.EvidenziaZona = evidenzia_;
        app::IgnoraErrori([&] { p_.RidisegnaTutto(); });
    }

    project::mProgetto& p_;
    qint16 penna_;
    bool griglia_, evidenzia_;
    bool tavolozzaCambiata_ = false;
    std::array<std::array<int, 3>, 255> tavolozza_{};
};

// The graphic database is released at the end, whatever happened.
struct Rilascio {
    engine::DrawingEngine& dbc;
    ~Rilascio()
    {
        app::IgnoraErrori([&] { dbc.DbcSelezionaDatabase(QString()); });
    }
};

// Picks the portion's corners; false when a pick ended without Enter.
bool ScegliPorzione(engine::DrawingEngine& dbc, QRectF& finestra)
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    canvas::Prompt::Scrivi(549);
    dbc.DbcChiediPunto(QString(), x1, y1);
    bool accettata = dbc.DbcTastoUscita() == 13;
    if (accettata) {
        canvas::Prompt::Scrivi(550);
        dbc.DbcChiediSecondoPunto(QString(), x2, y2, x1, y1, 2);
        accettata = dbc.DbcTastoUscita() == 13;
    }
    canvas::Prompt::Pulisci();
    finestra = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    return accettata;
}

// The whole drawing area: its origin and sides, in drawing units as stored.
QRectF AreaDisegno(project::mProgetto& p)
{
    db::Recordset& rs = p.DataDatiGenerali().Rs();
    const double x = rs["StartX"].Reale(), y = rs["StartY"].Reale();
    return QRectF(x, y, rs["DimensioneDisegnoH"].Reale(), rs["DimensioneDisegnoV"].Reale())
        .normalized();
}

bool Degenere(const QRectF& r)
{
    return !(r.width() > 0) || !(r.height() > 0) || !std::isfinite(r.width()) ||
           !std::isfinite(r.height());
}

void Messaggio(int numero)
{
    platform::MsgBox(app::CaricaTesto(numero), platform::Pulsanti::OK, platform::Icona::Nessuna);
}

// The window fitted into the printable area, centred; false when it is not
// printed (nothing is).
void StampaAdattata(engine::UscitaDisegno& dbc, QRectF w, int r, int b)
{
    int L = 0, T = 0, R = r, B = b;
    const double d = w.width() / w.height();
    if (double(std::abs(R - L)) / std::abs(B - T) < d) {
        T = app::CLng(std::min(T, B) + std::abs(T - B) / 2.0);
        const double h = std::abs(R - L) / d;
        T = app::CLng(T - h / 2);
        B = app::CLng(T + h);
    } else {
        L = app::CLng(std::min(L, R) + std::abs(L - R) / 2.0);
        const double larghezza = std::abs(B - T) * d;
        L = app::CLng(L - larghezza / 2);
        R = app::CLng(L + larghezza);
    }
    double x1 = w.left(), y1 = w.top(), x2 = w.right(), y2 = w.bottom();
    dbc.DbcStampaFinestra(std::min(T, B), std::min(L, R), std::max(T, B), std::max(L, R), x1, y1,
                          x2, y2, 1);
}

// The window at 1:scala with its centre on the printable area's; false
// when it does not fit.
bool StampaInScala(engine::UscitaDisegno& dbc, QRectF w, double unita, double scala, int r, int b)
{
    // Millimetres on paper against the printable size in millimetres.
    const double mmX = w.width() / unita * 1000.0 / scala;
    const double mmY = w.height() / unita * 1000.0 / scala;
    if (!(mmX < r * kMmPerPunto && mmY < b * kMmPerPunto))
        return false;
    const double dx = mmX / kMmPerPunto, dy = mmY / kMmPerPunto;
    int L = app::CLng(r / 2.0), T = app::CLng(b / 2.0);
    L = app::CLng(L - dx / 2);
    T = app::CLng(T - dy / 2);
    double x1 = w.left(), y1 = w.top(), x2 = w.right(), y2 = w.bottom();
    dbc.DbcStampaInScala(T, L, x1, y1, x2, y2, unita, scala);
    return true;
}

// The orientation the window fits best: its longer side along the paper's.
void ProponiOrientamento(QPrinter& stampante, const QRectF& finestra)
{
    stampante.setPageOrientation(finestra.width() > finestra.height() ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait);
}

// The window does not fit at the scale: the message says the first common
// scale at which it fits on this paper, turned the way it fits best.
void MessaggioNonEntra(const QPrinter& stampante, const QRectF& finestra, double unita)
{
    static const double comuni[] = {1,    2,    5,    10,   20,   25,    50,    75,    100,
                                    125,  150,  200,  250,  300,  400,   500,   750,   1000,
                                    1250, 1500, 2000, 2500, 5000, 10000, 20000, 50000, 100000};
    const double mmX = finestra.width() / unita * 1000, mmY = finestra.height() / unita * 1000;
    const QStringList versi = app::CaricaTesto(kVersiCarta).split(QChar('|'));
    QString proposta;
    double migliore = std::numeric_limits<double>::infinity();
    for (const auto verso : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        QPageLayout pagina = stampante.pageLayout();
        pagina.setOrientation(verso);
        const QRectF area = pagina.paintRect(QPageLayout::Millimeter);
        for (const double n : comuni)
            if (mmX / n < area.width() && mmY / n < area.height()) {
                if (n < migliore) {
                    migliore = n;
                    proposta = QStringLiteral("%1 %2").arg(
                        pagina.pageSize().name(),
                        versi.value(verso == QPageLayout::Landscape ? 1 : 0));
                }
                break;
            }
    }
    QString testo = app::CaricaTesto(551);
    if (!proposta.isEmpty())
        testo += QChar('\n') + app::CaricaTesto(kEntraInScala).arg(migliore).arg(proposta);
    platform::MsgBox(testo, platform::Pulsanti::OK, platform::Icona::Nessuna);
}

// Prints on the chosen printer; true when the page was printed.
bool Stampa(project::mProgetto& p, engine::DrawingEngine& dbc, QPrinter& stampante,
            const OpzioniStampaDisegno& o, const QRectF& finestra)
{
    StatoInStampa stato(p, o);
    engine::UscitaDisegno uscita(dbc);
    uscita.DbcIniziaStampa(&stampante);
    uscita.DbcParametroStampaA(0);
    uscita.DbcParametroStampaB(1);
    stato.Penna();
    if (stato.UnaPenna())
        for (const char* layer : kLayerRitorno)
            uscita.TratteggioInStampa(QLatin1String(layer), kTratteggioRitornoMm);
    const int mostra = o.sfondo ? 1 : 0;
    dbc.DbcMostraSfondoRaster(mostra);
    if (p.GetOpzioneSfondo() == 3) {
        dbc.DbcMostraRiferimento(QStringLiteral("BK_Vect"), mostra);
        dbc.DbcRidisegna();
    }
    const int r = uscita.DbcLeggiStampante(4, 3), b = uscita.DbcLeggiStampante(4, 4);
    bool stampata = true;
    try {
        if (o.adattato)
            StampaAdattata(uscita, finestra, r, b);
        else
            stampata = StampaInScala(uscita, finestra, p.Unita, o.scala, r, b);
        uscita.DbcFineStampa(0);
    } catch (...) {
        app::IgnoraErrori([&] { uscita.DbcFineStampa(0); });
        throw;
    }
    return stampata;
}

} // namespace

void ImpostaSceltaStampante(SceltaStampante scelta)
{
    Scelta() = std::move(scelta);
}

void ImpostaVerificaStampante(VerificaStampante verifica)
{
    Verifica() = std::move(verifica);
}

void StampaDisegno(project::mProgetto& p, const OpzioniStampaDisegno& o)
{
    p.sdOptions_BtnClick(1, QString());
    engine::DrawingEngine& dbc = p.DBC();
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(p.NomeDBGraficoMAIN);
    Rilascio rilascio{dbc};

    QRectF finestra;
    if (o.tutto)
        finestra = AreaDisegno(p);
    else if (!ScegliPorzione(dbc, finestra))
        return;
    if (Degenere(finestra)) {
        Messaggio(kAreaDegenere);
        return;
    }
    if (!o.adattato && !(o.scala > 0 && std::isfinite(o.scala) && p.Unita > 0)) {
        Messaggio(kScalaNonValida);
        return;
    }

    QPrinter stampante(QPrinter::HighResolution);
    ProponiOrientamento(stampante, finestra);
    const SceltaStampante& scelta = Scelta();
    if (!(scelta ? scelta(stampante, &p) : SceltaDalDialogo(stampante, &p)))
        return;
    if (!(Verifica() ? Verifica()(stampante) : stampante.isValid())) {
        Messaggio(kStampanteNonValida);
        return;
    }
    // A PDF takes its name only once whole: "End of printing" only then.
    StampaSuFile file(stampante);
    if (Stampa(p, dbc, stampante, o, finestra)) {
        file.Conferma();
        Messaggio(552);
    } else {
        MessaggioNonEntra(stampante, finestra, p.Unita);
    }
}

} // namespace reports
