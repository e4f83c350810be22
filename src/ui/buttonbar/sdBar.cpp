/*
 * Runs the vertical bar. sdBar keeps a kind for each button index in stili_, parallel to the
 * faces, and lays faces and captions out in one centred column. It also decides what a press does:
 * a toggle-kind press sinks that face and flattens all the others, while any other press draws the
 * face flat again before the click is emitted.
 */
#include "ui/buttonbar/sdBar.h"

#include "ui/buttonbar/DidascaliaPulsante.h"
#include "ui/buttonbar/FacciaPulsante.h"

#include <cmath>

namespace buttonbar
{

sdBar::sdBar(QWidget* parent) : BarraPulsanti(QSize(Px(480), Px(480)), true, 0, parent)
{
    setObjectName(QStringLiteral("sdBar"));
}

bool sdBar::xAddBottone(qint16 Indice, const QString& Titolo, const QString& tooltip,
                        const QPixmap& immagine, const QPixmap& immagineDis, qint32 Stile,
                        const QString& chiave)
{
    // The kind is stored only for an index the base accepts, and it is stored before the face is
    // set up.
    if (!IndiceAggiungibile(Indice)) return false;
    MemorizzaStile(Indice, Stile);
    return ImpostaPulsante(Indice, Titolo, tooltip, immagine, immagineDis, chiave);
}

bool sdBar::xAddBottoneEX(qint16 Indice, const QString& Titolo, const QString& tooltip,
                          const QString& immagine, const QString& immagineDis, qint32 Stile,
                          const QString& chiave)
{
    if (!IndiceAggiungibile(Indice)) return false;
    const bool ok = ImpostaPulsanteDaFile(Indice, Titolo, tooltip, immagine, immagineDis, chiave);
    MemorizzaStile(Indice, Stile);
    return ok;
}

// The kinds end at the index just added: adding out of order drops the higher ones.
void sdBar::MemorizzaStile(qint16 Indice, qint32 Stile)
{
    stili_.resize(Indice + 1);
    stili_[Indice] = Stile;
}

qint32 sdBar::Stile(int i) const
{
    return HaStile(i) ? stili_[i] : 0;
}

bool sdBar::BottonePremuto(qint16 Indice) const
{
    return IndiceValido(Indice) && HaStile(Indice) && stili_[Indice] != 0;
}

void sdBar::SetBottonePremuto(qint16 Indice, bool v)
{
    if (!IndiceValido(Indice)) return;
    // NessunPulsante matches no face index, so false flattens every face; the change is announced
    // for any valid index, whatever its kind.
    if (Stile(Indice) == StileSelezione) RidisegnaPremuto(v ? Indice : NessunPulsante);
    emit ProprietaCambiata(QStringLiteral("BottonePremuto"));
}

bool sdBar::Infossato(int i) const
{
    return IndiceValido(i) && facce_[i]->Infossata();
}

void sdBar::RidisegnaPremuto(int k)
{
    for (int i = 0; i < facce_.size(); ++i)
        facce_[i]->SetInfossata(i == k);
}

void sdBar::Premi(int i)
{
    if (Stile(i) == StileSelezione) {
        RidisegnaPremuto(i);
        // The pressed look replaces the frame; hover and capture stay.
        facce_[i]->SetCornice(facce_[i]->Incorniciata(), false);
    } else {
        // (-1,-1) lies above the face and so outside DentroArea. The face gets a move off the
        // button and is drawn flat before the click goes out.
        MovimentoFaccia(i, QPoint(-1, -1));
    }
    EmettiClick(i);
}

// Faces centred one under the other, each with its caption under it.
void sdBar::Disponi()
{
    // Every face takes the size of face 0, so layout needs at least one face.
    const int w0 = facce_[0]->width();
    const int h0 = facce_[0]->height();
    int y = AltezzaTitolo() + Px(60);
    // Centred and rounded: a 100-pixel bar with 32-pixel faces gives x = 34.
    const int x = static_cast<int>(std::nearbyint((width() - w0) / 2.0));
    DisponiTitolo();
    for (int i = 0; i < facce_.size(); ++i) {
        facce_[i]->setGeometry(x, y, w0, h0);
        DidascaliaPulsante* d = didascalie_[i];
        // A caption without text takes no height, so the next face moves up by that much.
        const int hc = d->text().isEmpty() ? 0 : d->heightForWidth(width());
        d->setGeometry(0, y + h0 + Px(60), width(), hc);
        y += h0 + hc + Px(240);
    }
}

// The face, or the band under it down to the caption's bottom edge.
bool sdBar::DentroArea(int i, QPoint p) const
{
    const FacciaPulsante* f = facce_[i];
    const DidascaliaPulsante* d = didascalie_[i];
    const int w = f->width(), h = f->height(), l = f->x();
    if (p.x() >= 0 && p.x() <= w && p.y() >= 0 && p.y() <= h) return true;
    // In face coordinates, -l is the bar's left edge and d->width() - l the caption's right edge.
    // fondo is the first row below the caption, so the band covers the caption across its full
    // width.
    const int fondo = d->geometry().bottom() + 1 - f->y();
    return p.x() >= -l && p.x() <= d->width() - l && p.y() >= h && p.y() <= fondo;
}

QSize sdBar::sizeHint() const
{
    const DidascaliaPulsante* ultima = didascalie_.last();
    // The lower of the last caption and the last face, so an empty last caption still leaves room
    // for its face.
    const int altezza = std::max(ultima->geometry().bottom(), facce_.last()->geometry().bottom());
    return QSize(Px(1200), altezza + Px(240));
}

} // namespace buttonbar
