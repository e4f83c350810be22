#pragma once

#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>
#include <memory>
#include <vector>

class QPaintDevice;
class QRectF;
class QTransform;

namespace engine
{

class DrawingEngine;
struct TratteggioDelLayer;

// The drawing engine's output operations: printing, the view as an image,
// and the selected database from and to DXF. They work on the engine's
// view and selected database as they are.
//
// Printing paints the scene the view paints (background raster, vector
// plan, the passes of the last redraw, the palette in force) on a paint
// device, a printer or a PDF file. The page is opened at the first window
// printed, so a print that prints nothing leaves no document. Rectangles
// are in points (1/72 inch) from the top left corner of the printable area.
class UscitaDisegno
{
public:
    explicit UscitaDisegno(DrawingEngine& dbc);
    ~UscitaDisegno();

    void DbcIniziaStampa(QPaintDevice* dispositivo);
    // 1: lines and texts smoothed (antialiased); 0: drawn as the screen draws them.
    void DbcParametroStampaA(int levigato);
    // 1: only the window is printed; 0: the whole printable area, the
    // drawing around the window included.
    void DbcParametroStampaB(int soloFinestra);
    // Group 4: 1 and 2 the resolution (dots per inch), 3 and 4 the printable
    // width and height (points, rounded down). 0 when nothing is being printed.
    int DbcLeggiStampante(int gruppo, int voce) const;
    // The window fitted and centred into the rectangle (one scale both ways).
    void DbcStampaFinestra(int alto, int sinistra, int basso, int destra, double& x1, double& y1,
                           double& x2, double& y2, int modo);
    // The window at the scale 1:scala (unita drawing units a metre), its top
    // left corner at the point given.
    void DbcStampaInScala(int alto, int sinistra, double& x1, double& y1, double& x2, double& y2,
                          double& unita, double scala);
    // Ends the print: the document is closed when something was printed.
    // Throws platform::Errore when the device could not finish it.
    void DbcFineStampa(int modo);
    // Until the print ends, the dashed lines of the layer named print with
    // these dashes and gaps in millimetres (dash first), whatever their line
    // type; the background plan keeps its own.
    void TratteggioInStampa(const QString& layer, const QList<qreal>& mm);
    // Whether the print being made has opened its page.
    bool PaginaStampata() const { return painter_ != nullptr; }

    // The image of the view as it shows now (the clipboard is not used).
    QImage DbcCopiaVista();
    // The drawing of an ASCII DXF file in the selected database, in place of
    // its content (see ImportaDxf).
    void DbcImportaDisegno(const QString& file);
    // The selected database as an ASCII DXF file (see ScriviDxf), a dash of
    // its line types `trattino` drawing units long.
    void DbcEsportaDXF(const QString& file, double trattino = 1);

private:
    void Stampa(const QRectF& finestra, const QTransform& mondoAPixel);

    DrawingEngine& dbc_;
    QPaintDevice* dispositivo_ = nullptr;
    std::unique_ptr<QPainter> painter_;
    bool levigato_ = false;
    bool soloFinestra_ = true;
    std::vector<TratteggioDelLayer> tratteggi_;
};

} // namespace engine
