#pragma once

#include <QLockFile>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

namespace app
{

class InterfacciaProgetto;

// State of one entry of the open-project registry.
struct StatoLavoro {
    bool Libero = true;
    bool Modificato = false;
};

// The open-project registry: project windows by index (1 upward; 0 is
// never given out). A freed index is reused lowest first.
inline std::vector<QPointer<QWidget>> LavoriAperti;
inline std::vector<StatoLavoro> StatoLavori;

// Creates the registry with the single unused entry 0.
void CreaRegistro();
// Takes the lowest free entry (growing the registry when none is free).
int TrovaIndiceLibero();
// Puts a project window into a taken entry.
void RegistraLavoro(int indice, QWidget* finestra);
// Frees an entry (the project window's unload), releasing its lock.
void LiberaLavoro(int indice);
// Hands the lock of the entry's project folder to the registry, which
// releases it when the entry is freed.
void AffidaBlocco(int indice, std::unique_ptr<QLockFile> blocco);
// The project window of a live entry, or nullptr.
InterfacciaProgetto* Lavoro(int indice);
// True when a live entry's folder is the given folder (compared as
// canonical paths).
bool LavoroGiaAperto(const QString& cartella);
// The live project window of a folder, or nullptr.
QWidget* FinestraDelLavoro(const QString& cartella);
// Shows or hides the main window's project commands.
void AbilitaComandiLavoro(bool mostra);
bool CiSonoLavoriAperti();
// Unloads every project window (failures skipped).
void ChiudiTuttiLavori();
// The first live entry whose project file is the given one (case-insensitive), or -1.
int IndiceLavoro(const QString& fileLavoro);
// Closes a project window (its sub-window in the main window).
void ScaricaFinestra(QWidget* finestra);

} // namespace app
