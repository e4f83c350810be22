/*
 * Opens graphic databases and keeps the selected one with a record cursor for the Dbc commands.
 * Each database opened stays in aperti_, under its registry key, until the engine is destroyed.
 * The cursor moves only through Posiziona, where record 0 means past the end. Rilascia saves and
 * drops the selection before another database is selected or created. The destructor tears down
 * the view and rendering before saving.
 */
#include "engine/DrawingEngine.h"

#include "engine/RegistroDatabase.h"
#include "engine/VistaDisegno.h"
#include "platform/Errore.h"

#include <QDebug>

namespace engine
{

DrawingEngine::DrawingEngine(QObject* parent) : QObject(parent) {}

DrawingEngine::~DrawingEngine()
{
    delete vista_.data(); // the view paints through this engine
    FermaResa();
    bande_.reset();
    // Save failures are only logged, because an exception leaving a destructor would end the
    // program.
    try {
        SalvaTutto();
    } catch (const platform::Errore& e) {
        qWarning() << "DrawingEngine:" << e.Descrizione();
    }
}

void DrawingEngine::SalvaTutto()
{
    // Databases selected earlier but no longer current are saved too, since each stays in aperti_.
    for (auto& [nome, db] : aperti_)
        db->Salva();
}

DatabaseGrafico& DrawingEngine::Selezionato(const char* operazione)
{
    if (!stato_.db)
        throw platform::Errore(
            platform::codici::OggettoNonImpostato,
            QStringLiteral("%1: no graphic database is selected").arg(QLatin1String(operazione)));
    return *stato_.db;
}

void DrawingEngine::Posiziona(uint32_t numero)
{
    stato_.record = numero;
    // At 0 the id of the last record reached is kept.
    if (numero && stato_.db)
        stato_.idCorrente = stato_.db->Campo(numero, stato_.db->Tracciato().id);
}

// ---- databases -------------------------------------------------------------

void DrawingEngine::DbcPrepara(int) {}

void DrawingEngine::Rilascia()
{
    stato_.poligonoAperto.clear();
    stato_.bloccoAperto.clear();
    stato_.recordBlocco = 0;
    stato_.record = 0;
    stato_.trovato = false;
    // Moving out empties the selection before Salva, so it stays empty even if Salva throws.
    if (auto db = std::move(stato_.db))
        db->Salva();
}

void DrawingEngine::DbcSelezionaDatabase(const QString& nome)
{
    Rilascia();
    // A blank name leaves nothing selected.
    if (nome.trimmed().isEmpty())
        return;
    auto db = RegistroDatabase::Apri(nome);
    // Opening the same name again replaces the entry under its key.
    aperti_[RegistroDatabase::Chiave(nome)] = db;
    stato_.db = db;
    Posiziona(db->Primo());
}

void DrawingEngine::DbcCreaDatabase(const QString& nome, int)
{
    Rilascia();
    auto db = RegistroDatabase::Crea(nome);
    aperti_[RegistroDatabase::Chiave(nome)] = db;
    stato_.db = db;
    // A new database starts past the end.
    Posiziona(0);
}

void DrawingEngine::DbcImpostaDurevole(const QString& nome, bool durevole)
{
    RegistroDatabase::ImpostaDurevole(nome, durevole);
}

void DrawingEngine::DbcSegnaIlleggibile(const QString& nome, const QString& rifiuto)
{
    RegistroDatabase::SegnaIlleggibile(nome, rifiuto);
}

bool DrawingEngine::DbcIlleggibile(const QString& nome) const
{
    return RegistroDatabase::Illeggibile(nome);
}

// ---- records ---------------------------------------------------------------

void DrawingEngine::DbcCerca(const QString& chiave)
{
    const uint32_t n = stato_.db ? stato_.db->Cerca(chiave) : 0;
    // No match gives 0, which also puts the cursor past the end.
    stato_.trovato = n != 0;
    Posiziona(n);
}

int DrawingEngine::DbcTrovato() const
{
    return stato_.trovato ? 1 : 0;
}

int DrawingEngine::DbcFineRecord() const
{
    // Returns 1 when nothing is selected or the cursor is past the end.
    return stato_.db && stato_.record ? 0 : 1;
}

void DrawingEngine::DbcAvanza(int passi)
{
    if (!stato_.db)
        return;
    uint32_t n = stato_.record;
    // The walk stops at 0. For example, three steps from the last record end past the end.
    for (int i = 0; i < passi && n; ++i)
        n = stato_.db->Successivo(n);
    Posiziona(n);
}

void DrawingEngine::DbcPrimoRecord()
{
    Posiziona(stato_.db ? stato_.db->Primo() : 0);
}

void DrawingEngine::DbcPrimoFisico()
{
    Posiziona(stato_.db ? stato_.db->PrimoVivoDa(1) : 0);
}

int DrawingEngine::DbcNumeroRecord() const
{
    return stato_.db ? int(stato_.db->NumeroVivi()) : 0;
}

int DrawingEngine::DbcPosizione() const
{
    // Past the end the position is one after the last record, so that a
    // walk by record number that ends early stays there.
    if (!stato_.db)
        return 0;
    // For example, with 10 physical records the past-the-end position is 11.
    return stato_.record ? int(stato_.record) : int(stato_.db->NumeroFisico()) + 1;
}

void DrawingEngine::DbcVaiARecord(int numero)
{
    // A number below 1 goes past the end. Otherwise the cursor goes to the first live record at or
    // after that number.
    Posiziona(stato_.db && numero >= 1 ? stato_.db->PrimoVivoDa(uint32_t(numero)) : 0);
}

QString DrawingEngine::DbcLeggiCampo(const QString& campo) const
{
    if (!stato_.db || !stato_.record)
        return {};
    return stato_.db->Campo(stato_.record, campo);
}

void DrawingEngine::DbcScriviCampo(const QString& campo, const QString& valore)
{
    if (!stato_.db || !stato_.record)
        return;
    stato_.db->ImpostaCampo(stato_.record, campo, valore);
}

void DrawingEngine::DbcCancellaRecord()
{
    if (!stato_.db || !stato_.record)
        return;
    // The cursor stays on the deleted record's number.
    stato_.db->Cancella(stato_.record);
}

QString DrawingEngine::DbcIDCorrente() const
{
    return stato_.idCorrente;
}

void DrawingEngine::DbcAggiorna()
{
    Ridisegna();
    emit aggiornamentoRichiesto();
}

} // namespace engine
