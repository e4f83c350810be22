#include "engine/LettoreDxf.h"

#include <QRegularExpression>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

// Entities dxflib does not pass on, read from their groups: arc dimensions
// and tables (through their blocks), tolerance frames.

namespace engine::dxf
{

void Lettore::LeggiGrezzo(unsigned int codice, const std::string& valore)
{
    // A table's cells repeat codes of its reference: the first values hold.
    if (grezzo_.tipo == 3) {
        if (std::find(grezzo_.letti.begin(), grezzo_.letti.end(), codice) != grezzo_.letti.end())
            return;
        grezzo_.letti.push_back(codice);
    }
    switch (codice) {
    case 1:
        grezzo_.testo = valore;
        break;
    case 2:
        grezzo_.blocco = valore;
        break;
    case 8:
        grezzo_.layer = valore;
        break;
    case 10:
    case 20:
    case 11:
    case 21: {
        QPointF& p = codice % 10 == 0 ? grezzo_.p : grezzo_.direzione;
        (codice < 20 ? p.rx() : p.ry()) = Numero(valore);
        break;
    }
    case 62:
        grezzo_.colore = int(Numero(valore));
        break;
    case 67:
        grezzo_.carta = Numero(valore) == 1;
        break;
    default:
        break;
    }
}

void Lettore::ChiudiGrezzo()
{
    if (!grezzo_.tipo)
        return;
    Chiudi();
    Forma f;
    f.layer = IdLayer(decodifica_.Grezzo(grezzo_.layer.empty() ? std::string("0") : grezzo_.layer));
    f.colore = grezzo_.colore;
    f.carta = !inBlocco_ && grezzo_.carta;
    f.r = std::atan2(grezzo_.direzione.y(), grezzo_.direzione.x()) * 180 / std::numbers::pi;
    if (grezzo_.tipo == 2) {
        Tolleranza(std::move(f));
    } else {
        // An arc dimension's block is drawn in place; a table's at its point, along its direction.
        f.tipo = Forma::Inserto;
        f.blocco = decodifica_.Grezzo(grezzo_.blocco).toUpper();
        if (grezzo_.tipo == 3)
            f.a = grezzo_.p;
        else
            f.r = 0;
        Metti(std::move(f));
    }
    grezzo_ = Grezzo();
}

// A feature control frame: its fields (split by %%v) each in a box of its
// own, rows (split by ^J) one under the other; the point is the middle of
// the first row's left side.
void Lettore::Tolleranza(Forma f)
{
    const double h = dimTesto_ * dimScala_;
    const Carattere stile = StileTesto("");
    const QString testo = Decodifica::Speciali(decodifica_.Grezzo(grezzo_.testo));
    static const QRegularExpression campo(QStringLiteral("%%v"),
                                          QRegularExpression::CaseInsensitiveOption);
    QPainterPath cornici;
    const QStringList righe = testo.split(QStringLiteral("^J"));
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const double y = -2 * h * double(i);
        double x = 0;
        for (const QString& c : righe[i].split(campo)) {
            std::vector<Corsa> corse = ImpaginaMText(metrica_, c, stile, h, 0, 4, 1);
            double larghezza = 0;
            for (const Corsa& k : corse)
                larghezza = std::max(larghezza, k.a.x() + k.larghezza);
            if (corse.empty() || !(larghezza > 0))
                continue;
            for (Corsa& k : corse) {
                k.a += QPointF(x + h / 2, y);
                f.corse.push_back(std::move(k));
            }
            cornici.addRect(QRectF(x, y - h, larghezza + h, 2 * h));
            x += larghezza + h;
        }
    }
    if (f.corse.empty())
        return;
    QTransform t;
    t.translate(grezzo_.p.x(), grezzo_.p.y());
    t.rotate(f.r);
    Forma cornice = f;
    cornice.tipo = Forma::Tratto;
    cornice.corse.clear();
    cornice.percorso = t.map(cornici);
    f.tipo = Forma::Scritta;
    f.a = grezzo_.p;
    Metti(std::move(cornice));
    Metti(std::move(f));
}

} // namespace engine::dxf
