#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

namespace network
{

class TrattoRete;

// The ordered segments that leave one node of an analysed network: a
// root of one of the window's five trees, or the children of a
// non-terminal segment (see TrattoRete.h for how trees are held). The
// list owns its segments; positions are 1-based in the order added.
//
// Operations that need SQL or the archive (saving and loading subtrees,
// sizing) live outside this class and walk it through Item/Count, the
// iterators or Cerca.
class TrattiDalNodo
{
public:
    TrattiDalNodo();
    ~TrattiDalNodo();
    TrattiDalNodo(const TrattiDalNodo&) = delete;
    TrattiDalNodo& operator=(const TrattiDalNodo&) = delete;

    // A new segment with its defaults, appended and returned.
    TrattoRete& Add();
    // Position 1 to Count; any other raises an invalid-call error.
    TrattoRete& Item(int Posizione) const;
    int Count() const { return int(tratti_.size()); }
    // Removes the item at a position (later items move down one place).
    void Remove(int Posizione);
    // Removes the first item (of this list only) whose IDUnivoco is Numero.
    void RemoveItem(qint32 Numero);
    // Takes the item at a position out of the list, handing it over.
    std::unique_ptr<TrattoRete> Estrai(int Posizione);
    // Appends a segment made elsewhere (the compaction's hand-over).
    void Accoda(std::unique_ptr<TrattoRete> Tratto);

    // Depth-first search by ID_Tratto: each item in order, then the
    // children of a non-terminal item; nullptr when none has it.
    TrattoRete* Cerca(qint32 ID_Tratto) const;
    // Every segment of the tree, depth first (an item before its children).
    void PerOgniTratto(const std::function<void(TrattoRete&)>& Azione) const;

    // Search; sets the user's length, length correction and further bends.
    bool MemorizzaCorrezioni(qint32 ID_Tratto, double Lunghezza, double CorrezLunghezza,
                             double AltreCurve);
    // Clears the results of every segment of the tree; with Completo the
    // user's imposed pipes go as well.
    void AzzeraCalcoliPrecedenti(bool Completo);
    // Search; imposes the pipe IDTubo on the segment.
    bool SalvaCodiceTubo(qint32 ID_Tratto, qint32 IDTubo);
    // Search; the segment's chosen pipe, 0 when no segment has the number.
    qint32 CercaCodiceTubo(qint32 ID_Tratto) const;
    // Sets Bilanciato of the items (not of their children).
    void SetBilanciata(bool Bilanciata);

    using Contenitore = std::vector<std::unique_ptr<TrattoRete>>;
    Contenitore::const_iterator begin() const { return tratti_.begin(); }
    Contenitore::const_iterator end() const { return tratti_.end(); }

private:
    Contenitore tratti_;
};

} // namespace network
