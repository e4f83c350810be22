#pragma once

#include "network/TerminaliRete.h"
#include "network/TubiRete.h"

#include <QStringList>
#include <exception>
#include <functional>
#include <vector>

namespace network
{

class TrattiDalNodo;
class TrattoRete;

// The drawn pipes of a network close a loop: no tree can be made of them.
class AnelloTubi : public std::exception
{
public:
    explicit AnelloTubi(QStringList Tubi) : tubi_(std::move(Tubi)) {}
    const char* what() const noexcept override { return "closed loop of pipes"; }
    // Graphic ids of the pipes of the loop.
    const QStringList& Tubi() const { return tubi_; }

private:
    QStringList tubi_;
};

// The pipe follower: grows a tree of segments, one per drawn pipe, from a
// point of the drawing along the pipes of one network kind (and kind 1,
// supply and return together) down to the strip and door-unit
// connections. Branches that reach no terminal are dropped again. The
// pipes taken are remembered until NuovaRete, so that one pipe joins one
// tree at most once.
class SeguiTubi
{
public:
    // The bends of a new segment, from its pipe's pieces in walking order.
    using CalcoloAngoli = std::function<void(TrattoRete&, const std::vector<const PezzoTubo*>&)>;

    SeguiTubi(const TubiRete& Tubi, const TerminaliRete& Terminali, double Unita,
              CalcoloAngoli Angoli = {});

    // Forgets the pipes taken (before each network).
    void NuovaRete();

    // Appends to Lista the segments of the pipes at (X, Y) of kind 1 or
    // Tipo and not yet taken, each followed to its end; the counter gives
    // each new segment its IDUnivoco. With AttaccoPartenza (the strip
    // connection at the point) only a pipe attached to it ends there.
    // Returns true when nothing was found (Lista left empty). A loop
    // raises AnelloTubi.
    bool SeguiTubiDalPunto(double X, double Y, qint16 Tipo, qint32& Contatore, TrattiDalNodo& Lista,
                           const QString& AttaccoPartenza);

    // Graphic ids of the pipes of the segments kept, in the order they
    // were kept (to highlight once at the end).
    const QStringList& DaEvidenziare() const { return evidenziare_; }
    void AzzeraEvidenziati() { evidenziare_.clear(); }

private:
    struct Candidato {
        int Tubo = -1;
        bool Inizio = true; // the piece's VX1/VY1 end lies at the point
        bool Terminale = false;
        QString IDAttacco = QStringLiteral(" ");
        DatiTerminale Dati;
        QString NumeroOpposto = QStringLiteral(" ");
    };

    bool Segui(double X, double Y, qint16 Tipo, qint32& Contatore, TrattiDalNodo& Lista,
               const QString& AttaccoPartenza, int TuboArrivo);
    std::vector<Candidato> Candidati(double X, double Y, qint16 Tipo,
                                     const QString& AttaccoPartenza) const;
    void Terminale(Candidato& C, const PezzoTubo& P, bool FineI, qint16 Tipo,
                   bool ModoAttacco) const;
    TrattoRete& NuovoTratto(const Candidato& C, qint16 Tipo, qint32& Contatore,
                            TrattiDalNodo& Lista, bool ModoAttacco);
    [[noreturn]] void Anello(int Tubo, int TuboArrivo) const;

    const TubiRete& tubi_;
    const TerminaliRete& terminali_;
    double unita_;
    CalcoloAngoli angoli_;
    std::vector<bool> preso_;
    std::vector<int> padre_; // the pipe from whose far end each was taken
    QStringList evidenziare_;
};

} // namespace network
