#include "platform/IniFile.h"

#include "platform/FileProvvisori.h"
#include "platform/Sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{

bool eSezione(const QString& riga, QString* nome = nullptr)
{
    const QString t = riga.trimmed();
    if (!t.startsWith('[') || !t.endsWith(']'))
        return false;
    if (nome)
        *nome = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool eChiave(const QString& riga, const QString& chiave)
{
    const int uguale = riga.indexOf('=');
    if (uguale < 0)
        return false;
    const QString t = riga.trimmed();
    if (t.startsWith(';') || t.startsWith('#'))
        return false;
    return riga.left(uguale).trimmed().compare(chiave, Qt::CaseInsensitive) == 0;
}

// The first line that is not blank nor a comment names a section.
bool eProfilo(const QStringList& righe)
{
    for (const QString& r : righe) {
        const QString t = r.trimmed();
        if (t.isEmpty() || t.startsWith(';') || t.startsWith('#'))
            continue;
        return eSezione(t);
    }
    return false;
}

} // namespace

IniFile::IniFile(const QString& percorso) : percorso_(percorso) {}

bool IniFile::Carica()
{
    righe_.clear();
    danneggiato_ = false;
    QFile file(percorso_);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QByteArray dati = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    const QString testo = QString::fromUtf8(dati);
    righe_ = testo.split('\n');
    for (auto& r : righe_)
        if (r.endsWith('\r'))
            r.chop(1);
    while (!righe_.isEmpty() && righe_.last().isEmpty())
        righe_.removeLast();
    if (dati.contains('\0') || !eProfilo(righe_)) {
        danneggiato_ = true;
        righe_.clear();
    }
    return true;
}

bool IniFile::Salva() const
{
    const QString cartella = QFileInfo(percorso_).absolutePath();
    QDir().mkpath(cartella);
    QByteArray testo;
    for (const auto& r : righe_)
        testo += r.toUtf8() + '\n';
    // Written whole under a name of this writer's own, synced, then renamed
    // over the file: a writer killed part-way leaves only its own partial
    // copy, which the next start removes.
    const QString parziale = NomeProvvisorio(percorso_);
    const QByteArray p = QFile::encodeName(parziale);
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The file keeps its permissions.
    struct stat prima {
    };
    if (::stat(QFile::encodeName(percorso_).constData(), &prima) == 0)
        ::fchmod(fd, prima.st_mode & 07777);
    bool scritto = true;
    for (qsizetype fatto = 0; scritto && fatto < testo.size();) {
        const ssize_t n = ::write(fd, testo.constData() + fatto, size_t(testo.size() - fatto));
        if (n < 0 && errno == EINTR)
            continue;
        scritto = n > 0;
        fatto += n > 0 ? n : 0;
    }
    scritto = scritto && ::fsync(fd) == 0;
    scritto = ::close(fd) == 0 && scritto;
    if (!scritto || ::rename(p.constData(), QFile::encodeName(percorso_).constData()) != 0) {
        ::unlink(p.constData());
        return false;
    }
    SincronizzaCartella(cartella); // the rename itself survives a power cut
    return true;
}

int IniFile::rigaSezione(const QString& sezione) const
{
    QString nome;
    for (int i = 0; i < righe_.size(); ++i)
        if (eSezione(righe_[i], &nome) && nome.compare(sezione, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniFile::rigaChiave(const QString& sezione, const QString& chiave) const
{
    const int inizio = rigaSezione(sezione);
    if (inizio < 0)
        return -1;
    for (int i = inizio + 1; i < righe_.size() && !eSezione(righe_[i]); ++i)
        if (eChiave(righe_[i], chiave))
            return i;
    return -1;
}

QString IniFile::Leggi(const QString& sezione, const QString& chiave,
                       const QString& predefinito) const
{
    const int i = rigaChiave(sezione, chiave);
    if (i < 0)
        return predefinito;
    const QString& riga = righe_[i];
    return riga.mid(riga.indexOf('=') + 1).trimmed();
}

bool IniFile::Contiene(const QString& sezione, const QString& chiave) const
{
    return rigaChiave(sezione, chiave) >= 0;
}

void IniFile::Scrivi(const QString& sezione, const QString& chiave, const QString& valore)
{
    const QString riga = chiave + '=' + valore;
    const int i = rigaChiave(sezione, chiave);
    if (i >= 0) {
        righe_[i] = riga;
        return;
    }
    int inizio = rigaSezione(sezione);
    if (inizio < 0) {
        if (!righe_.isEmpty())
            righe_.append(QString());
        righe_.append('[' + sezione + ']');
        righe_.append(riga);
        return;
    }
    // After the section's last key (blank lines at its end stay after).
    int fine = inizio + 1;
    while (fine < righe_.size() && !eSezione(righe_[fine]))
        ++fine;
    int dopo = fine;
    while (dopo > inizio + 1 && righe_[dopo - 1].trimmed().isEmpty())
        --dopo;
    righe_.insert(dopo, riga);
}

} // namespace platform
