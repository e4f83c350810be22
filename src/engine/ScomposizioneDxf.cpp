/*
 * Turns a plan's text and filled outlines into forms a DXF holds. RigheMText regroups the runs
 * that ImpaginaMText lays out into whole lines, read top to bottom and left to right. Trapezi
 * slices the rings that Poligoni gives into four-cornered strips between consecutive vertex
 * heights. The two functions share nothing.
 */
#include "engine/ScomposizioneDxf.h"

#include "engine/GeometriaDxf.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace engine::dxf
{

std::vector<std::pair<QPointF, QString>> RigheMText(Metrica& m, const QString& testo,
                                                    double altezza, double larghezza, int attacco,
                                                    double interlinea)
{
    // Laid out with a default Carattere, so only height, width, attachment and line spacing shape
    // the result.
    std::vector<Corsa> corse =
        ImpaginaMText(m, testo, Carattere{}, altezza, larghezza, attacco, interlinea);
    // Top line first, each from the left.
    const double stessa = altezza * 0.01;
    // Runs whose base lines differ by no more than 1% of the height count as one line. With
    // altezza 2.5, y values 10.00 and 10.02 share a line and are ordered by x, while a higher y
    // comes first.
    std::stable_sort(corse.begin(), corse.end(), [&](const Corsa& a, const Corsa& b) {
        if (std::abs(a.a.y() - b.a.y()) > stessa)
            return a.a.y() > b.a.y();
        return a.a.x() < b.a.x();
    });
    std::vector<std::pair<QPointF, QString>> righe;
    // y is the base line of the line being built; fine is the right end of the last run added.
    double y = 0, fine = 0;
    for (const Corsa& c : corse) {
        // y is set only by a line's first run, so a run starts a new line when it strays more than
        // the tolerance from that run.
        if (righe.empty() || std::abs(c.a.y() - y) > stessa) {
            righe.push_back({c.a, c.testo});
            y = c.a.y();
        } else {
            // Words laid out apart are apart in the line too.
            if (c.a.x() - fine > altezza * 0.2 && !righe.back().second.endsWith(QChar(' ')))
                righe.back().second += QChar(' ');
            righe.back().second += c.testo;
        }
        // The gap is measured from the previous run's right end. With altezza 2.5, a run starting
        // at x 10 after one ending at 9 is 1 apart, more than 0.5, so a space goes between them.
        fine = c.a.x() + c.larghezza;
    }
    for (auto& riga : righe)
        riga.second = riga.second.trimmed();
    // Lines that held only blanks are empty after trimming and are dropped.
    std::erase_if(righe, [](const auto& r) { return r.second.isEmpty(); });
    return righe;
}

std::vector<std::array<QPointF, 4>> Trapezi(const QPainterPath& contorno)
{
    std::vector<QLineF> lati;
    std::vector<double> quote;
    // Every vertex height is kept, horizontal edges included, but horizontal edges are not stored:
    // they have no single x at a height and would divide by zero in x below.
    for (const QPolygonF& anello : Poligoni(contorno))
        for (qsizetype i = 0; i < anello.size(); ++i) {
            const QPointF a = anello[i], b = anello[(i + 1) % anello.size()];
            quote.push_back(a.y());
            if (a.y() != b.y())
                lati.emplace_back(a, b);
        }
    std::sort(quote.begin(), quote.end());
    quote.erase(std::unique(quote.begin(), quote.end()), quote.end());
    std::vector<std::array<QPointF, 4>> trapezi;
    auto x = [](const QLineF& l, double y) {
        return l.x1() + (l.x2() - l.x1()) * (y - l.y1()) / (l.y2() - l.y1());
    };
    // No vertex lies strictly between two consecutive heights, so an edge crossing the middle
    // height spans the whole strip.
    for (size_t k = 1; k < quote.size(); ++k) {
        const double y0 = quote[k - 1], y1 = quote[k], ym = (y0 + y1) / 2;
        std::vector<const QLineF*> tagliati;
        for (const QLineF& l : lati)
            if (std::min(l.y1(), l.y2()) < ym && std::max(l.y1(), l.y2()) > ym)
                tagliati.push_back(&l);
        std::sort(tagliati.begin(), tagliati.end(),
                  [&](const QLineF* a, const QLineF* b) { return x(*a, ym) < x(*b, ym); });
        // Even-odd pairing of crossings: first with second, third with fourth. For a square from
        // (0,0) to (2,2) there is one strip, with crossings x 0 and x 2 at ym 1, giving
        // (0,0),(2,0),(0,2),(2,2).
        for (size_t i = 0; i + 1 < tagliati.size(); i += 2) {
            const QLineF &a = *tagliati[i], &b = *tagliati[i + 1];
            trapezi.push_back({QPointF(x(a, y0), y0), QPointF(x(b, y0), y0), QPointF(x(a, y1), y1),
                               QPointF(x(b, y1), y1)});
        }
    }
    return trapezi;
}

} // namespace engine::dxf
