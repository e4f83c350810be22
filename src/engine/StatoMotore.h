#pragma once

#include "engine/DatabaseGrafico.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace engine
{

// The settings and cursor of one drawing engine, shared with its view.
struct StatoMotore {
    std::shared_ptr<DatabaseGrafico> db; // the selected database, or none
    // Settings of the component: they stay in force across a release.
    QString layerCorrente = QStringLiteral("0");
    int coloreCorrente = 256;
    int lineaCorrente = 256;
    QString stileCorrente;
    // Cursor: the current record number, 0 past the last record. A deleted
    // record stays current until the cursor moves on.
    uint32_t record = 0;
    bool trovato = false;
    QString idCorrente;
    // A block or polygon being defined.
    QString bloccoAperto;
    uint32_t recordBlocco = 0;
    QString poligonoAperto;
    // Picks.
    int apertura = 6;
    int tastoUscita = 0;
};

} // namespace engine
