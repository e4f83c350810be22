#pragma once

#include "TestSupport.h"
#include "platform/CausaSistema.h"
#include "platform/Errore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport
{

// Runs `prove` in a child process with a small memory file system (mount
// options `opzioni`) mounted on `cartella` (made when missing), in the
// child's own mount namespace (and user namespace, for a user who may not
// mount). The lines `prove` returns come back; none, with the reason in
// `*motivo`, when this machine gives no right to mount.
inline QStringList InMontaggioPrivato(const QString& cartella, const QByteArray& opzioni,
                                      const std::function<QStringList()>& prove,
                                      QString* motivo = nullptr)
{
    QDir().mkpath(cartella);
    int canale[2];
    if (::pipe(canale) != 0)
        return {};
    const uid_t utente = ::geteuid();
    const gid_t gruppo = ::getegid();
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        ::close(canale[0]);
        const auto rifiuto = [&](const char* passo) {
            const QByteArray b = QByteArray(passo) + ": " + std::strerror(errno) + '\n';
            [[maybe_unused]] const auto scritti =
                ::write(canale[1], b.constData(), size_t(b.size()));
            ::_exit(77);
        };
        const auto scrivi = [](const char* file, const QByteArray& testo) {
            QFile f(QString::fromLatin1(file));
            return f.open(QIODevice::WriteOnly) && f.write(testo) == testo.size();
        };
        if (utente != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                rifiuto("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
            if (!scrivi("/proc/self/setgroups", "deny") ||
                !scrivi("/proc/self/uid_map", "0 " + QByteArray::number(utente) + " 1") ||
                !scrivi("/proc/self/gid_map", "0 " + QByteArray::number(gruppo) + " 1"))
                rifiuto("uid_map");
        } else if (::unshare(CLONE_NEWNS) != 0) {
            rifiuto("unshare(CLONE_NEWNS)");
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            rifiuto("mount --make-rprivate /");
        if (::mount("kv-montaggio", QFile::encodeName(cartella).constData(), "tmpfs", 0,
                    opzioni.constData()) != 0)
            rifiuto("mount -t tmpfs");
        const QByteArray b = (prove().join('\n') + '\n').toUtf8();
        ::_exit(::write(canale[1], b.constData(), size_t(b.size())) == b.size() ? 0 : 3);
    }
    ::close(canale[1]);
    QByteArray b;
    char buf[4096];
    for (ssize_t n; (n = ::read(canale[0], buf, sizeof buf)) > 0;)
        b.append(buf, n);
    ::close(canale[0]);
    int stato = 0;
    ::waitpid(figlio, &stato, 0);
    if (WIFEXITED(stato) && WEXITSTATUS(stato) == 77) {
        if (motivo)
            *motivo = QString::fromUtf8(b).trimmed();
        return {};
    }
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "child status " << stato;
    return QString::fromUtf8(b).split('\n', Qt::SkipEmptyParts);
}

// Runs `prove` in a child process on a copy of `originale` kept on a full
// disk: a small memory file system without a free inode, mounted in the
// child's own mount namespace, so that nothing new (a journal) can be made
// there. The lines `prove` returns come back; none when this machine gives
// no right to mount.
inline QStringList SuDiscoPieno(const QString& originale,
                                const std::function<QStringList(const QString& copia)>& prove)
{
    const QString cartella = CartellaTemporanea() + "/pieno";
    return InMontaggioPrivato(cartella, "size=1m,nr_inodes=8", [&] {
        const QString copia = cartella + "/" + QFileInfo(originale).fileName();
        if (!QFile::copy(originale, copia))
            ::_exit(2);
        for (int i = 0; QFile(cartella + QString("/riempi%1").arg(i)).open(QIODevice::WriteOnly);)
            ++i; // until no inode is left
        return prove(copia);
    });
}

// One line for SuDiscoPieno: the case, the number `passo` fails with and
// its description, tab-separated.
inline QString RigaErrore(const QString& caso, const std::function<void()>& passo)
{
    QString descrizione;
    const int numero = NumeroErrore(passo, &descrizione);
    return QString("%1\t%2\t%3").arg(caso).arg(numero).arg(descrizione);
}

// Every line of RigaErrore tells the full disk (61) with its cause in the
// designer's words; `casi` lines in all.
inline void DiscoPienoInOgniRiga(const QStringList& righe, qsizetype casi)
{
    ASSERT_EQ(righe.size(), casi) << righe.join('\n').toStdString();
    for (const QString& riga : righe) {
        SCOPED_TRACE(riga.toStdString());
        const QStringList c = riga.split('\t');
        ASSERT_EQ(c.size(), 3);
        EXPECT_EQ(c[1].toInt(), platform::codici::DiscoPieno);
        EXPECT_TRUE(c[2].startsWith(platform::CausaSistema(ENOSPC)));
    }
}

} // namespace testsupport
