#include "strips/LetturaRighe.h"

#include "db/Database.h"

#include <QSqlQuery>

namespace strips
{

namespace
{

// The connection's kept statement, reset when the reading ends (an
// exception too), so that it holds no lock on the file.
class Lettura
{
public:
    Lettura(db::Database& d, const QString& sql, const QVariantList& valori)
        : q_(d.Interroga(sql, valori))
    {
    }
    ~Lettura() { q_.finish(); }
    Lettura(const Lettura&) = delete;
    Lettura& operator=(const Lettura&) = delete;
    QSqlQuery& Query() { return q_; }

private:
    QSqlQuery q_;
};

} // namespace

bool LeggiRiga(db::Database& d, const QString& sql, const QVariantList& valori, QSqlRecord& riga)
{
    Lettura l(d, sql, valori);
    if (!l.Query().next())
        return false;
    riga = l.Query().record();
    return true;
}

void PerOgniRiga(db::Database& d, const QString& sql, const QVariantList& valori,
                 const std::function<void(const QSqlRecord&)>& azione)
{
    Lettura l(d, sql, valori);
    while (l.Query().next())
        azione(l.Query().record());
}

} // namespace strips
