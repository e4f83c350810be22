#pragma once

#include "pipes/ComandiCentrale.h"
#include "pipes/ComandiCollegamenti.h"
#include "pipes/NodoTubo.h"
#include "pipes/PercorsoTubo.h"
#include "project/EstensioneTubi.h"

namespace project
{
class mProgetto;
}

namespace pipes
{

// The pipe subsystem of one project window: what the window and the other
// subsystems reach through project::EstensioneTubi. Its interaction modes
// (pipe runs 22 to 30, plant-room resize 31 and move 32) are registered
// on the window's canvas when a command first needs them.
class ComandiTubi : public project::EstensioneTubi
{
public:
    explicit ComandiTubi(project::mProgetto& progetto);

    void tlbFunzioniTubi_BtnClick(qint16 Indice, const QString& Chiave) override;
    void Comando(const QString& voce) override;
    QString ControllaTipoAttacco(const QString& IDGrafico) override;
    bool AcquisisciNodoTubo(double& X, double& Y) override;
    bool EsisteTuboAlNodo(const QString& ID, const QString& NomeDB) override;
    void AggiornaTuboAlNodo(const QString& ID, const QString& NomeDB, double VecchioX,
                            double VecchioY, double NuovoX, double NuovoY) override;
    void CancellaTubiAlNodo(const QString& ID, const QString& NomeDB) override;
    void CollegamentoMultiploGrClick(double X1, double Y1, double X2, double Y2,
                                     int& Numero) override;
    void CancellazioneMultiplaGrClick(double X1, double Y1, double X2, double Y2) override;
    void CollegaAutoDSerieGrClick(const QString& IDStriscia, int& Numero) override;
    void CollegaAutoBSerieGrClick(const QString& IDStriscia, int& Numero) override;
    void CollegaAutoBAbbinatiGrClick(const QString& IDStriscia, int& Numero) override;

    // The three run commands.
    void IniziaTuboAndataRitorno();
    void IniziaTuboAndata();
    void IniziaTuboRitorno();

    StatoTubo& Stato() { return stato_; }
    PercorsoTubo& Percorso() { return percorso_; }
    ComandiCentrale& Centrale() { return centrale_; }
    ComandiCollegamenti& Collegamenti() { return collegamenti_; }

    // The subsystem of a window, or nullptr when another one is installed.
    static ComandiTubi* Di(project::mProgetto& progetto);

private:
    void RegistraModi();
    QString CentraleSelezionata() const;
    QString TuboSelezionato() const;

    project::mProgetto& progetto_;
    StatoTubo stato_;
    PercorsoTubo percorso_;
    ComandiCentrale centrale_;
    ComandiCollegamenti collegamenti_;
};

// Installs the pipe subsystem for the project windows made from now on.
void InstallaTubi();

} // namespace pipes
