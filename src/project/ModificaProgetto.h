#pragma once

#include "db/Database.h"
#include "engine/ModificaGrafica.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace project
{

// One design command's change of the project database and the drawing, kept
// or undone as one, whatever fails and wherever the program stops.
//
//     project::ModificaProgetto modifica(p.NomeFileLavoro());
//     db::Database& dbLavoro = modifica.Db();  // rows: in its transaction
//     ... rows through dbLavoro (or any db::Database opened on the same
//         file meanwhile: it joins, its db::Transaction is a savepoint) ...
//     ... drawing through any DrawingEngine (the graphic databases that
//         change join; their releases write nothing yet) ...
//     modifica.Conferma();                     // both kept
//     // leaving the scope without Conferma (an exception): both undone
//
// Conferma: every changed graphic database is written with a rollback
// journal that carries the change's mark and stays (phase 1); the mark is
// stored in the table _Modifiche in the same SQLite transaction as the rows,
// and the commit decides; then the journals go, their folder synced (phase
// 2). A journal found later is settled by the decision: its mark committed,
// the drawing stays as after; absent, it goes back to before. Undone, the
// rows are rolled back, the written databases rolled back from their
// journals and every changed database read again from its files.
//
// A change opened while another is open on the same project joins it: its
// Conferma only ends its part, and undoing it undoes the whole change.
// Redraws and data-control refreshes are the caller's, after Conferma.
class ModificaProgetto
{
public:
    explicit ModificaProgetto(const QString& fileLavoro);
    ~ModificaProgetto();
    ModificaProgetto(const ModificaProgetto&) = delete;
    ModificaProgetto& operator=(const ModificaProgetto&) = delete;

    db::Database& Db() { return *db_; }
    void Conferma();
    // Undoes both stores now (the destructor does it otherwise); never throws.
    void Annulla() noexcept;

    // Settles what a change cut short left in the project folder (which
    // ends with "/"): each graphic database's journal kept or rolled back as
    // decided, then the stored marks dropped. Called when a project opens,
    // before its drawing is read; a failure passes on.
    static void Ripristina(const QString& cartella, const QString& fileLavoro);
    // Installs the decision that settles journals wherever a graphic
    // database is opened (the program and project windows call it).
    static void InstallaDecisione();
    // Whether the change with the mark was committed in the project database.
    static bool Confermata(const QString& fileLavoro, uint64_t segno);

private:
    std::unique_ptr<db::Database> db_;
    std::unique_ptr<db::Transaction> tx_;
    std::unique_ptr<engine::ModificaGrafica> grafica_;
    bool finita_ = false;
};

} // namespace project
