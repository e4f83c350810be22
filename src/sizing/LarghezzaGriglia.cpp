#include "sizing/LarghezzaGriglia.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace sizing
{
namespace
{

// The widest cell of a column.
int LarghezzaCelle(const QTableView& g, int colonna)
{
    int larghezza = 0;
    for (int r = 0; g.model() && r < g.model()->rowCount(); ++r)
        larghezza = std::max(larghezza, g.sizeHintForIndex(g.model()->index(r, colonna)).width());
    return larghezza;
}

} // namespace

void AllargaGriglia(QTableView& g, int minima)
{
    QHeaderView* testata = g.horizontalHeader();
    int larghezza = (g.verticalHeader()->isHidden() ? 0 : g.verticalHeader()->sizeHint().width()) +
                    2 * g.frameWidth() + g.verticalScrollBar()->sizeHint().width();
    int ultima = -1; // the last one shown, which stretches
    for (int v = 0; v < testata->count(); ++v)
        if (!g.isColumnHidden(testata->logicalIndex(v)))
            ultima = testata->logicalIndex(v);
    // A stretched last column never narrows below the width it had before it
    // stretched: that width becomes its caption's or its widest cell's. It
    // counts with that width, not the stretched one, which follows the grid
    // and would widen it again at every call.
    const bool stira = ultima >= 0 && testata->stretchLastSection();
    const int ultimaPropria =
        stira ? std::max(testata->sectionSizeHint(ultima), LarghezzaCelle(g, ultima)) : 0;
    if (stira)
        testata->resizeSection(ultima, ultimaPropria);
    for (int c = 0; c < testata->count(); ++c)
        if (!g.isColumnHidden(c))
            larghezza += stira && c == ultima ? ultimaPropria : testata->sectionSize(c);
    g.setMinimumWidth(std::max(minima, larghezza));
}

} // namespace sizing
