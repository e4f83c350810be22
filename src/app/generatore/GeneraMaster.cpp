// Writes the master database of new projects: generamaster <path of Master.dat>
#include "app/DatabaseProgetto.h"

#include "platform/Errore.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // The core application object is built first, before CreaMaster does any work.
    QCoreApplication applicazione(argc, argv);
    // Exit codes: 2 for wrong usage, 1 when CreaMaster raises an Errore (its number and
    // description go to stderr), and 0 on success.
    if (argc != 2) {
        std::fprintf(stderr, "usage: generamaster <Master.dat>\n");
        return 2;
    }
    try {
        app::CreaMaster(QString::fromLocal8Bit(argv[1]));
    } catch (const platform::Errore& e) {
        std::fprintf(stderr, "generamaster: %d %s\n", e.Numero(), qPrintable(e.Descrizione()));
        return 1;
    }
    return 0;
}
