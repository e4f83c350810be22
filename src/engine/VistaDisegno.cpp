/*
 * A widget that passes paints, resizes and mouse events to the DrawingEngine, with mouse positions
 * turned into drawing coordinates by the inverse of the view transform. Scegli runs a nested
 * QEventLoop. While loop_ is set, clicks, releases and keys stop reaching the engine (moves still
 * do); presses and keys go to Termina, which stores the key and point and quits the loop.
 */
#include "engine/VistaDisegno.h"

#include "engine/DrawingEngine.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace engine
{

namespace
{
// Buttons as bit flags 1, 2 and 4; Pulsanti combines them for moves, and Shift maps Shift, Ctrl
// and Alt the same way.
int Pulsante(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}
int Pulsanti(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
           (b & Qt::MiddleButton ? 4 : 0);
}
int Shift(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}
} // namespace

VistaDisegno::VistaDisegno(DrawingEngine& motore, QWidget* parent)
    : QWidget(parent), motore_(motore)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The widget paints its whole area itself, so Qt does not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

VistaDisegno::~VistaDisegno()
{
    // Ending the loop here wakes a pick still waiting; Scegli sees the deletion through its
    // QPointer.
    if (loop_)
        loop_->quit();
}

QPointF VistaDisegno::Mondo(const QPointF& pixel) const
{
    return motore_.StatoDellaVista().Trasformazione(size()).inverted().map(pixel);
}

void VistaDisegno::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    motore_.DisegnaScenaSubito(p, size());
    // The rubber rectangle is drawn in difference mode so that a white pen shows on any colour;
    // width 0 is a one-pixel cosmetic pen.
    if (loop_ && modo_ == 1) {
        const QTransform m = motore_.StatoDellaVista().Trasformazione(size());
        p.setCompositionMode(QPainter::CompositionMode_Difference);
        p.setPen(QPen(Qt::white, 0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(m.map(primo_), m.map(cursore_)).normalized());
    }
}

void VistaDisegno::resizeEvent(QResizeEvent*)
{
    motore_.NotaDimensione(size());
}

void VistaDisegno::mousePressEvent(QMouseEvent* e)
{
    const QPointF w = Mondo(e->position());
    if (loop_) {
        // Left click accepts (13), right click cancels (2), other buttons are ignored.
        if (e->button() == Qt::LeftButton)
            Termina(13, w);
        else if (e->button() == Qt::RightButton)
            Termina(2, w);
        return;
    }
    motore_.NotaMouse(0, Pulsante(e->button()), Shift(e->modifiers()), w);
}

void VistaDisegno::mouseReleaseEvent(QMouseEvent* e)
{
    if (loop_)
        return;
    motore_.NotaMouse(1, Pulsante(e->button()), Shift(e->modifiers()), Mondo(e->position()));
}

void VistaDisegno::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF w = Mondo(e->position());
    cursore_ = w;
    // Repaints so that the rubber rectangle follows the cursor.
    if (loop_ && modo_ == 1)
        update();
    motore_.NotaMouse(2, Pulsanti(e->buttons()), Shift(e->modifiers()), w);
}

void VistaDisegno::keyPressEvent(QKeyEvent* e)
{
    if (!loop_) {
        QWidget::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Termina(13, cursore_);
        break;
    case Qt::Key_Escape:
        Termina(27, cursore_);
        break;
    default:
        // Any other key ends the pick with its code if below 256, else 0.
        Termina(e->key() < 256 ? e->key() : 0, cursore_);
        break;
    }
}

void VistaDisegno::closeEvent(QCloseEvent* e)
{
    // Closing cancels a pick (27) so that the nested loop does not keep waiting.
    if (loop_)
        Termina(27, cursore_);
    QWidget::closeEvent(e);
}

void VistaDisegno::hideEvent(QHideEvent* e)
{
    if (loop_)
        Termina(27, cursore_);
    QWidget::hideEvent(e);
}

void VistaDisegno::Termina(int tasto, const QPointF& punto)
{
    tasto_ = tasto;
    esito_ = punto;
    if (loop_)
        loop_->quit();
}

int VistaDisegno::Scegli(int modo, const QPointF& primo, QPointF& punto)
{
    // Picks do not nest: a pick while one runs, or on a hidden view, returns 27 at once.
    if (loop_ || !isVisible())
        return 27;
    modo_ = modo;
    primo_ = cursore_ = primo;
    // 27 by default, so a loop ended without Termina reports a cancel.
    tasto_ = 27;
    setFocus(Qt::OtherFocusReason); // Enter and Esc end the pick
    QEventLoop loop;
    loop_ = &loop;
    QPointer<VistaDisegno> vivo(this);
    loop.exec();
    // If the widget was deleted during the loop, none of its members may be touched.
    if (!vivo)
        return 27;
    loop_ = nullptr;
    update();
    // punto is written only for 13; for 2, 27 and other keys the caller's value stays.
    if (tasto_ == 13)
        punto = esito_;
    return tasto_;
}

} // namespace engine
