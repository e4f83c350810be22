/*
 * Runs one query in the constructor and keeps its recordset, then reads its rows by index and
 * field name. PerChiave groups the row indexes by the value of a key field.
 */
#include "reports/RigheRelazione.h"

#include "db/Recordset.h"

namespace reports
{

RigheRelazione::RigheRelazione(db::Database& database, const QString& sql,
                               const QVariantList& valori)
    : rs_(std::make_unique<db::Recordset>(database, sql, valori))
{
}

RigheRelazione::~RigheRelazione() = default;
RigheRelazione::RigheRelazione(RigheRelazione&&) noexcept = default;

int RigheRelazione::Conteggio() const
{
    return rs_->RecordCount();
}

QVariant RigheRelazione::Valore(int riga, const char* campo) const
{
    const int colonna = rs_->IndiceCampo(QString::fromLatin1(campo));
    // An unknown field gives a negative index, and the result is then a null QVariant without
    // reading the recordset.
    return colonna < 0 ? QVariant() : rs_->ValoreRiga(riga, colonna);
}

QHash<qlonglong, QVector<int>> RigheRelazione::PerChiave(const char* campo) const
{
    QHash<qlonglong, QVector<int>> r;
    const int colonna = rs_->IndiceCampo(QString::fromLatin1(campo));
    if (colonna < 0)
        return r;
    for (int i = 0; i < rs_->RecordCount(); ++i) {
        const QVariant v = rs_->ValoreRiga(i, colonna);
        // Null keys are skipped; a non-null value that does not convert to a number is grouped
        // under key 0.
        if (!v.isNull())
            r[v.toLongLong()] << i;
    }
    return r;
}

} // namespace reports
