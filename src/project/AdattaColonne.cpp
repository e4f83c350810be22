#include "project/AdattaColonne.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <functional>
#include <vector>

namespace project
{
namespace
{

// Captions wrap at their spaces and hyphens when their column is narrower.
constexpr int formatoDidascalia = Qt::AlignCenter | Qt::TextWordWrap;
// A short value: a dozen characters.
constexpr int caratteriValoreBreve = 12;

// The width the columns have in the grid's view: beside the row numbers
// and, when the rows need it, the vertical scroll bar.
int LarghezzaPerColonne(const QTableView* griglia)
{
    const int cornice = 2 * griglia->frameWidth();
    int posto = griglia->width() - cornice;
    const QHeaderView* righe = griglia->verticalHeader();
    if (!righe->isHidden())
        posto -= std::max(righe->minimumWidth(), righe->sizeHint().width());
    const QHeaderView* testata = griglia->horizontalHeader();
    int altezza = griglia->height() - cornice;
    if (!testata->isHidden())
        altezza -= std::max(testata->minimumHeight(), testata->sizeHint().height());
    const Qt::ScrollBarPolicy regola = griglia->verticalScrollBarPolicy();
    const bool conBarra = regola == Qt::ScrollBarAlwaysOn ||
                          (regola == Qt::ScrollBarAsNeeded && righe->length() > altezza);
    if (!conBarra)
        return posto;
    const QStyle* stile = griglia->style();
    if (stile->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, nullptr, griglia) == 0)
        posto -= griglia->verticalScrollBar()->sizeHint().width();
    if (stile->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, griglia))
        posto -= stile->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, griglia);
    return posto;
}

QString TestoDidascalia(const QHeaderView* testata, int colonna)
{
    return testata->model()->headerData(colonna, Qt::Horizontal).toString();
}

int MargineDidascalia(const QHeaderView* testata)
{
    return testata->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, testata);
}

// The height a caption takes in a column of the given width.
int AltezzaDidascalia(const QHeaderView* testata, int colonna, int larghezza)
{
    const int spazio = std::max(1, larghezza - 2 * MargineDidascalia(testata));
    const QRect r = testata->fontMetrics().boundingRect(
        QRect(0, 0, spazio, 1 << 20), formatoDidascalia, TestoDidascalia(testata, colonna));
    return r.width() <= spazio ? r.height() : 1 << 20;
}

int AltezzaDueRighe(const QHeaderView* testata)
{
    const QFontMetrics fm = testata->fontMetrics();
    return fm.height() + fm.lineSpacing();
}

// The narrowest width (up to `larghezza`) that shows a caption whole on
// two lines.
int LarghezzaDueRighe(const QHeaderView* testata, int colonna, int larghezza)
{
    const int dueRighe = AltezzaDueRighe(testata);
    int basso = 1;
    while (basso < larghezza) {
        const int medio = (basso + larghezza) / 2;
        if (AltezzaDidascalia(testata, colonna, medio) <= dueRighe)
            larghezza = medio;
        else
            basso = medio + 1;
    }
    return larghezza;
}

// A visible column: its width, and the widths that its caption on one line,
// its caption on two lines and its cells need (no more than its width).
struct LarghezzeColonna {
    int indice, larghezza, didascalia, dueRighe, contenuto;
};
using MinimoColonna = std::function<int(const LarghezzeColonna&)>;

// The width of a column under a common limit, no less than its minimum.
int LarghezzaSotto(const LarghezzeColonna& c, const MinimoColonna& minimo, int limite)
{
    return std::max(minimo(c), std::min(c.larghezza, limite));
}

