/*
 * Keeps a process-wide registry of open graphic databases, keyed by absolute path with any .dbf
 * suffix removed. It also holds per-name durability settings and marks for unreadable files.
 * Entries are weak pointers: a database stays shared while anyone holds it, and it is read again
 * once all holders let go or its files change on disk. Apri and Crea check the unreadable marks
 * first and throw before touching the file.
 */
#include "engine/RegistroDatabase.h"

#include "engine/DisegnoIlleggibile.h"

#include <QFileInfo>
#include <map>

namespace engine
{

namespace
{
std::map<QString, std::weak_ptr<DatabaseGrafico>>& Aperti()
{
    // Function-local statics are built on first use, so they exist whenever any caller first
    // reaches them.
    static std::map<QString, std::weak_ptr<DatabaseGrafico>> aperti;
    return aperti;
}
std::map<QString, bool>& Durevoli()
{
    static std::map<QString, bool> durevoli;
    return durevoli;
}
std::map<QString, QString>& Illeggibili()
{
    static std::map<QString, QString> illeggibili;
    return illeggibili;
}
void RifiutaIlleggibile(const QString& chiave)
{
    const auto it = Illeggibili().find(chiave);
    if (it != Illeggibili().end())
        throw DisegnoIlleggibile(it->second);
}
} // namespace

void RegistroDatabase::SegnaIlleggibile(const QString& nome, const QString& rifiuto)
{
    const QString chiave = Chiave(nome);
    if (rifiuto.isEmpty()) {
        Illeggibili().erase(chiave);
        return;
    }
    Illeggibili()[chiave] = rifiuto;
}

bool RegistroDatabase::Illeggibile(const QString& nome)
{
    return Illeggibili().count(Chiave(nome)) != 0;
}

void RegistroDatabase::ImpostaDurevole(const QString& nome, bool durevole)
{
    Durevoli()[Chiave(nome)] = durevole;
    if (auto db = Aperto(nome))
        db->ImpostaDurevole(durevole);
}

bool RegistroDatabase::Durevole(const QString& nome)
{
    const auto it = Durevoli().find(Chiave(nome));
    return it == Durevoli().end() || it->second;
}

QString RegistroDatabase::Chiave(const QString& nome)
{
    QString base = QFileInfo(nome).absoluteFilePath();
    // Removing the suffix makes "plan.dbf" and "plan" the same key.
    if (base.endsWith(".dbf", Qt::CaseInsensitive))
        base.chop(4);
    return base;
}

std::shared_ptr<DatabaseGrafico> RegistroDatabase::Apri(const QString& nome)
{
    const QString chiave = Chiave(nome);
    RifiutaIlleggibile(chiave);
    auto& aperti = Aperti();
    const auto it = aperti.find(chiave);
    if (it != aperti.end())
        if (auto db = it->second.lock(); db && !db->CambiatoSuDisco())
            return db;
    auto db = DatabaseGrafico::Apri(nome);
    db->ImpostaDurevole(Durevole(nome));
    aperti[chiave] = db;
    return db;
}

std::shared_ptr<DatabaseGrafico> RegistroDatabase::Aperto(const QString& nome)
{
    const auto it = Aperti().find(Chiave(nome));
    return it == Aperti().end() ? nullptr : it->second.lock();
}

std::shared_ptr<DatabaseGrafico> RegistroDatabase::Crea(const QString& nome)
{
    RifiutaIlleggibile(Chiave(nome));
    // Crea does not look for an existing entry; the new copy overwrites it in the map.
    auto db = DatabaseGrafico::Crea(nome, Durevole(nome));
    Aperti()[Chiave(nome)] = db;
    return db;
}

} // namespace engine
