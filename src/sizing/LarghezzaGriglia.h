#pragma once

class QTableView;

namespace sizing
{

// Makes a grid at least as wide as its visible columns (the last one, when it
// stretches, as wide as its caption and its widest cell), its row captions,
// its frame and a vertical scroll bar, so that no column hides behind the
// scroll bar; never narrower than minima.
void AllargaGriglia(QTableView& griglia, int minima = 0);

} // namespace sizing
