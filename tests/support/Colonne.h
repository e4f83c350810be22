#pragma once

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>

namespace testsupport
{

// What a grid shows cut: the caption of each visible column narrower than
// its caption or than its longest cell (the stretched last one included, so
// a column behind the vertical scroll bar counts as cut).
inline QStringList ColonneTagliate(QTableView& t)
{
    QStringList r;
    QHeaderView* h = t.horizontalHeader();
    for (int c = 0; c < h->count(); ++c) {
        if (t.isColumnHidden(c))
            continue;
        const int visibile =
            std::min(h->sectionSize(c), t.viewport()->width() - h->sectionViewportPosition(c));
        int serve = h->sectionSizeHint(c);
        for (int r = 0; r < t.model()->rowCount(); ++r)
            serve = std::max(serve, t.sizeHintForIndex(t.model()->index(r, c)).width());
        if (visibile < serve)
            r << t.model()->headerData(c, Qt::Horizontal).toString();
    }
    return r;
}

} // namespace testsupport
