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
};

} // namespace engine
