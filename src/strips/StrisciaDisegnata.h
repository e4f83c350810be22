#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace project
{
class mProgetto;
}

namespace strips
{

// A drawn strip piece as its LunghezzeStriscie row records it.
struct RigaStrisciaDisegnata {
    qint32 ID = 0;
    qint32 IDCalidorane = 0;
    qint32 IDZona = 0;
    QString idZona;     // the zone polygon
    QString idStriscia; // its CALIDORANA reference
    QString idTesto;    // its number label
    std::array<QString, 4> idAttacchi;
    int orientamento = 0; // 1 length along x, 2 along y
    int verso = 0;
    int tipo = 0;
    double larghezza = 0; // metres
};

// The strip row the window's dbDatiLunghezze stands on, read again from the
// project file by its key; nothing when the control has no current row or
// the row is no longer in the file.
std::optional<RigaStrisciaDisegnata> RigaStrisciaCorrente(project::mProgetto& p);

// A strip reference of the strip graphic database: centre, extents along x
// and y (drawing units) and rotation.
struct GeometriaStriscia {
    double x = 0, y = 0, sx = 0, sy = 0, rad = 0;
};
std::optional<GeometriaStriscia> LeggiStriscia(project::mProgetto& p, const QString& id);

// Shows a refusal of a strip edit (exclamation icon, OK).
void AvvisoStriscia(const QString& testo);
// The refusal for a strip whose row or reference is gone.
QString TestoStrisciaSenzaRiga();
QString TestoStrisciaNonDisegnata();

// The changes one strip edit makes to the strip graphic database and to
// the pipes on its connections, made inside the edit's
// project::ModificaProgetto, which keeps or undoes them all.
class ModificaStriscia
{
public:
    explicit ModificaStriscia(project::mProgetto& p) : p_(p) {}

    // The insertion point of an entity; false when it is not there.
    bool Punto(const QString& id, double& x, double& y);
    // Writes a numeric field of an entity (false when it is not there).
    bool Scrivi(const QString& id, const char* campo, double valore);
    bool Scrivi(const QString& id, const char* campo, const QString& testo);
    // The ends of the pipes at a strip connection follow it.
    void SpostaTubi(const QString& idAttacco, double vx, double vy, double nx, double ny);

private:
    project::mProgetto& p_;
};

} // namespace strips
