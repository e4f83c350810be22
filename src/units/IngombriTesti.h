#pragma once

#include "units/PosizioniUSP.h"

#include <QFont>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <vector>

namespace engine
{
class DrawingEngine;
}

namespace units
{

// The texts of a graphic database as they stand, so that a label can be
// put where it covers none of them. A text's outline is its line of glyphs
// as the drawing paints it (advance by ascent plus descent of its style at
// its height, centred on its point or starting there, turned with it),
// widened a little all round: two texts are clear of each other when their
// outlines do not meet.
class IngombriTesti
{
public:
    // Reads every text entity of the database (selected, then released).
    IngombriTesti(engine::DrawingEngine& dbc, const QString& nomeDB);

    // The index of the first of the places where the text `id` keeps clear
    // of every other text; 0 when none is clear or the text is not there.
    size_t PrimaLibera(const QString& id, const std::vector<PosizioneEtichetta>& posti) const;
    // The text `id` stands now at that place.
    void Sposta(const QString& id, const PosizioneEtichetta& posto);

private:
    struct Testo {
        QString id, testo;
        double altezza = 0;
        bool centrato = true;
        QFont font;
        QPolygonF sagoma; // widened
        QRectF box;
    };
    const Testo* Cerca(const QString& id) const;
    static QPolygonF Sagoma(const Testo& t, const PosizioneEtichetta& posto);
    static void Sposta(Testo& t, const PosizioneEtichetta& posto);
    bool Libera(const Testo& t, const PosizioneEtichetta& posto) const;

    std::vector<Testo> testi_;
};

} // namespace units
