#include "engine/LettoreDxf.h"

#include <QTransform>

// Entities dxflib does not pass on, read from their groups: arc dimensions
// and tables (through their blocks), tolerance frames.

namespace engine::dxf
{

void Lettore::ChiudiGrezzo()
{
    if (!grezzo_.tipo)
        return;
    Chiudi();
    Forma f;
    f.layer = IdLayer(decodifica_.Grezzo(grezzo_.layer.empty() ? std::string("0") : grezzo_.layer));
    f.colore = grezzo_.colore;
    f.carta = !inBlocco_ && grezzo_.carta;
    f.r = grezzo_.Angolo();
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
    grezzo_ = EntitaGrezza();
}

// A feature control frame, from the point along its direction.
void Lettore::Tolleranza(Forma f)
{
    const FiguraTolleranza figura = DisegnaTolleranza(
        metrica_, StileTesto(""), Decodifica::Speciali(decodifica_.Grezzo(grezzo_.testo)),
        quote_.AltezzaTesto());
    if (figura.corse.empty())
        return;
    QTransform t;
    t.translate(grezzo_.p.x(), grezzo_.p.y());
    t.rotate(f.r);
    Forma cornice = f;
    cornice.tipo = Forma::Tratto;
    cornice.percorso = t.map(figura.cornici);
    f.tipo = Forma::Scritta;
    f.a = grezzo_.p;
    f.corse = figura.corse;
    Metti(std::move(cornice));
    Metti(std::move(f));
}

} // namespace engine::dxf
