#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

// Drives a bar with synthetic pointer events, delivered as the window
// system would: to the child under the pointer, or to the widget that took
// the press until the button is released.
class Puntatore
{
public:
    explicit Puntatore(QWidget* barra) : barra_(barra) {}

    void Muovi(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        Invia(QEvent::MouseMove, p, Qt::NoButton, m);
    }
    void Premi(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        tasti_ |= b;
        Invia(QEvent::MouseButtonPress, p, b);
        if (!tenuto_) tenuto_ = bersaglio_;
    }
    void Rilascia(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        tasti_ &= ~Qt::MouseButtons(b);
        Invia(QEvent::MouseButtonRelease, p, b);
        if (tasti_ == Qt::NoButton) tenuto_ = nullptr;
    }
    void DoppioClic(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        Premi(p, b);
        Rilascia(p, b);
        tasti_ |= b;
        Invia(QEvent::MouseButtonDblClick, p, b);
        tenuto_ = bersaglio_;
        Rilascia(p, b);
    }
    // Move onto p, press and release there.
    void Clic(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        Muovi(p);
        Premi(p, b);
        Rilascia(p, b);
    }
    // The pointer leaves the bar.
    void Esci()
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(barra_, &e);
    }
    // Centre of a child in bar coordinates.
    QPoint Centro(const QWidget* w) const { return w->geometry().center(); }

private:
    void Invia(QEvent::Type t, QPoint p, Qt::MouseButton b,
               Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* w = tenuto_;
        if (!w) w = barra_->childAt(p);
        if (!w) w = barra_;
        bersaglio_ = w;
        const QPoint locale = w->mapFrom(barra_, p);
        QMouseEvent e(t, QPointF(locale), QPointF(w->mapToGlobal(locale)), b, tasti_, m);
        QApplication::sendEvent(w, &e);
    }

    QWidget* barra_;
    QPointer<QWidget> tenuto_;
    QPointer<QWidget> bersaglio_;
    Qt::MouseButtons tasti_ = Qt::NoButton;
};
