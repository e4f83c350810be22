/*
 * Keeps one open archive per window, with caches of the models and orientation codes it has looked
 * up, keyed by language and text. Archivio reopens the archive when the path changes, when the
 * database reports its file replaced, or when the file's modification time differs. Reopening
 * clears both caches through Chiudi.
 */
#include "sizing/ArchivioFinestra.h"

#include "sizing/ArchivioCalidorane.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace sizing
{

namespace
{

// 1000 and "abc" give "1000|abc"; the language prefix keeps equal texts of different languages
// apart.
QString Chiave(int lingua, const QString& testo)
{
    return QString::number(lingua) + QLatin1Char('|') + testo;
}

QDateTime Modificato(const QString& percorso)
{
    return QFileInfo(percorso).lastModified();
}

} // namespace

ArchivioFinestra::ArchivioFinestra() = default;

ArchivioFinestra::~ArchivioFinestra() = default;

ArchivioCalidorane& ArchivioFinestra::Archivio(const QString& percorso)
{
    if (archivio_ && percorso == percorso_ && !archivio_->Database().FileSostituito() &&
        Modificato(percorso) == modificato_)
        return *archivio_;
    // Chiudi runs first, so if the constructor throws, the object is left closed with empty
    // caches.
    Chiudi();
    const QDateTime modificato = Modificato(percorso);
    auto archivio = std::make_unique<ArchivioCalidorane>(percorso);
    archivio->Database().ChiudiAllaFine();
    archivio_ = std::move(archivio);
    percorso_ = percorso;
    modificato_ = modificato;
    return *archivio_;
}

DatiModello ArchivioFinestra::Modello(const QString& percorso, const QString& nome, int lingua)
{
    ArchivioCalidorane& archivio = Archivio(percorso);
    const QString chiave = Chiave(lingua, nome);
    auto it = modelli_.constFind(chiave);
    if (it == modelli_.cend())
        it = modelli_.insert(chiave, archivio.Modello(nome, lingua));
    return *it;
}

std::pair<int, int> ArchivioFinestra::Orientamento(const QString& percorso, int lingua,
                                                   const QString& testo)
{
    ArchivioCalidorane& archivio = Archivio(percorso);
    // The text is trimmed for both the cache key and the query.
    const QString chiave = Chiave(lingua, testo.trimmed());
    if (auto it = orientamenti_.constFind(chiave); it != orientamenti_.cend())
        return *it;
    QSqlQuery q = archivio.Database().Interroga(
        QStringLiteral("SELECT OrientamentoStriscia, VersoStriscia FROM ComboOrientamento "
                       "WHERE %1 = ? ORDER BY ID")
            .arg(ColonnaLingua(lingua)),
        {testo.trimmed()});
    // A text without a row is cached as -1, -1 as well, so it is not queried again.
    std::pair<int, int> codici{-1, -1};
    if (q.next())
        codici = {q.value(0).toInt(), q.value(1).toInt()};
    q.finish();
    orientamenti_.insert(chiave, codici);
    return codici;
}

void ArchivioFinestra::Chiudi()
{
    archivio_.reset();
    percorso_.clear();
    modificato_ = {};
    modelli_.clear();
    orientamenti_.clear();
}

} // namespace sizing
