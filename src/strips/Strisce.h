#pragma once

#include "project/EstensioneStrisce.h"
#include "strips/DisegnaStrisce.h"

namespace project
{
class mProgetto;
}

namespace strips
{

// The strip layout of one project window: what the window and the strip
// dialog reach through project::EstensioneStrisce.
class Strisce : public project::EstensioneStrisce
{
public:
    explicit Strisce(project::mProgetto& progetto) : progetto_(progetto) {}

    // Recalculates the strip row of the window's dbDatiLunghezze current
    // row; nothing happens when that data control has no current row.
    void RicalcolaRese(bool ChangeTipoCalc) override;

    // The Draw command's question (asked by DisegnaStrisce itself: call
    // this only to ask without drawing), the removal and the Draw command.
    // RispostaIngresso: the header inlet at the bottom or on the left. A
    // failure of the Draw command goes to the error box labelled
    // "DisegnaStrisce" (the layout and rows are left as they were).
    bool ConfermaCancellazione(qint32 IDCalid) override;
    void CancellaStrisceDisegnate(qint32 IDCalid) override;
    void DisegnaStrisce(qint32 IDCalid, double Unita, bool& RispostaIngresso,
                        const QString& CodiceAttacco, qint16 ColoreAttacco) override;

    ContestoStrisce Contesto();

private:
    project::mProgetto& progetto_;
};

// Installs the strip layout for the project windows made from now on.
void InstallaStrisce();

} // namespace strips
