/*
 * Loads, at construction, every strip model together with the model list and the orientation list
 * of one language. The archive is closed when the constructor ends. idElenco_ runs parallel to
 * modelli_ and holds each model's ComboModelli ID, which links models to list entries. The lookups
 * then search these vectors linearly without touching the database.
 */
#include "sizing/ArchivioStrisce.h"

#include "db/Recordset.h"
#include "sizing/ArchivioCalidorane.h"

namespace sizing
{

ArchivioStrisce::ArchivioStrisce(const QString& percorso, int lingua)
{
    // Called first, so an invalid language throws before the file is opened.
    const QString colonna = ColonnaLingua(lingua);
    ArchivioCalidorane archivio(percorso);
    modelli_ = archivio.Modelli();
    db::Database& db = archivio.Database();
    {
        db::Recordset rs(db, QStringLiteral("SELECT ID, IDComboModelli FROM Calidorane"));
        // Every entry starts at 0; each Calidorane row then sets the entry of the models with its
        // ID.
        idElenco_.assign(modelli_.size(), 0);
        for (; !rs.EOF_(); rs.MoveNext())
            for (size_t i = 0; i < modelli_.size(); ++i)
                if (modelli_[i].ID == rs["ID"].Intero())
                    idElenco_[i] = rs["IDComboModelli"].Intero();
    }
    {
        db::Recordset rs(db, QStringLiteral("SELECT ID, %1 AS Descr, ModelloBreve FROM "
                                            "ComboModelli ORDER BY ID")
                                 .arg(colonna));
        for (; !rs.EOF_(); rs.MoveNext())
            elenco_.push_back({rs["ID"].Intero(), rs["Descr"].Testo(), rs["ModelloBreve"].Testo()});
    }
    db::Recordset rs(db, QStringLiteral("SELECT ID, %1 AS Descr, QualeLato, QualeLarghezza, "
                                        "OrientamentoStriscia, VersoStriscia FROM "
                                        "ComboOrientamento ORDER BY ID")
                             .arg(colonna));
    for (; !rs.EOF_(); rs.MoveNext())
        orientamenti_.push_back({rs["ID"].Intero(), rs["Descr"].Testo(), rs["QualeLato"].Testo(),
                                 rs["QualeLarghezza"].Testo(),
                                 qint16(rs["OrientamentoStriscia"].Intero()),
                                 qint16(rs["VersoStriscia"].Intero())});
}

// Returns the first list entry whose ID matches the model's; null when either the model or its
// entry is absent.
const VoceModello* ArchivioStrisce::VocePerModello(int idModello) const
{
    for (size_t i = 0; i < modelli_.size(); ++i) {
        if (modelli_[i].ID != idModello)
            continue;
        for (const VoceModello& v : elenco_)
            if (v.ID == idElenco_[i])
                return &v;
        return nullptr;
    }
    return nullptr;
}

// The name is compared trimmed and without regard to case. An entry with that name but no linked
// model passes the search on to the next entry with that name.
const DatiModello* ArchivioStrisce::ModelloPerNome(const QString& nome) const
{
    for (const VoceModello& v : elenco_) {
        if (v.Descr.compare(nome.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        for (size_t i = 0; i < modelli_.size(); ++i)
            if (idElenco_[i] == v.ID)
                return &modelli_[i];
    }
    return nullptr;
}

// Returned pointers point into the vectors and stay valid while this object is unchanged.
const VoceOrientamento* ArchivioStrisce::Orientamento(const QString& descr) const
{
    for (const VoceOrientamento& o : orientamenti_)
        if (o.Descr.compare(descr.trimmed(), Qt::CaseInsensitive) == 0)
            return &o;
    return nullptr;
}

} // namespace sizing
