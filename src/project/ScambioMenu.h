#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMdiSubWindow;
class QMenuBar;

namespace app
{
class mMain;
}

namespace project
{

class mProgetto;

// Shows the menus of the active project window in the main window's menu
// bar in place of the main window's own, and gives the main window its
// menus back when no project window is active any more.
class ScambioMenu : public QObject
{
    Q_OBJECT
public:
    explicit ScambioMenu(app::mMain* principale);

    // The swapper of a main window, made on first use.
    static ScambioMenu* Assicura(app::mMain* principale);

    // The project window whose menus are shown, or nullptr.
    mProgetto* ProgettoMostrato() const { return mostrato_; }
    // Shows the menus of the project window (nullptr: the main window's).
    void Mostra(mProgetto* progetto);

private:
    void SottofinestraAttivata(QMdiSubWindow* sotto);
    bool Chiusura() const;

    app::mMain* principale_;
    QPointer<mProgetto> mostrato_;
    QList<QAction*> inBarra_; // project menus put into the bar
    QList<QAction*> propri_;  // the main window's menus taken out of it
    QMetaObject::Connection distrutto_;
};

} // namespace project
