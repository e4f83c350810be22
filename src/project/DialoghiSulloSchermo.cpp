/*
 * Keeps dialogs inside the available area of their screen. An application-wide event filter
 * watches every show and resize, and for a visible top-level dialog it calls PortaSulloSchermo.
 * That clamps the frame's corner on each axis with Dentro and moves the window only when the
 * corner changes.
 */
#include "project/DialoghiSulloSchermo.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace project
{

namespace
{

class FiltroDialoghi : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        const QEvent::Type t = evento->type();
        if (t == QEvent::Show || (t == QEvent::Resize))
            if (auto* d = qobject_cast<QDialog*>(oggetto); d && d->isWindow() && d->isVisible())
                PortaSulloSchermo(*d);
        // Returning false lets the event still reach the dialog, so the filter only adjusts its
        // position.
        return false;
    }
};

QScreen* SchermoDi(QWidget& w)
{
    // The parent window's screen comes first, so a dialog stays on the screen of the window that
    // owns it.
    if (QWidget* genitore = w.parentWidget())
        if (QScreen* s = genitore->window()->screen())
            return s;
    if (QScreen* s = w.screen())
        return s;
    return QGuiApplication::primaryScreen();
}

// The start of a span of `lato` kept inside [inizio, inizio + spazio].
int Dentro(int posizione, int lato, int inizio, int spazio)
{
    // With a span of 300 at 900 in [0, 1000], min(900, 700) gives 700. A span of 1200 gives -200,
    // and max with 0 brings it back to 0, so an oversized window keeps its start on the area.
    return std::max(inizio, std::min(posizione, inizio + spazio - lato));
}

} // namespace

void PortaSulloSchermo(QWidget& w)
{
    const QScreen* schermo = SchermoDi(w);
    if (!schermo)
        return;
    const QRect area = schermo->availableGeometry();
    const QRect cornice = w.frameGeometry();
    const QPoint angolo(Dentro(cornice.x(), cornice.width(), area.x(), area.width()),
                        Dentro(cornice.y(), cornice.height(), area.y(), area.height()));
    if (angolo != cornice.topLeft())
        w.move(angolo); // move() places the frame's corner
}

void InstallaDialoghiSulloSchermo()
{
    static FiltroDialoghi* filtro = nullptr;
    // The static pointer turns a second call into nothing, and qApp owns the filter.
    if (filtro || !qApp)
        return;
    filtro = new FiltroDialoghi(qApp);
    qApp->installEventFilter(filtro);
}

} // namespace project
