#pragma once

class QTableView;

namespace project
{

// The columns of a data grid fit their contents, the last one too, within
// the grid's view, before the last one takes the rest of its width. Columns
// too wide for the view together give up width: long cells first, then the
// captions, which go on two lines, never a short value (a pipe's size, a
// number) while there is room for it.
void AdattaColonne(QTableView* griglia);

} // namespace project
