#pragma once

#include "project/EstensioneStrisce.h"
#include "strips/DisegnaStrisce.h"
#include "strips/ModificaStrisce.h"

#include <memory>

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
    explicit Strisce(project::mProgetto& progetto);
    ~Strisce() override;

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

    // The strip context menu's Move and Modify length, and the edits the
    // canvas runs in their modes.
    void Comando(const QString& voce) override;
    bool SpostaCalidorana(double X, double Y) override;
    void ControllaPuntoSuCalidorana(double X, double Y) override;
    bool RidimensionaCalidorana(double X, double Y) override;
    ModificaStrisce& Modifica() { return modifica_; }
    // The manufacturer archive as the window keeps it open for its
    // commands; it closes with the window.
    sizing::ArchivioFinestra& Archivio() { return *archivio_; }

    // The strip layout of a window, or nullptr when another one is installed.
    static Strisce* Di(project::mProgetto& progetto);

private:
    project::mProgetto& progetto_;
    std::shared_ptr<sizing::ArchivioFinestra> archivio_;
    ModificaStrisce modifica_{progetto_};
};

// Installs the strip layout for the project windows made from now on.
void InstallaStrisce();

} // namespace strips