// The widest common limit on the columns' widths that lets them fit in
// `posto`, none narrower than its minimum; -1 when even those do not fit.
int LimiteComune(const std::vector<LarghezzeColonna>& colonne, int posto,
                 const MinimoColonna& minimo)
{
    const auto somma = [&](int limite) {
        int s = 0;
        for (const LarghezzeColonna& c : colonne)
            s += LarghezzaSotto(c, minimo, limite);
        return s;
    };
    if (somma(0) > posto)
        return -1;
    int limite = 0;
    int alto = 0;
    for (const LarghezzeColonna& c : colonne)
        alto = std::max(alto, c.larghezza);
    while (limite < alto) {
        const int medio = (limite + alto + 1) / 2;
        if (somma(medio) <= posto)
            limite = medio;
        else
            alto = medio - 1;
    }
    return limite;
}

// Columns too wide for the view together give up width, the widest first.
// Long cells are elided down to what the captions need on one line; where
// that cuts a short value, the captions go on two lines; where that is not
// enough, the captions give up width too. Only short values wider than the
// view together leave it scrolling.
void StringiColonne(QTableView* griglia, int posto)
{
    QHeaderView* testata = griglia->horizontalHeader();
    const QAbstractItemView* vista = griglia; // the cells' width hint is public there
    std::vector<LarghezzeColonna> colonne;
    int totale = 0;
    for (int c = 0; c < testata->count(); ++c) {
        if (testata->isSectionHidden(c))
            continue;
        const int w = testata->sectionSize(c);
        const int didascalia = std::min(w, testata->sectionSizeHint(c));
        colonne.push_back({c, w, didascalia, LarghezzaDueRighe(testata, c, didascalia),
                           std::min(w, vista->sizeHintForColumn(c))});
        totale += w;
    }
    if (totale <= posto)
        return;
    const int breve = caratteriValoreBreve * griglia->fontMetrics().averageCharWidth();
    const auto valoreBreve = [breve](const LarghezzeColonna& c) {
        return std::min(c.contenuto, breve);
    };
    const MinimoColonna regole[] = {
        [](const LarghezzeColonna& c) { return c.didascalia; },
        [&](const LarghezzeColonna& c) { return std::max(c.dueRighe, valoreBreve(c)); },
        valoreBreve,
    };
    const MinimoColonna* regola = regole;
    int limite = -1;
    for (const MinimoColonna& r : regole) {
        regola = &r;
        limite = LimiteComune(colonne, posto, r);
        if (limite >= 0 && std::all_of(colonne.begin(), colonne.end(), [&](const auto& c) {
                return LarghezzaSotto(c, r, limite) >= valoreBreve(c);
            }))
            break;
    }
    for (const LarghezzeColonna& c : colonne)
        testata->resizeSection(c.indice, LarghezzaSotto(c, *regola, std::max(limite, 0)));
}

// The header is two lines high while a caption is narrower than its text.
void AltezzaTestata(QTableView* griglia)
{
    QHeaderView* testata = griglia->horizontalHeader();
    bool aCapo = false;
    for (int c = 0; c < testata->count() && !aCapo; ++c)
        aCapo =
            !testata->isSectionHidden(c) && testata->sectionSize(c) < testata->sectionSizeHint(c);
    const QFontMetrics fm = testata->fontMetrics();
    testata->setMinimumHeight(
        aCapo ? testata->sizeHint().height() + AltezzaDueRighe(testata) - fm.height() : 0);
}

} // namespace

void AdattaColonne(QTableView* griglia)
{
    if (!griglia->model())
        return;
    QHeaderView* testata = griglia->horizontalHeader();
    testata->setDefaultAlignment(Qt::Alignment(formatoDidascalia));
    testata->setStretchLastSection(false);
    griglia->resizeColumnsToContents();
    // A header of two lines can leave the rows room for fewer: the scroll
    // bar it brings takes width from the columns.
    for (int volta = 0; volta < 2; ++volta) {
        const int posto = LarghezzaPerColonne(griglia);
        StringiColonne(griglia, posto);
        AltezzaTestata(griglia);
        if (LarghezzaPerColonne(griglia) == posto)
            break;
        griglia->resizeColumnsToContents();
    }
    testata->setStretchLastSection(true);
}

} // namespace project
