/*
 * Reads the archive's three look-up lists once, each by one query that renames the chosen language
 * column to Descr and the value column to valore, so a single reader serves every table. The
 * archive is open only while the constructor runs, and the lists stay in the object afterwards.
 * Trova then searches one list by its text.
 */
#include "sizing/ElenchiArchivio.h"

#include "db/Database.h"
#include "db/Recordset.h"
#include "sizing/ArchivioCalidorane.h"

namespace sizing
{
namespace
{

// Rows come in the table's stored order. A null value becomes 0, so a row is kept with its text
// even when it has no number.
std::vector<VoceElenco> Leggi(db::Database& archivio, const QString& colonna,
                              const QString& campoValore, const QString& tabella)
{
    db::Recordset rs(archivio, QStringLiteral("SELECT %1 AS Descr, %2 AS valore FROM %3")
                                   .arg(colonna, campoValore, tabella));
    std::vector<VoceElenco> voci;
    voci.reserve(size_t(rs.RecordCount()));
    for (; !rs.EOF_(); rs.MoveNext())
        voci.push_back({rs["Descr"].Testo(), rs["valore"].IsNull() ? 0 : rs["valore"].Reale()});
    return voci;
}

} // namespace

ElenchiArchivio::ElenchiArchivio(const QString& percorsoArchivio, int lingua)
{
    const QString colonna = ColonnaLingua(lingua);
    db::Database archivio(percorsoArchivio, db::Apertura::SolaLettura);
    strutture_ =
        Leggi(archivio, colonna, QStringLiteral("datoStruttura"), QStringLiteral("ComboStruttura"));
    esposizioni_ = Leggi(archivio, colonna, QStringLiteral("datoEsposizione"),
                         QStringLiteral("ComboCoeffEsposizione"));
    ricambi_ = Leggi(archivio, colonna, QStringLiteral("Valore"), QStringLiteral("ComboRicambi"));
}

// A linear search in which, with repeated texts, the first in stored order wins. The pointer
// refers into the list, so it holds only while that list is unchanged.
const VoceElenco* ElenchiArchivio::Trova(const std::vector<VoceElenco>& elenco,
                                         const QString& descr)
{
    for (const VoceElenco& v : elenco)
        if (v.descr.compare(descr, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

} // namespace sizing
