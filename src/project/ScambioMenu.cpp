#include "project/ScambioMenu.h"

#include "app/mMain.h"
#include "project/mProgetto.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace project
{

ScambioMenu::ScambioMenu(app::mMain* principale) : QObject(principale), principale_(principale)
{
    setObjectName(QStringLiteral("ScambioMenu"));
    connect(principale->areaMdi(), &QMdiArea::subWindowActivated, this,
            &ScambioMenu::SottofinestraAttivata);
}

ScambioMenu* ScambioMenu::Assicura(app::mMain* principale)
{
    if (!principale)
        return nullptr;
    if (auto* esistente = principale->findChild<ScambioMenu*>(QStringLiteral("ScambioMenu"),
                                                              Qt::FindDirectChildrenOnly))
        return esistente;
    return new ScambioMenu(principale);
}

bool ScambioMenu::Chiusura() const
{
    // The main window is being destroyed (its destructor has run): its
    // menu bar and area must not be touched any more.
    return app::FinestraPrincipale() != principale_;
}

void ScambioMenu::SottofinestraAttivata(QMdiSubWindow* sotto)
{
    if (Chiusura())
        return;
    // The area reports no active window also while the main window itself
    // is inactive: the current window then keeps its menus.
    if (!sotto)
        sotto = principale_->areaMdi()->currentSubWindow();
    auto* progetto = sotto ? qobject_cast<mProgetto*>(sotto->widget()) : nullptr;
    if (progetto != mostrato_ || (!progetto && !propri_.isEmpty()))
        Mostra(progetto);
}

void ScambioMenu::Mostra(mProgetto* progetto)
{
    QObject::disconnect(distrutto_);
    QMenuBar* barra = principale_->menuBar();
    for (QAction* a : inBarra_)
        barra->removeAction(a);
    inBarra_.clear();
    if (!progetto) {
        for (QAction* a : propri_)
            barra->addAction(a);
        propri_.clear();
        mostrato_ = nullptr;
        return;
    }
    if (propri_.isEmpty()) {
        propri_ = barra->actions();
        for (QAction* a : propri_)
            barra->removeAction(a);
    }
    for (QMenu* m : progetto->MenuBarra()) {
        barra->addAction(m->menuAction());
        inBarra_.append(m->menuAction());
    }
    mostrato_ = progetto;
    // A project window that goes away takes its menus with it.
    distrutto_ = connect(progetto, &QObject::destroyed, this, [this] {
        inBarra_.clear();
        if (Chiusura())
            return;
        QMdiSubWindow* attuale = principale_->areaMdi()->currentSubWindow();
        Mostra(attuale ? qobject_cast<mProgetto*>(attuale->widget()) : nullptr);
    });
}

} // namespace project
