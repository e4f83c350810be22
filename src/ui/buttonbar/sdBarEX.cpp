/*
 * Runs the row-per-button bar. Each button is a fixed-size face at the left with its caption
 * beside it, rows are spaced at Passo, and a press always draws the face flat before the click is
 * emitted. The hover frame is painted by the bar itself over the whole row, after the base class
 * has painted.
 */
#include "ui/buttonbar/sdBarEX.h"

#include "ui/buttonbar/DidascaliaPulsante.h"
#include "ui/buttonbar/FacciaPulsante.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace buttonbar
{

namespace
{
const int kLatoFaccia = Px(315);
const int kSinistraFaccia = Px(60);
const int kSinistraDidascalia = Px(390);
} // namespace

sdBarEX::sdBarEX(QWidget* parent)
    : BarraPulsanti(QSize(kLatoFaccia, kLatoFaccia), false, Px(315), parent)
{
    setObjectName(QStringLiteral("sdBarEX"));
    PulsanteTitolo()->setText(QStringLiteral("Modelli"));
}

bool sdBarEX::xAddBottone(qint16 Indice, const QString& Titolo, const QString& tooltip,
                          const QPixmap& immagine, const QPixmap& immagineDis,
                          const QString& chiave)
{
    return ImpostaPulsante(Indice, Titolo, tooltip, immagine, immagineDis, chiave);
}

bool sdBarEX::xAddBottoneEX(qint16 Indice, const QString& Titolo, const QString& tooltip,
                            const QString& immagine, const QString& immagineDis,
                            const QString& chiave)
{
    return ImpostaPulsanteDaFile(Indice, Titolo, tooltip, immagine, immagineDis, chiave);
}

void sdBarEX::Premi(int i)
{
    MovimentoFaccia(i, QPoint(-1, -1));
    EmettiClick(i);
}

// One row per button at a constant pitch; captions are never measured.
void sdBarEX::Disponi()
{
    int y = AltezzaTitolo() + Px(60);
    // Every caption takes the first caption's height; it sits Px(60) below its face top and is
    // clipped to the bar, never narrower than 0.
    const int hc = didascalie_[0]->height();
    DisponiTitolo();
    for (int i = 0; i < facce_.size(); ++i) {
        facce_[i]->setGeometry(kSinistraFaccia, y, kLatoFaccia, kLatoFaccia);
        didascalie_[i]->setGeometry(kSinistraDidascalia, y + Px(60),
                                    std::max(0, width() - kSinistraDidascalia), hc);
        // The pitch is the face side plus a Px(60) gap, so rows never overlap.
        y += Passo();
    }
}

// The whole row of the button, across the bar and down to the next row.
bool sdBarEX::DentroArea(int i, QPoint p) const
{
    const FacciaPulsante* f = facce_[i];
    const int w = f->width(), h = f->height(), l = f->x();
    if (p.x() >= 0 && p.x() <= w && p.y() >= 0 && p.y() <= h) return true;
    // The band starts at the face top and runs across the whole bar, right edge exclusive, down to
    // the caption's bottom row.
    const int fondo = didascalie_[i]->geometry().bottom() - f->y();
    return p.x() >= -l && p.x() < width() - l && p.y() >= 0 && p.y() <= fondo;
}

void sdBarEX::paintEvent(QPaintEvent* e)
{
    // The base paints first, so the row frames lie over it.
    BarraPulsanti::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    for (const FacciaPulsante* f : facce_) {
        if (!f->CorniceVisibile()) continue;
        const DidascaliaPulsante* d = didascalie_[f->Indice()];
        const int fondo = std::max(f->geometry().bottom(), d->geometry().bottom());
        // The 1.5 inset keeps the 1-pixel pen inside the bar; the frame spans from the face top to
        // the lower of face and caption bottoms, 1.5 beyond each.
        const QRectF riga(1.5, f->y() - 1.5, width() - 3.0, fondo - f->y() + 3.0);
        QPainterPath bordo;
        bordo.addRoundedRect(riga, 4, 4);
        QColor fondoRiga = pal.color(QPalette::Highlight);
        // Alpha 35 of 255 is a light tint of the highlight colour, which leaves face and caption
        // readable.
        fondoRiga.setAlpha(35);
        p.fillPath(bordo, fondoRiga);
        p.setPen(QPen(pal.color(QPalette::Highlight), 1));
        p.drawPath(bordo);
    }
}

QSize sdBarEX::sizeHint() const
{
    // The last row's pitch is added below the last face.
    return QSize(Px(2400), facce_.last()->geometry().bottom() + Passo());
}

} // namespace buttonbar
