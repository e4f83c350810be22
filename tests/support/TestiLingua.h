#pragma once

#include "db/Database.h"
#include "db/Recordset.h"

#include <QString>
#include <QStringList>

namespace testsupport
{

// Every stored text of a project that a language change may rewrite, in row
// order ("<Null>" for a Null): the strips' orientation, model and connection
// text, the simplified calculation's structure and exposure, the pipe names.
inline QStringList TestiInLingua(const QString& fileLavoro)
{
    db::Database d(fileLavoro);
    QStringList r;
    auto leggi = [&](const char* sql) {
        db::Recordset rs(d, QString::fromLatin1(sql));
        for (; !rs.EOF_(); rs.MoveNext())
            for (int c = 0; c < rs.FieldCount(); ++c)
                r << (rs[c].IsNull() ? QStringLiteral("<Null>") : rs[c].Testo());
    };
    leggi("SELECT Orientamento, Modello, lblAndataRitorno FROM DatiCalidorane ORDER BY ID");
    leggi("SELECT Struttura, CoefEsposizione FROM ZoneCalcSemplificato ORDER BY rowid");
    leggi("SELECT NomeTubo FROM DatiTubiCalcolo ORDER BY ID_Tratto");
    return r;
}

} // namespace testsupport
