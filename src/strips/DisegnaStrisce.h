#pragma once

#include "strips/PianoLayout.h"

#include <functional>

namespace strips
{

struct LayoutEsistente;

// What the strip commands need of the project window.
struct ContestoStrisce {
    engine::DrawingEngine* dbc = nullptr;
    QString fileLavoro;
    OrigineLayout origine;
    // Redraws the whole drawing.
    std::function<void()> ridisegna;
    // After a command stored its rows: the strip row changed (its grid
    // shows it), and whether pipes went with the old layout.
    std::function<void(qint32 IDCalid, bool tubiCancellati)> datiCambiati;
};

// The Draw command of the strip data dialog for the strip row IDCalid.
// Every check runs first and a refusal is shown and changes nothing. When
// the row has a layout already, the designer is asked once (naming the
// pipes when any is attached to its connections); No changes nothing.
// Then, as one change: the old rows and the pipes on its connections go,
// the new layout is drawn and its rows written (D and B series
// recalculated); only once the rows are stored do the old entities, the
// pipes' lines and the segment numbers go. A failure on the way leaves
// the old layout, rows and pipes as they were, removes what was drawn and
// passes on as platform::Errore naming the cause. Returns true when it
// drew.
bool DisegnaStrisce(ContestoStrisce& c, qint32 IDCalid, double unita, bool ingressoBassoSinistra,
                    const QString& attaccoIniziale, int coloreIniziale);

// The question before a layout is replaced; true when it may go ahead (no
// question when there is nothing drawn).
bool ConfermaCancellazione(const LayoutEsistente& esistente);

// Removes the layout of the strip row: its rows, the pipes on its
// connections, its entities on the zone's layer and its labels. Nothing
// happens (and nothing is redrawn) when it has no rows.
void CancellaStrisceDisegnate(ContestoStrisce& c, qint32 IDCalid);

// The insert of a strip row whose strip has the connections in `presenti`
// (bit a for connection a + 1; a connection it lacks leaves its field as a
// new row has it); one text per set, prepared once by a connection.
const QString& IstruzioneRigaStriscia(int presenti);

// The LunghezzeStriscie rows of a drawn layout, one per drawn strip.
void ScriviRigheStrisce(db::Database& dbLavoro, const PianoLayout& piano,
                        const StrisceDisegnate& disegnate);

} // namespace strips
