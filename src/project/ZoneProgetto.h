#pragma once

#include <QSet>
#include <QString>
#include <functional>

namespace project
{

class mProgetto;

// Sizes of a new zone from its two corners: the sides in whole metres
// (each rounded on its own) and the floor area in whole square metres
// from the unrounded sides.
struct MisureZona {
    double Sup_pianta = 0;
    double LatoX = 0;
    double LatoY = 0;
};
MisureZona CalcolaMisureZona(double deltaX, double deltaY, double unita);

// The rows of a new zone, written in one transaction into the project
// database: its DatiZone row (number after the highest, a default name
// "Z-n" no other zone has, sizes, volume from the row's height), its
// DatiCalidorane row with the default texts, and the stored enabled state
// of the data pages. Once the rows are in, `disegna` draws the zone and
// returns its entity id, which both rows take before the commit. Returns
// the zone's ID; anything raised rolls every row back.
qint64 RegistraZona(const QString& fileLavoro, const MisureZona& misure,
                    const QString& orientamento, const QString& tipoAttacco,
                    const std::function<QString()>& disegna);

// Zones drawn on the canvas of a project window: the corner snaps, the
// registration of a new zone, the annotation rectangle, the zone display
// styles and the renumbering after a deletion.
class ZoneProgetto
{
public:
    explicit ZoneProgetto(mProgetto& progetto) : p_(progetto) {}

    // Snaps the first corner to the outline and the zones and keeps it as
    // the window's last accepted point; false for a point outside the
    // building.
    bool AgganciaPuntoAlLocale(double& x, double& y);
    // Validates the second corner (inside the outline whole, no overlap,
    // not flat), registers the zone's rows, then draws its polygon in the
    // colour that follows the zones present and gives its strips their
    // layer, as one change
    // (ModificaProgetto). False, with nothing left behind, for a refused
    // corner (its reason, a message number, in *rifiuto); a failure undoes
    // both, tells the user and returns false.
    bool CreaZonaDaPoligono(double& x, double& y, QString& idGrafico, const QString& orientamento,
                            const QString& tipoAttacco, int* rifiuto = nullptr);
    void DisegnaRettangoloGrClick(double X, double Y);
    // Gives every zone polygon the style ("1" marked, "7" normal), then
    // redraws; nothing happens without zones.
    void AggiornaStileZone(const QString& stile);
    void EvidenziaZonaSelezionata(const QString& idGrafico, const QString& stile, bool ridisegna);
    // Zone numbers 1..n in number order.
    void RinumeraZone();

private:
    // True when the rectangle of the two corners lies inside the building
    // outline whole (a point: inside or on it), or there is no outline.
    bool DentroLocale(double x1, double y1, double x2, double y2);
    void Aggancia(double& x, double& y);
    // ECOLOR and TEXT of a new zone polygon from the colour table, the
    // cycle running on from the number of zones present.
    void ColoraZona(const QString& idGrafico, int presenti);
    // The layer of the zone's strips in the strip drawing, named after the
    // zone's polygon.
    void CreaLayerStrisce(const QString& idGrafico);

    mProgetto& p_;
};

} // namespace project
