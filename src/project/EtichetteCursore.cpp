/*
 * Adds the cursor read-out boxes to the three drawing-page frames. Riquadro makes a small grid
 * with X and Y captions and sunken value labels, and inserts it before the frame's last layout
 * item. CreaEtichetteCursore then adds extra rows: the side caption and length on the building
 * page, and the leg length on the pipe page. The labels get object names only and no text, so the
 * canvas can find and fill them by name.
 */
#include "project/EtichetteCursore.h"

#include "app/TabellaStringhe.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace project
{

namespace
{

// Message of the caption over the side being drawn; "Length:".
constexpr int messaggioPerimetro = 960;
constexpr int messaggioLunghezza = 496;

// A zero chiave keeps the given text. Any other chiave is also passed to app::ImpostaChiave, which
// is how the captions that get an empty testo receive their wording.
QLabel* Didascalia(QWidget* padre, const QString& nome, const QString& testo, int chiave = 0)
{
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    if (chiave)
        app::ImpostaChiave(l, chiave);
    return l;
}

QLabel* Valore(QWidget* padre, const QString& nome)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nome);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for a negative five-digit value with two decimals, plus 8 pixels of margin.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("-00000.00")) + 8);
    return l;
}

// The cursor read-out; the box goes in above the frame's last item (its
// command bar or the closing stretch).
QGridLayout* Riquadro(QFrame* cornice, const QString& nomeX, const QString& nomeY)
{
    auto* riquadro = new QFrame(cornice);
    // The box is named after its frame with "Cursore" appended.
    riquadro->setObjectName(cornice->objectName() + QStringLiteral("Cursore"));
    auto* g = new QGridLayout(riquadro);
    g->setContentsMargins(0, 6, 0, 6);
    g->addWidget(Didascalia(riquadro, nomeX + QStringLiteral("Titolo"), QStringLiteral("X [m]")), 0,
                 0);
    g->addWidget(Valore(riquadro, nomeX), 0, 1);
    g->addWidget(Didascalia(riquadro, nomeY + QStringLiteral("Titolo"), QStringLiteral("Y [m]")), 1,
                 0);
    g->addWidget(Valore(riquadro, nomeY), 1, 1);
    g->setColumnStretch(1, 1);
    // Inserting at count() - 1 puts the box before the frame's last item. A frame whose layout is
    // not a QBoxLayout gets the box as a child widget only, outside any layout.
    if (auto* corpo = qobject_cast<QBoxLayout*>(cornice->layout()))
        corpo->insertWidget(corpo->count() - 1, riquadro);
    return g;
}

} // namespace

void CreaEtichetteCursore(QFrame* controlli, QFrame* tubi, QFrame* usp)
{
    QGridLayout* g = Riquadro(controlli, QStringLiteral("lblValX"), QStringLiteral("lblValY1"));
    QWidget* r = g->parentWidget();
    // Built with empty text; the caption comes from messaggioPerimetro through its key.
    QLabel* locale = Didascalia(r, QStringLiteral("lblLocale"), QString(), messaggioPerimetro);
    QFont f = locale->font();
    f.setBold(true);
    locale->setFont(f);
    QLabel* lato = Didascalia(r, QStringLiteral("lblLato"), QString(), messaggioLunghezza);
    QLabel* lato1 = Valore(r, QStringLiteral("lblLato1"));
    // Row 2 spans both columns, so the bold caption sits above the side's length row.
    g->addWidget(locale, 2, 0, 1, 2);
    g->addWidget(lato, 3, 0);
    g->addWidget(lato1, 3, 1);
    for (QLabel* l : {locale, lato, lato1})
        l->hide();

    g = Riquadro(tubi, QStringLiteral("lblTuboValX"), QStringLiteral("lblTuboValY1"));
    r = g->parentWidget();
    g->addWidget(Didascalia(r, QStringLiteral("lblTubiLatoTitolo"), QString(), messaggioLunghezza),
                 2, 0);
    g->addWidget(Valore(r, QStringLiteral("lblTubiLato")), 2, 1);

    // The door-unit page gets only the X/Y box, with no extra rows.
    Riquadro(usp, QStringLiteral("lblUSPValX"), QStringLiteral("lblUSPValY1"));
}

} // namespace project
