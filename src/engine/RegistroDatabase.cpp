#include "engine/RegistroDatabase.h"

#include <QFileInfo>
#include <map>

namespace engine
{

namespace
{
std::map<QString, std::weak_ptr<DatabaseGrafico>>& Aperti()
{
    static std::map<QString, std::weak_ptr<DatabaseGrafico>> aperti;
    return aperti;
}
std::map<QString, bool>& Durevoli()
{
    static std::map<QString, bool> durevoli;
    return durevoli;
}
} // namespace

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
    if (base.endsWith(".dbf", Qt::CaseInsensitive))
        base.chop(4);
    return base;
}

std::shared_ptr<DatabaseGrafico> RegistroDatabase::Apri(const QString& nome)
{
    const QString chiave = Chiave(nome);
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
    auto db = DatabaseGrafico::Crea(nome, Durevole(nome));
    Aperti()[Chiave(nome)] = db;
    return db;
}

} // namespace engine
