#pragma once

#include <QHash>
#include <QString>
#include <vector>

namespace network
{

// A drawn strip piece (a LunghezzeStriscie row joined with its strip row
// of DatiCalidorane), as read once per evaluation. Ids trimmed, null empty.
struct PezzoStriscia {
    qint64 Riga = 0; // rowid: stored order
    qint32 ID_Calidorane = 0;
    qint16 Tipo = 0; // connection type of the strip, as laid out
    qint16 Verso = 0;
    qint32 NumeroStriscia = 0;
    qint32 Progr_DSerie = 0;
    QString NumeroStrisciaSuDisegno;
    double DPStriscia = 0;
    QString Attacco[4]; // id_graficoAttacco1 .. 4
    // From the strip row; false when the piece has none.
    bool HaCalidorana = false;
    qint16 TipoAndataRitorno = 0;
    double PortataLinea = 0;
};

// A door unit (a DatiUSP row).
struct UnitaPorta {
    QString IDGraficoAttacco1, IDGraficoAttacco2;
    QString NumeroAerotermoSuDisegno;
    double DpUSP = 0;
    double PortataUSP = 0;
};

// What a terminal at a pipe end gives its segment.
struct DatiTerminale {
    bool Trovato = false;
    qint16 TipoCollegato = 0;
    QString Numero = QStringLiteral(" ");
    double DP = 0;
    double Portata = 0;
};

// The strips and door units of a project, found by the graphic id of
// their connections.
class TerminaliRete
{
public:
    void AggiungiStriscia(const PezzoStriscia& Pezzo);
    void AggiungiUnita(const UnitaPorta& Unita);

    const std::vector<PezzoStriscia>& Strisce() const { return strisce_; }

    // The strip piece one of whose four connections is the id; its type,
    // drawing number, line flow and pressure drop. A series strip (type 3
    // or 4) gives the drop of its whole line on the supply network (kind
    // 2) and none elsewhere.
    DatiTerminale Striscia(const QString& IDAttacco, qint16 Tipo) const;
    // Drawing number of the strip whose connection 1 or 2 is the id; one
    // blank when none.
    QString NumeroStriscia(const QString& IDAttacco) const;
    // The door unit whose connection 1 or 2 is the id (type 1000).
    DatiTerminale Unita(const QString& IDAttacco) const;
    QString NumeroUnita(const QString& IDAttacco) const;

private:
    std::vector<PezzoStriscia> strisce_;
    std::vector<UnitaPorta> unita_;
    QHash<QString, int> perAttacco_;   // connections 1 to 4, first piece
    QHash<QString, int> perAttacco12_; // connections 1 and 2, first piece
    QHash<QString, int> unitaPerAttacco_;
    QHash<QPair<qint32, qint32>, double> dpLinea_;
};

} // namespace network
