#include "app/ConversioneGrafica.h"
#include "app/Main.h"
#include "app/mMain.h"
#include "project/FabbricaProgetto.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv)
{
    QApplication applicazione(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrel Vane"));
    app::InstallaConversioneGrafica();
    project::InstallaFinestraProgetto();
    std::unique_ptr<app::mMain> principale(app::Main(applicazione.arguments().mid(1)));
    return applicazione.exec();
}
