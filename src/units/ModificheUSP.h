#pragma once

#include <QString>

namespace project
{
class mProgetto;
}

namespace units
{

struct RigaUSP;

// The popup's Change type and Delete on the selected unit.
class ModificheUSP
{
public:
    explicit ModificheUSP(project::mProgetto& p) : p_(p) {}

    void mnCambiaTipoAerotermo_Click();
    void mnCancellaAerotermo_Click();

private:
    bool CambiaTipo();
    bool Cancella();
    project::mProgetto& p_;
};

// The unit's row takes the model, material and values of `dati` and its
// label the new model name, as one change.
struct RisultatoUSP;
void ScriviTipoUSP(project::mProgetto& p, const RigaUSP& r, qint32 modello, const QString& nome,
                   qint16 materiale, const RisultatoUSP& dati);

// The unit's four entities, its row and every pipe at its two
// connections, as one change; the network calculation is invalidated
// when pipes went.
void CancellaUSP(project::mProgetto& p, const RigaUSP& r);

} // namespace units
