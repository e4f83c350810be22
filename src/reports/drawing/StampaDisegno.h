#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace project
{
class mProgetto;
}

namespace reports
{

// How the drawing is to be printed: the print dialog's choices.
struct OpzioniStampaDisegno {
    bool StampaTutto = true;    // the whole drawing area; false: a portion picked
    bool StampaAdattato = true; // fitted to the page; false: at the scale 1:Scala
    double Scala = 0;
    qint16 TipoPenna = 3; // 1 black, 2 white, 3 colours
    bool StampaSfondo = false;
};

// The scale typed in the print dialog, read as the Drawing button reads it
// (comma or point). At scale, a scale that is not a number greater than zero
// is refused with a message: false, and nothing is to be printed.
bool LeggiScalaStampa(const QString& testo, bool adattato, double& scala);

// Prints the drawing of the project window's main graphic database as the
// options say, after the printer has been chosen (a PDF file is a printer
// too). A pick ended without Enter or a cancelled printer choice ends it
// silently; a degenerate area, a bad scale or an area too large for the
// scale gets a message. The grid, the zone style, the highlighting, the
// palette and the background are given back whatever happens. A failure
// of the printer is thrown (platform::Errore) after the window's state is
// restored; a PDF file it left half-written is removed.
void StampaDisegno(project::mProgetto& progetto, const OpzioniStampaDisegno& opzioni);

// The printer choice: true when the user accepted (tests install their own;
// nullptr gives back the platform's print dialog).
using SceltaStampante = std::function<bool(QPrinter& stampante, QWidget* finestra)>;
void ImpostaSceltaStampante(SceltaStampante scelta);

} // namespace reports
