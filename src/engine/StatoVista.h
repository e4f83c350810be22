#pragma once

#include "engine/DatabaseGrafico.h"
#include "engine/ListaVisualizzazione.h"
#include "engine/Tavolozza.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSet>
#include <QSize>
#include <QString>
#include <QTransform>
#include <map>
#include <memory>
#include <vector>

namespace engine
{

// What the view of a drawing engine shows and how.
struct StatoVista {
    // One DbcRigenera: a database, the layers that were visible then, and
    // those of them that no earlier pass of the database painted (by id).
    // Passes paint in the order of their regenerations.
    struct Passata {
        std::shared_ptr<DatabaseGrafico> db;
        QSet<int> layers;
        std::vector<int> dipinti;
    };
    std::vector<Passata> passate;
    // Hidden layer names (upper case) per database file.
    QHash<QString, QSet<QString>> nascosti;

    // Feedback images (DbcDisegnaXor) and highlighted entities (DbcEvidenzia).
    struct Immagine {
        std::weak_ptr<DatabaseGrafico> db;
        QString chiave;
        int codice = 0;
        std::shared_ptr<ListaVisualizzazione> forma;
        std::vector<uint32_t> records; // the records it was drawn from
    };
    std::vector<Immagine> immagini;
    struct Evidenza {
        std::weak_ptr<DatabaseGrafico> db;
        QString id;
    };
    std::vector<Evidenza> evidenziati;
    uint64_t versioneEvidenziati = 0; // changes with every highlight or its removal

    // The window of the drawing shown, in drawing units, and the earlier ones.
    QRectF finestra{0, 0, 100, 100};
    std::vector<QRectF> precedenti;
    QSize pixel{800, 600}; // the view's size (a hidden engine keeps this one)

    // Backgrounds.
    QColor coloreRaster = Qt::white;
    QImage raster;
    bool rasterVuoto = false;
    QTransform pixelAMondo; // raster pixel (centre) -> drawing point
    bool mostraRaster = true;
    std::shared_ptr<ListaVisualizzazione> riferimento;
    QString nomeRiferimento;
    bool mostraRiferimento = true;

    // Region of DbcCercaInRegione (drawing units).
    std::vector<QPointF> regione;

    Tavolozza tavolozza;
    int opzioneIniziale = 0;
    double parametroIniziale = 0;

    // The drawing-to-pixel transform: the window fitted into the view, y up.
    QTransform Trasformazione(const QSize& dimensione) const;
    // The window actually shown for that size (the requested one widened).
    QRectF FinestraEffettiva(const QSize& dimensione) const;
};

} // namespace engine
