/*
 * Starts the program: builds the platform application from the command line, names it, runs every
 * subsystem's install call, then creates the main object from the arguments and runs the event
 * loop until the last window closes. The install calls all come before app::Main, so the main
 * object is built with each subsystem already in place.
 */
#include "app/Main.h"
#include "app/ConversioneGrafica.h"
#include "app/mMain.h"
#include "canvas/Canvas.h"
#include "network/ReteProgetto.h"
#include "pipes/ComandiTubi.h"
#include "project/DialoghiSulloSchermo.h"
#include "project/FabbricaProgetto.h"
#include "reports/StampeProgetto.h"
#include "sizing/Dimensionamento.h"
#include "strips/Strisce.h"
#include "units/Aerotermi.h"

#include "platform/Applicazione.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv)
{
    platform::Applicazione applicazione(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrel Vane"));
    app::InstallaConversioneGrafica();
    project::InstallaFinestraProgetto();
    project::InstallaDialoghiSulloSchermo();
    // The design subsystems each project window hands its members to.
    canvas::InstallaCanvas();
    strips::InstallaStrisce();
    pipes::InstallaTubi();
    network::InstallaRete();
    units::InstallaAerotermi();
    reports::InstallaStampe();
    sizing::InstallaDimensionamento();
    // mid(1) drops the program path, so app::Main sees only the user's arguments. The unique_ptr
    // holds the main object until exec returns and destroys it only after the event loop has
    // ended.
    std::unique_ptr<app::mMain> principale(app::Main(applicazione.arguments().mid(1)));
    return applicazione.exec();
}
