#include "strips/LetturaRighe.h"

#include "db/Database.h"
#include "db/Errori.h"

#include <QSqlError>
#include <QSqlQuery>

namespace strips
{

namespace
{

QSqlQuery Esegui(db::Database& d, const QString& sql, const QVariantList& valori)
{
    QSqlQuery q(d.Sql());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        db::Solleva(q.lastError(), d.Percorso() + QStringLiteral(": ") + sql);
    for (int i = 0; i < valori.size(); ++i)
        q.bindValue(i, valori[i]);
    if (!q.exec())
        db::Solleva(q.lastError(), d.Percorso() + QStringLiteral(": ") + sql);
    return q;
}

} // namespace

bool LeggiRiga(db::Database& d, const QString& sql, const QVariantList& valori, QSqlRecord& riga)
{
    QSqlQuery q = Esegui(d, sql, valori);
    if (!q.next())
        return false;
    riga = q.record();
    return true;
}

void PerOgniRiga(db::Database& d, const QString& sql, const QVariantList& valori,
                 const std::function<void(const QSqlRecord&)>& azione)
{
    QSqlQuery q = Esegui(d, sql, valori);
    while (q.next())
        azione(q.record());
}

} // namespace strips
