#include "network/StampaBilanciamento.h"

#include "db/Database.h"
#include "db/Recordset.h"

#include <QHash>
#include <algorithm>

namespace network
{

namespace
{

constexpr int ReteAndata = 2;
constexpr int ReteRitorno = 3;

struct Terminale {
    int tipo = -1;
    QString estremo;
    QString nodi;
    double portata = 0;
    double dpBil = 0;
};

// A strip piece; its line is its strip row and line number.
struct Striscia {
    qint64 calid = 0;
    int numero = 0;
    int progressivo = 0;
    QString attacco1, attacco2;
};

double Numero(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// The terminal rows of the supply and return networks, in stored order.
class Terminali
{
public:
    explicit Terminali(db::Database& dbLavoro)
    {
        db::Recordset rs(dbLavoro,
                         QStringLiteral("SELECT TipoDiRete, TipoEstremo, IDEstremo, Nodi, Portata, "
                                        "DPBil FROM DatiTubiCalcolo WHERE TipoEstremo BETWEEN 0 "
                                        "AND 4 AND TipoDiRete IN (?, ?) ORDER BY rowid"),
                         {ReteAndata, ReteRitorno});
        for (int r = 0; r < rs.RecordCount(); ++r) {
            Terminale t;
            t.tipo = rs.ValoreRiga(r, 1).toInt();
            t.estremo = rs.ValoreRiga(r, 2).toString().trimmed();
            t.nodi = rs.ValoreRiga(r, 3).toString();
            t.portata = Numero(rs.ValoreRiga(r, 4));
            t.dpBil = Numero(rs.ValoreRiga(r, 5));
            if (rs.ValoreRiga(r, 0).toInt() == ReteAndata) {
                andata_.push_back(t);
            } else {
                const QString chiave = Chiave(t.tipo, t.estremo);
                if (!ritorno_.contains(chiave))
                    ritorno_.insert(chiave, {r, t.dpBil});
            }
        }
    }

    // The supply terminals of a connection type, in stored order.
    std::vector<Terminale> Andata(int tipo) const
    {
        std::vector<Terminale> v;
        std::copy_if(andata_.begin(), andata_.end(), std::back_inserter(v),
                     [tipo](const Terminale& t) { return t.tipo == tipo; });
        return v;
    }

    // The balancing drop of the first return terminal of the type, in
    // stored order, at any of the connections; none when there is none.
    const double* Ritorno(int tipo, std::initializer_list<QString> estremi) const
    {
        const RigaRitorno* primo = nullptr;
        for (const QString& estremo : estremi) {
            if (estremo.trimmed().isEmpty())
                continue;
            const auto it = ritorno_.constFind(Chiave(tipo, estremo.trimmed()));
            if (it != ritorno_.constEnd() && (!primo || it->riga < primo->riga))
                primo = &*it;
        }
        return primo ? &primo->dpBil : nullptr;
    }

private:
    static QString Chiave(int tipo, const QString& estremo)
    {
        return QString::number(tipo) + QLatin1Char('|') + estremo;
    }
    struct RigaRitorno {
        int riga = 0;
        double dpBil = 0;
    };
    std::vector<Terminale> andata_;
    QHash<QString, RigaRitorno> ritorno_;
};

// The strip pieces in stored order, found by connection (the first piece
// holding it) and by line (its pieces in stored order).
class Strisce
{
public:
    explicit Strisce(db::Database& dbLavoro)
    {
        db::Recordset rs(dbLavoro,
                         QStringLiteral("SELECT ID_Calidorane, NumeroStriscia, Progr_DSerie, "
                                        "id_graficoAttacco1, id_graficoAttacco2 FROM "
                                        "LunghezzeStriscie ORDER BY rowid"));
        strisce_.reserve(size_t(rs.RecordCount()));
        for (int r = 0; r < rs.RecordCount(); ++r)
            strisce_.push_back({rs.ValoreRiga(r, 0).toLongLong(), rs.ValoreRiga(r, 1).toInt(),
                                rs.ValoreRiga(r, 2).toInt(),
                                rs.ValoreRiga(r, 3).toString().trimmed(),
                                rs.ValoreRiga(r, 4).toString().trimmed()});
        perAttacco_.reserve(qsizetype(2 * strisce_.size()));
        for (size_t i = 0; i < strisce_.size(); ++i) {
            const Striscia& s = strisce_[i];
            for (const QString& a : {s.attacco1, s.attacco2})
                if (!a.isEmpty() && !perAttacco_.contains(a))
                    perAttacco_.insert(a, i);
            perLinea_[{s.calid, s.numero}].push_back(i);
        }
    }

    // The first piece holding the connection; none for an empty id.
    const Striscia* Di(const QString& attacco) const
    {
        const auto it = perAttacco_.constFind(attacco);
        return it == perAttacco_.constEnd() ? nullptr : &strisce_[*it];
    }

    // The pieces of the piece's line, in stored order.
    template <class F> void PerLinea(const Striscia& s, F&& f) const
    {
        const auto it = perLinea_.constFind({s.calid, s.numero});
        if (it != perLinea_.constEnd())
            for (size_t i : *it)
                if (!f(strisce_[i]))
                    return;
    }

private:
    std::vector<Striscia> strisce_;
    QHash<QString, size_t> perAttacco_;
    QHash<std::pair<qint64, int>, std::vector<size_t>> perLinea_;
};

// The strip's connection that is not the given one; "" when neither is it.
QString AltroAttacco(const Striscia& s, const QString& attacco)
{
    if (s.attacco1 == attacco)
        return s.attacco2;
    if (s.attacco2 == attacco)
        return s.attacco1;
    return QString();
}

// The return connection of a B series: at the strip at the far end from
// the supplied one (the last when the first is supplied, else the first).
QString RitornoSerieB(const Strisce& strisce, const Striscia& alimentata,
                      const CodiceAttacco& codice)
{
    const Striscia* lontana = nullptr;
    strisce.PerLinea(alimentata, [&](const Striscia& s) {
        if (!lontana || (alimentata.progressivo == 1 ? s.progressivo > lontana->progressivo
                                                     : s.progressivo < lontana->progressivo))
            lontana = &s;
        return true;
    });
    if (!lontana)
        return QString();
    for (const QString& a : {lontana->attacco1, lontana->attacco2})
        if (!a.isEmpty() && codice(a) == QLatin1String("R"))
            return a;
    return QString();
}

// The return drop of a type-2 strip row: the first return terminal at
// either connection of its other line (the one that does not hold the
// supplied line's other connection).
const double* RitornoDoppiaLinea(const Terminali& terminali, const Strisce& strisce,
                                 const Striscia& linea, const QString& altro)
{
    if (altro.isEmpty())
        return nullptr;
    const double* ritorno = nullptr;
    strisce.PerLinea(linea, [&](const Striscia& s) {
        if (s.attacco1 == altro || s.attacco2 == altro)
            return true;
        ritorno = terminali.Ritorno(2, {s.attacco1, s.attacco2});
        return false;
    });
    return ritorno;
}

void Aggiungi(std::vector<RigaBilanciamento>& righe, const Terminale& andata, const double* ritorno)
{
    if (!ritorno)
        return;
    const double somma = andata.dpBil + *ritorno;
    if (somma != 0)
        righe.push_back({andata.nodi, andata.portata, somma});
}

} // namespace

std::vector<RigaBilanciamento> RigheBilanciamento(db::Database& dbLavoro,
                                                  const CodiceAttacco& codice)
{
    const Terminali terminali(dbLavoro);
    const Strisce strisce(dbLavoro);
    std::vector<RigaBilanciamento> righe;
    // Supply and return at the two connections of one strip (or at its one
    // supply-and-return connection), by connection id.
    for (int tipo : {0, 3}) {
        std::vector<Terminale> andata = terminali.Andata(tipo);
        std::stable_sort(andata.begin(), andata.end(), [](const Terminale& a, const Terminale& b) {
            return a.estremo < b.estremo;
        });
        for (const Terminale& t : andata)
            if (const Striscia* s = strisce.Di(t.estremo))
                Aggiungi(righe, t,
                         terminali.Ritorno(tipo, {t.estremo, AltroAttacco(*s, t.estremo)}));
    }
    for (int tipo : {1, 4, 2})
        for (const Terminale& t : terminali.Andata(tipo)) {
            const Striscia* s = strisce.Di(t.estremo);
            if (!s)
                continue;
            const QString altro = AltroAttacco(*s, t.estremo);
            if (tipo == 1)
                Aggiungi(righe, t, terminali.Ritorno(1, {altro}));
            else if (tipo == 4)
                Aggiungi(righe, t, terminali.Ritorno(4, {RitornoSerieB(strisce, *s, codice)}));
            else
                Aggiungi(righe, t, RitornoDoppiaLinea(terminali, strisce, *s, altro));
        }
    return righe;
}

void AggiornaStampaDPBilanciamento(db::Database& dbLavoro, const CodiceAttacco& codice)
{
    const std::vector<RigaBilanciamento> righe = RigheBilanciamento(dbLavoro, codice);
    dbLavoro.Execute(QStringLiteral("DELETE FROM StampaDPBilanciamento"));
    for (const RigaBilanciamento& r : righe)
        dbLavoro.Execute(QStringLiteral("INSERT INTO StampaDPBilanciamento (Tratto_andata, "
                                        "Portata, DPBil) VALUES (?, ?, ?)"),
                         {r.tratto, r.portata, r.dpBil});
}

} // namespace network
