#pragma once

#include "engine/DatabaseGrafico.h"

#include <QString>
#include <memory>

namespace engine
{

// The graphic databases open in this process, one copy per file, shared by
// every drawing engine that selects them. A copy whose files were replaced
// on disk since it was read is read again.
class RegistroDatabase
{
public:
    static std::shared_ptr<DatabaseGrafico> Apri(const QString& nome);
    static std::shared_ptr<DatabaseGrafico> Crea(const QString& nome);
    static QString Chiave(const QString& nome);
    // Whether the database of that name is durable (see DatabaseGrafico),
    // for the copy open now and every later one; durable unless set.
    static void ImpostaDurevole(const QString& nome, bool durevole);
    static bool Durevole(const QString& nome);
    // The copy of a database that is open in this process, or nullptr
    // (nothing is read from disk).
    static std::shared_ptr<DatabaseGrafico> Aperto(const QString& nome);
    // Marks a database that cannot be read: until the mark is lifted (an
    // empty text) Apri and Crea refuse it with DisegnoIlleggibile and the
    // text, and its file is neither read again nor replaced.
    static void SegnaIlleggibile(const QString& nome, const QString& rifiuto);
    static bool Illeggibile(const QString& nome);
};

} // namespace engine
