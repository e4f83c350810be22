/*
 * Holds, per process, up to kMassimo idle connections in order of return; the oldest is dropped
 * first. Identifica records the file's device and inode right after opening. Prendi searches from
 * the newest for a connection with the same absolute path, thread, inode and read mode. Rendi
 * keeps a connection only when no one else holds it and no transaction is open. The list is
 * cleared by a Qt post routine before the application shuts down.
 */
#include "db/ConnessioniInattive.h"

#include "db/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace db::dettaglio::ConnessioniInattive
{

namespace
{
// A few: each keeps its page cache.
constexpr std::size_t kMassimo = 4;

std::vector<std::shared_ptr<Connessione>>& Inattive()
{
    // A function-local static, built on first use.
    static std::vector<std::shared_ptr<Connessione>> inattive;
    return inattive;
}

bool Nodo(const QString& percorso, quint64& dispositivo, quint64& nodo)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(percorso).constData(), &st) != 0)
        return false;
    dispositivo = quint64(st.st_dev);
    nodo = quint64(st.st_ino);
    return true;
}

QString Chiave(const QString& percorso)
{
    // The absolute path is the key, so a relative and an absolute name for the same file match.
    return QFileInfo(percorso).absoluteFilePath();
}
} // namespace

void Identifica(Connessione& c)
{
    c.identificata = Nodo(c.percorso, c.dispositivo, c.nodo);
    c.processo = qint64(::getpid());
    c.thread = QThread::currentThread();
    c.chiave = Chiave(c.percorso);
}

bool StessoFile(const Connessione& c)
{
    quint64 dispositivo = 0, nodo = 0;
    return c.identificata && Nodo(c.percorso, dispositivo, nodo) && dispositivo == c.dispositivo &&
           nodo == c.nodo;
}

std::shared_ptr<Connessione> Prendi(const QString& percorso, bool solaLettura)
{
    auto& inattive = Inattive();
    if (inattive.empty())
        return nullptr;
    quint64 dispositivo = 0, nodo = 0;
    const bool esiste = Nodo(percorso, dispositivo, nodo);
    const QString chiave = Chiave(percorso);
    // The walk goes from the newest to the oldest, so the most recently returned match is taken
    // first.
    for (auto it = inattive.end(); it != inattive.begin();) {
        --it;
        Connessione& c = **it;
        if (c.chiave != chiave || c.thread != QThread::currentThread())
            continue;
        // An entry whose file is gone, or whose name now points to another inode, is dropped.
        // erase returns the next position, and the loop's decrement then continues backwards.
        if (!esiste || c.dispositivo != dispositivo || c.nodo != nodo) {
            it = inattive.erase(it); // another file now has its name
            continue;
        }
        // A connection in the other read mode stays in the list for a later request.
        if (c.solaLettura != solaLettura)
            continue;
        std::shared_ptr<Connessione> presa = std::move(*it);
        inattive.erase(it);
        return presa;
    }
    return nullptr;
}

void Rendi(std::shared_ptr<Connessione> c)
{
    // A connection another object still holds, or opened before a fork(),
    // or in the middle of a transaction is closed as before.
    if (!c || c.use_count() != 1 || !c->identificata || c->processo != qint64(::getpid()) ||
        c->thread != QThread::currentThread() || !QCoreApplication::instance() ||
        !c->sql.isOpen() || !c->Autocommit())
        return;
    // The post routine is registered once, when the first connection is kept.
    static const bool pulizia = [] {
        qAddPostRoutine(&Chiudi); // before the application and its drivers go
        return true;
    }();
    Q_UNUSED(pulizia);
    auto& inattive = Inattive();
    inattive.push_back(std::move(c));
    // A fifth connection pushes out the oldest, releasing the list's reference to it.
    if (inattive.size() > kMassimo)
        inattive.erase(inattive.begin());
}

void Chiudi()
{
    Inattive().clear();
}

} // namespace db::dettaglio::ConnessioniInattive
