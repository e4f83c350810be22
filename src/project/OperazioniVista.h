/*
 * Declares an abstract set of drawing display and raster-background operations, and one
 * implementation that drives the window's engine::DrawingEngine. Callers depend only on
 * OperazioniVista, so any other implementation can take the engine's place. The background calls
 * work through an int handle returned by DbcApriFileSfondo, which the size, extent and close calls
 * take back.
 */
#pragma once

#include <QString>

class QObject;

namespace engine
{
class DrawingEngine;
}

namespace project
{

// The display and background operations of the drawing component that the
// drawing set-ups call, under the component's operation names.
class OperazioniVista
{
public:
    // The virtual destructor lets an object deleted through an OperazioniVista pointer run its
    // derived destructor.
    virtual ~OperazioniVista() = default;

    virtual void DbcModoVista(int modo) = 0;
    virtual void DbcRigenera() = 0;
    virtual void DbcEvidenzia(const QString& id, int stato) = 0;
    virtual void DbcColoreRaster(int rosso, int verde, int blu) = 0;
    virtual void DbcCreaRasterVuoto(int larghezza, int altezza) = 0;
    // Two pixel points of the raster, each paired with the drawing coordinates it maps to.
    virtual void DbcCalibraRaster(double px1, double py1, double x1, double y1, double px2,
                                  double py2, double x2, double y2) = 0;
    // A handle, negative when the file cannot be opened.
    virtual int DbcApriFileSfondo(const QString& file) = 0;
    // Takes a handle from DbcApriFileSfondo, like the next four operations.
    virtual int DbcLarghezzaRaster(int handle) = 0;
    virtual int DbcAltezzaRaster(int handle) = 0;
    // The corner coordinates come back through x and y.
    virtual void DbcEstremoMin(int handle, double& x, double& y) = 0;
    virtual void DbcEstremoMax(int handle, double& x, double& y) = 0;
    virtual void DbcChiudiFileSfondo(int handle) = 0;
    virtual void DbcCaricaSfondoRaster(const QString& file) = 0;
    virtual void DbcAllegaRiferimento(const QString& blocco, const QString& file,
                                      const QString& nome, QObject* oggetto) = 0;
};

// The operations of the window's drawing engine.
class OperazioniVistaMotore : public OperazioniVista
{
public:
    // Keeps only a reference; nothing is copied or owned.
    explicit OperazioniVistaMotore(engine::DrawingEngine& dbc) : dbc_(dbc) {}

    void DbcModoVista(int modo) override;
    void DbcRigenera() override;
    void DbcEvidenzia(const QString& id, int stato) override;
    void DbcColoreRaster(int rosso, int verde, int blu) override;
    void DbcCreaRasterVuoto(int larghezza, int altezza) override;
    void DbcCalibraRaster(double px1, double py1, double x1, double y1, double px2, double py2,
                          double x2, double y2) override;
    int DbcApriFileSfondo(const QString& file) override;
    int DbcLarghezzaRaster(int handle) override;
    int DbcAltezzaRaster(int handle) override;
    void DbcEstremoMin(int handle, double& x, double& y) override;
    void DbcEstremoMax(int handle, double& x, double& y) override;
    void DbcChiudiFileSfondo(int handle) override;
    void DbcCaricaSfondoRaster(const QString& file) override;
    void DbcAllegaRiferimento(const QString& blocco, const QString& file, const QString& nome,
                              QObject* oggetto) override;

private:
    // The reference member makes the class non-assignable and ties its lifetime to the engine's.
    engine::DrawingEngine& dbc_;
};

} // namespace project
