#pragma once

#include "engine/StatoVista.h"

#include <QSet>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class DatabaseGrafico;
class ListaVisualizzazione;

// The shapes of the highlighted entities, one list a database, kept from
// one paint to the next: a list is read again only when the highlights
// change, when a write touches a highlighted entity or the layers, blocks
// or styles it is drawn with, or when its database was read again.
class FormeEvidenziate
{
public:
    // The lists of the highlights, in step with their databases; `versione`
    // changes whenever the highlights do.
    const std::vector<std::shared_ptr<ListaVisualizzazione>>&
    Liste(const std::vector<StatoVista::Evidenza>& evidenziati, uint64_t versione);

private:
    struct Voce {
        std::weak_ptr<DatabaseGrafico> db;
        QSet<QString> ids;
        uint64_t generazione = 0;
        std::shared_ptr<ListaVisualizzazione> lista;
    };
    static void Leggi(Voce& v, const DatabaseGrafico& db);
    static bool Toccata(const Voce& v, const DatabaseGrafico& db);

    std::vector<Voce> voci_;
    std::vector<std::shared_ptr<ListaVisualizzazione>> liste_;
    uint64_t versione_ = 0;
    bool fatte_ = false;
};

} // namespace engine
