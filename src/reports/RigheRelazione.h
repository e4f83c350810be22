#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

namespace db
{
class Database;
class Recordset;
} // namespace db

namespace reports
{

// The rows of one query of a report, read at once, with their fields by
// name and their row numbers grouped by a key field.
class RigheRelazione
{
public:
    RigheRelazione(db::Database& database, const QString& sql, const QVariantList& valori = {});
    ~RigheRelazione();
    RigheRelazione(RigheRelazione&&) noexcept;

    int Conteggio() const;
    // The value of a field of a row; a null QVariant for a field the query
    // does not have.
    QVariant Valore(int riga, const char* campo) const;
    // Row numbers by the whole-number value of a field, in query order
    // (rows whose field is Null are left out).
    QHash<qlonglong, QVector<int>> PerChiave(const char* campo) const;

private:
    std::unique_ptr<db::Recordset> rs_;
};

// One row of a RigheRelazione, fields by name.
struct Riga {
    const RigheRelazione* righe = nullptr;
    int indice = -1;
    bool Valida() const { return righe && indice >= 0; }
    QVariant operator[](const char* campo) const
    {
        return Valida() ? righe->Valore(indice, campo) : QVariant();
    }
};

} // namespace reports
