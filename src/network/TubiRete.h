#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace network
{

// One straight piece of a drawn pipe (a DatiTubi row), as read once per
// evaluation. Ids are trimmed; a null id or database name is empty.
struct PezzoTubo {
    qint64 Riga = 0; // rowid: drawing order
    QString IDGrafico;
    int OrdineSegmento = 0;
    qint16 Tipologia = 0;
    double VX1 = 0, VY1 = 0, VX2 = 0, VY2 = 0;
    double Lunghezza = 0; // drawing units
    QString DBGraficoNodoI, DBGraficoNodoF;
    QString IDGraficoNodoI, IDGraficoNodoF;
    std::optional<qint16> TipoNodoI, TipoNodoF;
};

// A drawn pipe: the pieces sharing one graphic id, in OrdineSegmento order.
struct TuboDisegnato {
    QString IDGrafico;
    std::vector<PezzoTubo> Pezzi;
};

// The drawn pipes of a project in memory, with their piece ends hashed by
// position so that the pipes at a point are found without a scan. Points
// match when both coordinates differ by at most the tolerance.
class TubiRete
{
public:
    explicit TubiRete(double Tolleranza);

    // Adds the pieces (any order); then Prepara before the first look-up.
    void Aggiungi(PezzoTubo Pezzo);
    void Prepara();

    double Tolleranza() const { return tolleranza_; }
    int NumeroTubi() const { return int(tubi_.size()); }
    const TuboDisegnato& Tubo(int Indice) const { return tubi_[std::size_t(Indice)]; }
    // Index of the pipe with that graphic id; -1 when none.
    int IndiceTubo(const QString& IDGrafico) const;

    // A piece with an end at (X, Y): its pipe and which end lies there.
    struct PezzoAlPunto {
        int Tubo;
        const PezzoTubo* Pezzo;
        bool Inizio; // the VX1/VY1 end lies at the point
    };
    // Every piece with an end at the point, in drawing order (rowid).
    std::vector<PezzoAlPunto> PezziAlPunto(double X, double Y) const;

    bool Vicini(double X1, double Y1, double X2, double Y2) const;

private:
    struct Estremo {
        int Tubo;
        int Pezzo;
    };
    qint64 Cella(double Coordinata) const;
    static quint64 Chiave(qint64 Cx, qint64 Cy);
    void Registra(double X, double Y, const Estremo& E);

    double tolleranza_;
    std::vector<TuboDisegnato> tubi_;
    QHash<QString, int> indice_;
    QHash<quint64, std::vector<Estremo>> celle_;
    bool preparato_ = false;
};

} // namespace network
