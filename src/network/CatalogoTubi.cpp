/*
 * Reads the Tubazioni rows into memory once, then answers lookups by pipe id and smallest-pipe
 * queries without returning to the archive. The constructor indexes ids, with the first row
 * winning. It also splits the rows with a usable inside diameter into two groups, one per
 * coefficient set, each sorted by diameter. CercaTuboMinimo computes each group's limiting
 * diameter and binary-searches that group, keeping the smaller of the two answers.
 */
#include "network/CatalogoTubi.h"

#include "db/Database.h"
#include "db/Recordset.h"
#include "sizing/ArchivioCalidorane.h"

#include <algorithm>
#include <cmath>

namespace network
{

namespace
{

constexpr CoefficientiFormula acciaio{501, 1.87, -5.01};
constexpr CoefficientiFormula rameEMultistrato{394, 1.75, -4.75};

// The coefficients a pipe is sized with: those of its formula, formula 1
// for a number the catalogue does not know (it would carry no drop at all).
const CoefficientiFormula& CoefficientiScelta(int formula)
{
    // Formula 2 or 3 selects copper; every other number, 0 included, falls back to the steel
    // coefficients, unlike Coefficienti, which returns zeros.
    return formula == 2 || formula == 3 ? rameEMultistrato : acciaio;
}

bool Utilizzabile(const TuboCatalogo& t)
{
    // Zero, negative, NaN or infinite diameters keep the row out of both groups, though Tubo still
    // finds it by id.
    return std::isfinite(t.dint) && t.dint > 0;
}

} // namespace

CoefficientiFormula Coefficienti(int formula)
{
    if (formula == 1)
        return acciaio;
    if (formula == 2 || formula == 3)
        return rameEMultistrato;
    return {};
}

double DiametroMinimo(const CoefficientiFormula& k, double q, double j)
{
    return std::pow(j / (k.c * std::pow(q, k.n)), 1.0 / k.e);
}

CatalogoTubi::CatalogoTubi(std::vector<TuboCatalogo> righe) : righe_(std::move(righe))
{
    gruppi_ = {{acciaio, {}}, {rameEMultistrato, {}}};
    for (int i = 0; i < int(righe_.size()); ++i) {
        const TuboCatalogo& t = righe_[size_t(i)];
        // value() returns the index already stored for a repeated id, so reinserting it leaves the
        // first row in place.
        perId_.insert(t.id, perId_.value(t.id, i)); // the first row keeps the id
        if (!Utilizzabile(t))
            continue; // a pipe without an inside diameter carries nothing
        // Comparing addresses tells which coefficient set CoefficientiScelta picked.
        const bool rame = &CoefficientiScelta(t.formula) == &rameEMultistrato;
        gruppi_[rame ? 1 : 0].perDInt.push_back(i);
    }
    for (Gruppo& g : gruppi_)
        std::stable_sort(g.perDInt.begin(), g.perDInt.end(), [this](int a, int b) {
            return righe_[size_t(a)].dint < righe_[size_t(b)].dint;
        });
}

CatalogoTubi CatalogoTubi::Leggi(db::Database& archivio, int lingua)
{
    // Called only for its check; the returned column is not used.
    sizing::ColonnaLingua(lingua); // refuses an offset that names no column
    const QString descrizione = QStringLiteral("D%1").arg(lingua);
    db::Recordset rs(archivio, QStringLiteral("SELECT * FROM Tubazioni"));
    std::vector<TuboCatalogo> righe;
    righe.reserve(size_t(rs.RecordCount()));
    const auto numero = [&rs](const char* campo) {
        const QVariant v = rs[campo].Valore();
        // A Null field reads as 0, so a Null DInt leaves the pipe unusable and a Null formula
        // number puts it with steel.
        return v.isNull() ? 0.0 : v.toDouble();
    };
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        TuboCatalogo t;
        t.id = qint32(numero("ID_Tubo"));
        t.nome = rs[descrizione].Testo();
        t.dnom = rs["DNom"].Testo();
        t.dint = numero("DInt");
        t.dext = numero("DExt");
        t.formula = int(numero("N° formula Dp"));
        righe.push_back(std::move(t));
    }
    return CatalogoTubi(std::move(righe));
}

const TuboCatalogo* CatalogoTubi::Tubo(qint32 id) const
{
    const auto i = perId_.constFind(id);
    return i == perId_.cend() ? nullptr : &righe_[size_t(*i)];
}

const TuboCatalogo* CatalogoTubi::CercaTuboMinimo(double q, double j) const
{
    int scelto = -1;
    for (const Gruppo& g : gruppi_) {
        const double dmin = DiametroMinimo(g.k, q, j);
        // upper_bound finds the first diameter strictly above dmin: for dmin 20 and diameters 16,
        // 20, 26, it finds 26.
        const auto primo = std::upper_bound(
            g.perDInt.begin(), g.perDInt.end(), dmin,
            [this](double d, int indice) { return d < righe_[size_t(indice)].dint; });
        if (primo == g.perDInt.end())
            continue;
        // Across the two groups the smaller diameter wins; on equal diameters the lower row index
        // wins.
        if (scelto < 0 || righe_[size_t(*primo)].dint < righe_[size_t(scelto)].dint ||
            (righe_[size_t(*primo)].dint == righe_[size_t(scelto)].dint && *primo < scelto))
            scelto = *primo;
    }
    return scelto < 0 ? nullptr : &righe_[size_t(scelto)];
}

} // namespace network
