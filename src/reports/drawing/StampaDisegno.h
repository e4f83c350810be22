#pragma once

#include "reports/OperazioniDisegno.h"

#include <functional>

class QPrinter;
class QWidget;

namespace project
{
class mProgetto;
}

namespace reports
{

// Prints the drawing of the project window's main graphic database as the
// options say, after the printer has been chosen (a PDF file is a printer
// too). A pick ended without Enter or a cancelled printer choice ends it
// silently; a degenerate area, a bad scale, an area too large for the
// scale or a printer no longer valid gets a message. The grid, the zone style, the highlighting,
// the palette and the background are given back whatever happens. A failure of the printer is
// thrown (platform::Errore) after the window's state is restored. A PDF file is written beside its
// target and takes its name only once whole; otherwise it is removed and the failure thrown.
void StampaDisegno(project::mProgetto& progetto, const OpzioniStampaDisegno& opzioni);

// The printer choice: true when the user accepted (tests install their own;
// nullptr gives back the platform's print dialog).
using SceltaStampante = std::function<bool(QPrinter& stampante, QWidget* finestra)>;
void ImpostaSceltaStampante(SceltaStampante scelta);
// Whether the printer chosen can still print (tests install their own, a
// printer gone being hard to make; nullptr gives back QPrinter::isValid).
using VerificaStampante = std::function<bool(const QPrinter& stampante)>;
void ImpostaVerificaStampante(VerificaStampante verifica);

} // namespace reports
