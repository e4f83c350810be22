#pragma once

#include "platform/Errore.h"
#include "platform/ScriptedResponder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QThread>
#include <QThreadPool>
#include <QVariant>
#include <functional>
#include <ostream>

namespace testsupport
{

// Every test runs with a fresh temporary folder (also $XDG_CONFIG_HOME)
// and a scripted responder for message boxes. A box the test did not
// script fails the test.
platform::ScriptedResponder& Messaggi();
QString CartellaTemporanea();

// The built program's folder (archive, master, help beside it) and the
// tests' fixtures, read at run time so that the test sources compile the same
// in every working copy.
QString CartellaProgramma();
QString CartellaFixture();

// Thrown in place of ending the program (the Abort answer of the error box).
struct ProgrammaTerminato { // not a std::exception: error handlers must let it through
    explicit ProgrammaTerminato(int c) : codice(c) {}
    int codice;
};

// Whether a thread of a Qt pool is still listed by the system.
inline bool ThreadDelPoolInVita()
{
    const QDir compiti(QStringLiteral("/proc/self/task"));
    for (const QString& t : compiti.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile nome(compiti.filePath(t + QStringLiteral("/comm")));
        if (nome.open(QIODevice::ReadOnly) && nome.readAll().startsWith("Thread (pooled)"))
            return true;
    }
    return false;
}

// Qt's thread pools left with no thread, idle or ending, before a fork:
// threads are not copied, and one ending at the fork may hold a lock the
// child's new threads need. Painting uses a pool of its own, a child of the
// application, beside the global one.
inline void SvuotaPoolQt()
{
    QThreadPool::globalInstance()->waitForDone();
    if (QCoreApplication* app = QCoreApplication::instance())
        for (QThreadPool* pool : app->findChildren<QThreadPool*>(Qt::FindDirectChildrenOnly))
            pool->waitForDone();
    // A pool thread told done may still be ending, its allocator state
    // locked for a moment (the sanitizers' allocator has no fork guard): a
    // child forked then would wait on that lock for good.
    for (int i = 0; i < 200 && ThreadDelPoolInVita(); ++i)
        QThread::msleep(5);
}

// The number of the platform::Errore a step raises (0 when it raises
// none); its description goes to *descrizione when asked for.
inline int NumeroErrore(const std::function<void()>& passo, QString* descrizione = nullptr)
{
    try {
        passo();
    } catch (const platform::Errore& e) {
        if (descrizione)
            *descrizione = e.Descrizione();
        return e.Numero();
    }
    return 0;
}

} // namespace testsupport

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
