#pragma once

#include <QHash>
#include <QString>
#include <vector>

namespace db
{
class Database;
}

namespace network
{

// One pipe of the archive table Tubazioni.
struct TuboCatalogo {
    qint32 id = 0;   // ID_Tubo
    QString nome;    // description in the user's language
    QString dnom;    // nominal-diameter label
    double dint = 0; // internal diameter, mm
    double dext = 0; // external diameter, mm
    int formula = 0; // pressure-drop formula number, 1, 2 or 3
};

// The linear pressure drop C x Q^n x d^e (daPa/m for Q in kg/h and d in
// mm) of a formula number: 1 steel, 2 and 3 copper and multilayer; any
// other number has all three 0.
struct CoefficientiFormula {
    double c = 0, n = 0, e = 0;
};
CoefficientiFormula Coefficienti(int formula);

// The pipe catalogue of one calculation: read once, then searched by
// inside diameter without touching the archive again.
class CatalogoTubi
{
public:
    CatalogoTubi() = default;
    // The rows in the table's stored order (the order that breaks ties).
    explicit CatalogoTubi(std::vector<TuboCatalogo> righe);
    // Every row of Tubazioni, with the description of language offset
    // `lingua` (0, 1000, ... 9000).
    static CatalogoTubi Leggi(db::Database& archivio, int lingua);

    bool Vuoto() const { return righe_.empty(); }
    int Numero() const { return int(righe_.size()); }

    // The first row whose ID_Tubo is id; nullptr when there is none.
    const TuboCatalogo* Tubo(qint32 id) const;
    // The smallest pipe that carries the flow q (kg/h) with a linear
    // pressure drop at most j (daPa/m) by its own formula: of the pipes of
    // each formula the one with the smallest inside diameter strictly above
    // the diameter at which that formula gives exactly j, the first row on
    // ties; nullptr when none is large enough. q and j must be positive.
    const TuboCatalogo* CercaTuboMinimo(double q, double j) const;

private:
    // The pipes searched with one set of coefficients, by inside diameter.
    struct Gruppo {
        CoefficientiFormula k;
        std::vector<int> perDInt; // row indexes, stable by dint
    };
    std::vector<TuboCatalogo> righe_;
    std::vector<Gruppo> gruppi_;
    QHash<qint32, int> perId_;
};

// The inside diameter (mm) at which formula k gives exactly j daPa/m at
// flow q: (j / (C x q^n))^(1/e).
double DiametroMinimo(const CoefficientiFormula& k, double q, double j);

} // namespace network
