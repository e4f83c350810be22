// Builds the manufacturer archive (an SQLite file) from the SQL text files
// given on the command line, run in order in one transaction. The file is
// written beside the target and renamed into place only when every
// statement has succeeded, so a failed build never leaves half an archive.
//
//   genera_archivio <archive.dat> <file.sql>...

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace
{

// Splits SQL text into statements at the semicolons that stand outside
// quotes, bracketed names and comments. Comments are dropped.
QStringList DividiIstruzioni(const QString& testo)
{
    QStringList istruzioni;
    QString corrente;
    const int n = testo.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = testo[i];
        // The next character, or a null character past the end, so a pair starting on the last
        // character never matches.
        const QChar dopo = i + 1 < n ? testo[i + 1] : QChar();
        // A line comment is skipped up to its newline, which the loop's increment then passes
        // over. A newline is put in its place so the lines either side stay apart.
        if (c == '-' && dopo == '-') {
            while (i < n && testo[i] != '\n')
                ++i;
            corrente += '\n';
            continue;
        }
        if (c == '/' && dopo == '*') {
            i += 2;
            while (i + 1 < n && !(testo[i] == '*' && testo[i + 1] == '/'))
                ++i;
            ++i;
            corrente += ' ';
            continue;
        }
        // Quoted text and bracketed names are copied whole with their closing character, so
        // semicolons and comment marks inside them do not split anything. An unclosed one takes
        // the rest of the text.
        if (c == '\'' || c == '"' || c == '[') {
            const QChar chiusura = c == '[' ? QChar(']') : c;
            corrente += c;
            for (++i; i < n; ++i) {
                corrente += testo[i];
                if (testo[i] == chiusura) {
                    // A doubled quote stands for itself inside the text.
                    if (c != '[' && i + 1 < n && testo[i + 1] == chiusura) {
                        corrente += testo[++i];
                        continue;
                    }
                    break;
                }
            }
            continue;
        }
        // Empty pieces, as from ";;" or a comment after the last semicolon, are dropped.
        if (c == ';') {
            if (!corrente.trimmed().isEmpty()) istruzioni << corrente.trimmed();
            corrente.clear();
            continue;
        }
        corrente += c;
    }
    // A last statement without a semicolon is still kept.
    if (!corrente.trimmed().isEmpty()) istruzioni << corrente.trimmed();
    return istruzioni;
}

// Returns 1 so callers can return it directly as the exit status.
int Errore(const QString& testo)
{
    QTextStream(stderr) << "genera_archivio: " << testo << '\n';
    return 1;
}

int Genera(const QString& destinazione, const QStringList& fileSql)
{
    // A leftover temporary file from an earlier failed run is removed first, so its tables do not
    // end up in the new archive.
    const QString provvisorio = destinazione + QStringLiteral(".tmp");
    QFile::remove(provvisorio);
    QDir().mkpath(QFileInfo(destinazione).absolutePath());

    int esito = 0;
    {
        // A named connection, so that removeDatabase below can release it. The block ends the
        // lifetime of db and q before that call.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("genera_archivio"));
        db.setDatabaseName(provvisorio);
        if (!db.open()) return Errore(db.lastError().text());
        QSqlQuery q(db);
        // Every file runs inside one transaction, so the rollback undoes all of them together.
        if (!db.transaction()) return Errore(db.lastError().text());
        for (const QString& nome : fileSql) {
            QFile f(nome);
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
                esito = Errore(QStringLiteral("cannot read %1").arg(nome));
                break;
            }
            const QStringList istruzioni = DividiIstruzioni(QString::fromUtf8(f.readAll()));
            for (const QString& sql : istruzioni) {
                if (!q.exec(sql)) {
                    // The error shows the file, the database's message and the first 300
                    // characters of the failing statement.
                    esito = Errore(QStringLiteral("%1: %2\n%3")
                                       .arg(nome, q.lastError().text(), sql.left(300)));
                    break;
                }
            }
            // The first failure stops the remaining files as well.
            if (esito) break;
        }
        if (esito) {
            db.rollback();
        } else if (!db.commit()) {
            esito = Errore(db.lastError().text());
        } else if (!q.exec(QStringLiteral("VACUUM"))) {
            esito = Errore(q.lastError().text());
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("genera_archivio"));
    if (esito) {
        QFile::remove(provvisorio);
        return esito;
    }
    // The old archive is removed first because QFile::rename does not overwrite an existing file.
    QFile::remove(destinazione);
    if (!QFile::rename(provvisorio, destinazione))
        return Errore(QStringLiteral("cannot write %1").arg(destinazione));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList argomenti = app.arguments();
    argomenti.removeFirst();
    // The target path plus at least one SQL file are needed; the files run in the order given.
    if (argomenti.size() < 2)
        return Errore(QStringLiteral("usage: genera_archivio <archive> <file.sql>..."));
    const QString destinazione = argomenti.takeFirst();
    return Genera(destinazione, argomenti);
}
