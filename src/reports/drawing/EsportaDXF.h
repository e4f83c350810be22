#pragma once

#include "platform/Errore.h"

#include <QString>

namespace project
{
class mProgetto;
}

namespace reports
{

// Exports the project drawing as a DXF file: the main drawing with its
// zones in style 7 and, on layer "CALIDORANE", the strips, connections,
// door units and their numbers; with the vector background when the user
// asks for it (the background drawing, and the project drawing rebuilt on
// "CALIDORANE"). Works on a copy "DXF" of the main graphic database in a
// working folder of this process's own in the system's temporary folder,
// removed afterwards whatever happens; the project's own graphic databases
// are only read. Throws platform::Errore on failure, ErroreCopiaDiLavoro
// when the working copy could not be made or written.
void EsportaDXF(project::mProgetto& progetto, const QString& percorso);

// The export's working copy could not be made or written in the temporary
// folder named (a full disk there is error 61).
class ErroreCopiaDiLavoro : public platform::Errore
{
public:
    ErroreCopiaDiLavoro(const platform::Errore& causa, const QString& cartella)
        : platform::Errore(causa.Numero(), causa.Descrizione()), cartella_(cartella)
    {
    }
    const QString& Cartella() const { return cartella_; }

private:
    QString cartella_;
};

} // namespace reports
