#pragma once

class QFrame;

namespace project
{

// The read-outs of the drawing pages that the canvas writes by name: the
// cursor position in metres (lblValX/lblValY1 on the building-and-zones
// page, lblTuboValX/lblTuboValY1 on the pipe page, lblUSPValX/lblUSPValY1
// on the door-unit page), the side being drawn on the building-and-zones
// page (lblLocale and lblLato captions, lblLato1 its length, shown only
// while a side is drawn) and the pipe leg being drawn (lblTubiLato). Each
// frame gets them below its grid, snap and ortho indicators.
void CreaEtichetteCursore(QFrame* controlli, QFrame* tubi, QFrame* usp);

} // namespace project
