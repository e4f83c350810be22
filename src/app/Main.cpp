#include "app/Main.h"

#include "app/GestioneErrori.h"
#include "app/mLogo.h"
#include "app/mMain.h"
#include "platform/FileProvvisori.h"
#include "platform/Sistema.h"

#include <QDir>
#include <QScreen>

namespace app
{

mMain* Main(const QStringList& argomenti, int attesaLogo)
{
    InstallaTestiPulsanti(); // also for a box while the settings are read
    InstallaGestioneEccezioni();
    // Working folders of exports, e-mail archives and drawings read back
    // from their journal that a kill cut short.
    platform::RimuoviProvvisoriAbbandonati(QDir::tempPath());
    platform::RimuoviProvvisoriAbbandonati(platform::CartellaMemoriaCondivisa());
    {
        mLogo logo;
        if (const QScreen* schermo = logo.screen())
            logo.move(schermo->geometry().center() - logo.rect().center());
        logo.show();
        logo.repaint();
        platform::Attendi(attesaLogo);
    }
    auto* principale = new mMain(argomenti);
    principale->show();
    return principale;
}

} // namespace app
