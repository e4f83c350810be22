#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class DatabaseGrafico;

// The graphic side of a change that another store decides (the project
// database, see project::ModificaProgetto). While it is open, every durable
// graphic database that changes joins it and its releases write nothing.
// Then, in two phases:
//
//     engine::ModificaGrafica modifica;      // opened
//     ... any drawing engine changes the databases ...
//     modifica.Prepara(segno);               // 1: written, journals kept
//     ... the decision is stored with `segno` (the commit) ...
//     modifica.Chiudi();                     // 2: journals go
//
// Prepara writes each joined database with a rollback journal that carries
// the mark and stays. A journal found later is settled by asking the store
// that decides (GiornaleRipristino::ImpostaDecisione): a kept change loses
// its journal, any other is rolled back. Closed without Chiudi (a failure,
// or Annulla), the written databases are rolled back from their journals
// and every joined copy is read again from its files, so that memory and
// disk are both as before. One change at a time: a change opened inside
// another joins it; undoing the inner one undoes the outer one too.
// Databases that are not durable (scratch, grid) never join.
class ModificaGrafica
{
public:
    ModificaGrafica();
    ~ModificaGrafica();
    ModificaGrafica(const ModificaGrafica&) = delete;
    ModificaGrafica& operator=(const ModificaGrafica&) = delete;

    // The outermost open change; nullptr when none is open.
    static ModificaGrafica* Aperta();
    // True for a change opened inside another (it only joins).
    bool Interna() const { return esterna_ != nullptr; }

    // Whether any database joined the change.
    bool Vuota() const;
    // Phase 1: writes every joined database, keeping its journal marked with
    // `segno` (not 0). A failure passes on; the change is then undone by
    // Annulla or the destructor.
    void Prepara(uint64_t segno);
    // Phase 2, once the decision to keep the change is stored: the journals
    // go and their folders are synced. Never throws: a journal that cannot
    // be removed is settled as kept later. False when one stayed.
    bool Chiudi() noexcept;
    // Undoes the change; never throws. A journal that cannot be rolled back
    // now stays and is rolled back at the next opening.
    void Annulla() noexcept;

    // Called by a database that changes while the change is open.
    void Unisci(std::shared_ptr<DatabaseGrafico> db);

private:
    void Termina() noexcept;

    ModificaGrafica* esterna_ = nullptr;
    bool finita_ = false;
    bool fallita_ = false; // an inner change was undone
    std::vector<std::shared_ptr<DatabaseGrafico>> uniti_;
    std::vector<QString> giornali_; // the .dbf files written with a kept journal
};

} // namespace engine
