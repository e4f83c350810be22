#pragma once

#include <QFileInfo>
#include <QSqlDatabase>
#include <QString>

namespace testsupport
{

// How many database connections of the process are open on the file.
inline int ConnessioniAperte(const QString& percorso)
{
    const QString file = QFileInfo(percorso).absoluteFilePath();
    int aperte = 0;
    for (const QString& nome : QSqlDatabase::connectionNames()) {
        const QSqlDatabase c = QSqlDatabase::database(nome, false);
        if (c.isOpen() && QFileInfo(c.databaseName()).absoluteFilePath() == file)
            ++aperte;
    }
    return aperte;
}

} // namespace testsupport
