/*
 * Runs pan mode on top of the current interaction mode. mnPan_Click saves the mode, prompt and
 * cursor and sets PanAttivo. Premi records the press point and sets PanInCorso, Trascina shifts
 * the view by the offset from that point, and Rilascia clears PanInCorso. Termina clears both
 * flags and restores the saved prompt, mode and cursor. The flags live in the project and the
 * saved values in StatoCanvas.
 */
#include "canvas/ComandiVista.h"

#include "canvas/Canvas.h"
#include "canvas/Prompt.h"
#include "engine/DrawingEngine.h"
#include "engine/VistaDisegno.h"
#include "graphicdb/Elastici.h"
#include "project/mProgetto.h"

#include <QLabel>

namespace canvas
{

void ComandiVista::mnPan_Click()
{
    project::mProgetto& p = c_.Progetto();
    if (p.PanAttivo)
        return;
    StatoCanvas& s = c_.Stato();
    s.ModoPrimaDelPan = c_.Modo();
    s.PromptPrimaDelPan = Prompt::Testo();
    Prompt::Scrivi(686);
    p.PanAttivo = true;
    if (p.PaginaCorrente == project::Pagina::DisegnoTubi)
        graphicdb::CancellaCroce(p.DBC(), p.NomeDBGraficoAPP, true);
    if (const engine::VistaDisegno* v = p.DBC().Vista())
        cursoreNormale_ = v->cursor();
    p.DBC().DbcImpostaCursore(QString(), p.lblMousePointer()->cursor(), 1);
}

void ComandiVista::Premi(double x, double y)
{
    StatoCanvas& s = c_.Stato();
    s.XInizioPan = x;
    s.YInizioPan = y;
    c_.Progetto().PanInCorso = true;
}

void ComandiVista::Trascina(double x, double y)
{
    engine::DrawingEngine& dbc = c_.Progetto().DBC();
    const StatoCanvas& s = c_.Stato();
    double x1, y1, x2, y2, larghezza, altezza;
    dbc.DbcLeggiVista(x1, y1, x2, y2, larghezza, altezza);
    // The view moves by press point minus current point: a press at x 10 with the cursor now at x
    // 12 gives dx -2, so both view edges move 2 to the left.
    const double dx = s.XInizioPan - x, dy = s.YInizioPan - y;
    dbc.DbcImpostaVista(x1 + dx, y1 + dy, x2 + dx, y2 + dy);
}

void ComandiVista::Rilascia()
{
    project::mProgetto& p = c_.Progetto();
    // The drag flag is cleared only while pan mode is on; outside pan a release leaves PanInCorso
    // as it is.
    if (p.PanAttivo)
        p.PanInCorso = false;
}

void ComandiVista::Termina()
{
    project::mProgetto& p = c_.Progetto();
    p.PanInCorso = false;
    p.PanAttivo = false;
    Prompt::ScriviTesto(c_.Stato().PromptPrimaDelPan);
    c_.ImpostaModo(c_.Stato().ModoPrimaDelPan);
    // cursoreNormale_ is the cursor saved by mnPan_Click; if no view existed then, it is still the
    // default-constructed cursor.
    p.DBC().DbcImpostaCursore(QString(), cursoreNormale_, 1);
}

} // namespace canvas
