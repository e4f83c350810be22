/*
 * Registers two two-click commands as canvas modes. The menu item starts the first mode, whose
 * click stores the start point and switches to the second mode. The second click either draws an
 * arrow or shows a distance; either way the drawing is redrawn and the canvas goes back to mode 0.
 * The project's current click and the canvas state's start point are the state shared between the
 * two steps. DirezioneFreccia gives the segment's angle, which DisegnaFreccia uses to place the
 * two head strokes one Unita back from the tip.
 */
#include "canvas/ComandiFrecce.h"

#include "app/NumeriLingua.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "canvas/Canvas.h"
#include "canvas/LineeVestizione.h"
#include "canvas/Prompt.h"
#include "graphicdb/Geometria.h"
#include "platform/MessageService.h"
#include "project/mProgetto.h"

#include <cmath>

namespace canvas
{

namespace
{
constexpr double pi = 3.14159265358979;
// Half-angle of the head.
constexpr double alfa = 35 * pi / 180;
} // namespace

// The angle is built per quadrant from the atan of absolute differences, so a vertical segment
// never divides by zero. For example, (0,0) to (-1,-1) gives a = pi/4, and since x2 < x1 and y2 <
// y1 the result is pi + pi/4 = 5pi/4.
double DirezioneFreccia(double x1, double y1, double x2, double y2)
{
    if (x2 == x1)
        return y2 > y1 ? pi / 2 : y2 < y1 ? 3 * pi / 2 : 0;
    const double a = std::atan(std::abs(y2 - y1) / std::abs(x2 - x1));
    if (x2 > x1)
        return y2 >= y1 ? a : 2 * pi - a;
    if (y2 > y1)
        return pi - a;
    return y2 == y1 ? pi : pi + a;
}

ComandiFrecce::ComandiFrecce(Canvas& canvas) : c_(canvas)
{
    // Builds a mode step whose only member that gets set is the click handler.
    auto passo = [](std::function<void(double, double)> clic) {
        PassiModo p;
        p.clic = std::move(clic);
        return p;
    };
    // Mode 37 takes the start point and hands over to 38 with prompt 647; mode 39 does the same
    // for 40 with prompt 503. Mode 38 ignores the click's coordinates, because the arrow's ends
    // come from the rubber band.
    c_.RegistraModo(37, passo([this](double x, double y) { PuntoIniziale(x, y, 38, 647); }));
    c_.RegistraModo(38, passo([this](double, double) { FineFreccia(); }));
    c_.RegistraModo(39, passo([this](double x, double y) { PuntoIniziale(x, y, 40, 503); }));
    c_.RegistraModo(40, passo([this](double x, double y) { FineMisura(x, y); }));
    c_.RegistraComando(QStringLiteral("mnInseriscifreccia"),
                       [this] { mnInseriscifreccia_Click(); });
    c_.RegistraComando(QStringLiteral("mnMisuraDistanza"), [this] { mnMisuraDistanza_Click(); });
}

void ComandiFrecce::mnInseriscifreccia_Click()
{
    c_.Avvia(37, 646);
}

void ComandiFrecce::mnMisuraDistanza_Click()
{
    c_.Avvia(39, 502);
}

void ComandiFrecce::PuntoIniziale(double x, double y, short modoSeguente, int prompt)
{
    project::mProgetto& p = c_.Progetto();
    Prompt::Scrivi(prompt);
    p.Curr_X_Click = x;
    p.Curr_Y_Click = y;
    c_.Stato().XPuntoIniziale = x;
    c_.Stato().YPuntoIniziale = y;
    c_.ImpostaModo(modoSeguente);
}

void ComandiFrecce::FineFreccia()
{
    project::mProgetto& p = c_.Progetto();
    double x1, y1, x2, y2;
    // When PrendiElastico returns false nothing is drawn, but the redraw and the return to mode 0
    // still happen, so the command ends either way.
    if (PrendiElastico(p, x1, y1, x2, y2)) {
        DisegnaFreccia(x1, y1, x2, y2);
        Prompt::Pulisci();
    }
    p.RidisegnaTutto();
    c_.ImpostaModo(0);
}

void ComandiFrecce::FineMisura(double x, double y)
{
    project::mProgetto& p = c_.Progetto();
    double x1, y1, x2, y2;
    const bool elastico = PrendiElastico(p, x1, y1, x2, y2);
    // The window goes back to idle before the box: nothing waits on it.
    p.RidisegnaTutto();
    c_.ImpostaModo(0);
    // A zero Unita would divide by zero below, so the measurement is dropped without a message.
    if (!elastico || p.Unita == 0)
        return;
    Prompt::Pulisci();
    const StatoCanvas& s = c_.Stato();
    // The end is the clicked point, not the rubber band's end. For example, 250 drawing units with
    // Unita 100 gives 2.5 m.
    const double metri = graphicdb::Distanza(s.XPuntoIniziale, s.YPuntoIniziale, x, y) / p.Unita;
    // Rounded as "0.00", in the language's decimal sign.
    const QString testo = app::FormattaInLingua(metri, 2);
    platform::MsgBox(app::CaricaTesto(622) + testo + QStringLiteral(" [m]"));
}

QString ComandiFrecce::DisegnaFreccia(double x1, double y1, double x2, double y2)
{
    project::mProgetto& p = c_.Progetto();
    // One metre in drawing units is both the head's depth along the shaft and the base of its side
    // offset.
    const double l = p.Unita;
    // An empty id starts a new entity; its returned id is passed to the head strokes so all four
    // lines share it.
    const QString id = AggiungiLineaVestizione(p, QString(), x1, y1, x2, y2);
    const double t = DirezioneFreccia(x1, y1, x2, y2);
    const double c = std::cos(t), s = std::sin(t), tg = std::tan(alfa);
    // The points are the tip, a corner l back and l·tan(35°) to one side, the tip again, then the
    // mirrored corner. For example, t = 0, Unita 1 and tip (10,0) give the corners (9,-0.70) and
    // (9,0.70).
    const double punti[4][2] = {{x2, y2},
                                {x2 - l * c + l * tg * s, y2 - l * s - l * tg * c},
                                {x2, y2},
                                {x2 - l * c - l * tg * s, y2 - l * s + l * tg * c}};
    // Three strokes join consecutive points: tip to corner, corner back to tip, and tip to the
    // other corner.
    for (int i = 0; i < 3; ++i)
        AggiungiLineaVestizione(p, id, punti[i][0], punti[i][1], punti[i + 1][0], punti[i + 1][1]);
    return id;
}

} // namespace canvas
