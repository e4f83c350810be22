#include "platform/IniFile.h"

#include "platform/Errore.h"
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

// A section's header: "[name]", whatever follows the "]" (a note).
bool eSezione(const QString& riga, QString* nome = nullptr)
{
    const QString t = riga.trimmed();
    const qsizetype chiusa = t.indexOf(']');
    if (!t.startsWith('[') || chiusa < 0)
        return false;
    if (nome)
        *nome = t.mid(1, chiusa - 1).trimmed();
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

// Whether the bytes cannot be a profile at all: nothing but blanks, or
// bytes no text holds (zeros as a power cut leaves them, binary garbage).
bool nonProfilo(const QByteArray& dati)
{
    bool vuoto = true;
    for (const char c : dati) {
        const auto b = static_cast<unsigned char>(c);
        const bool spazio = b == ' ' || (b >= '\t' && b <= '\r');
        if (b == 0x7f || (b < 0x20 && !spazio))
            return true;
        vuoto = vuoto && spazio;
    }
    return vuoto;
}

// The file's bytes; 0, or the system's cause when it cannot be read.
int leggiTutto(const QString& percorso, QByteArray* dati)
{
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    char blocco[16384];
    ssize_t n = 0;
    while ((n = ::read(fd, blocco, sizeof blocco)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        dati->append(blocco, n);
    }
    const int causa = n < 0 ? errno : 0;
    ::close(fd);
    return causa;
}

// 0, or why the program must not write `percorso` (a file, or a folder to
// make files in): the system refuses it, or its mode makes it read-only to
// its owner, which the system does not enforce for root.
int divieto(const QString& percorso, int accesso)
{
    const QByteArray p = QFile::encodeName(percorso);
    struct stat s {
    };
    if (::stat(p.constData(), &s) != 0)
        return errno == ENOENT ? 0 : errno; // a missing file is made
    if (!(s.st_mode & S_IWUSR))
        return EACCES;
    return ::faccessat(AT_FDCWD, p.constData(), accesso, AT_EACCESS) == 0 ? 0 : errno;
}

// Writes `testo` whole under a name of this writer's own beside `file`,
// syncs it and renames it over the file, which keeps its permissions: a
// writer killed part-way leaves only its own partial copy, which the next
// start removes. 0, or the system's cause.
int scriviAccanto(const QString& file, const QByteArray& testo)
{
    const QByteArray p = QFile::encodeName(NomeProvvisorio(file));
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    TrattieniProvvisorio(fd); // held until it has the file's name
    struct stat prima {
    };
    if (::stat(QFile::encodeName(file).constData(), &prima) == 0)
        ::fchmod(fd, prima.st_mode & 07777);
    int causa = 0;
    for (qsizetype fatto = 0; causa == 0 && fatto < testo.size();) {
        const ssize_t n = ::write(fd, testo.constData() + fatto, size_t(testo.size() - fatto));
        if (n < 0 && errno == EINTR)
            continue;
        causa = n < 0 ? errno : n == 0 ? EIO : 0;
        fatto += n > 0 ? n : 0;
    }
    if (causa == 0 && ::fsync(fd) != 0)
        causa = errno;
    if (causa == 0 && ::rename(p.constData(), QFile::encodeName(file).constData()) != 0)
        causa = errno;
    if (causa != 0)
        ::unlink(p.constData());
    ::close(fd); // its bytes are synced already
    return causa;
}

} // namespace

IniFile::IniFile(const QString& percorso) : percorso_(percorso) {}

bool IniFile::Carica()
{
    righe_.clear();
    latine_.clear();
    danneggiato_ = bom_ = crlf_ = false;
    motivo_.clear();
    QByteArray dati;
    const int causa = leggiTutto(percorso_, &dati);
    if (causa == ENOENT)
        return true;
    if (causa != 0)
        return fallito(percorso_, causa);
    bom_ = dati.startsWith("\xEF\xBB\xBF");
    dati.remove(0, bom_ ? 3 : 0);
    if (nonProfilo(dati)) {
        danneggiato_ = true;
        bom_ = false;
        return true;
    }
    const qsizetype aCapo = dati.indexOf('\n');
    crlf_ = aCapo > 0 && dati[aCapo - 1] == '\r';
    for (QByteArray& r : dati.split('\n')) {
        if (r.endsWith('\r'))
            r.chop(1);
        righe_.append(testoRiga(r));
    }
    while (!righe_.isEmpty() && righe_.last().isEmpty())
        righe_.removeLast();
    return true;
}

QString IniFile::FileScritto() const
{
    QFileInfo info(percorso_);
    for (int n = 0; n < 40; ++n) { // the system's own limit
        if (!info.isSymLink())
            return info.absoluteFilePath();
        info.setFile(info.symLinkTarget());
    }
    return QString();
}

bool IniFile::Salva()
{
    motivo_.clear();
    // The settings folder is made when missing; a linked file's is not (a
    // disk not mounted at the moment).
    QDir().mkpath(QFileInfo(percorso_).absolutePath());
    const QString file = FileScritto();
    if (file.isEmpty())
        return fallito(percorso_, ELOOP);
    const QString cartella = QFileInfo(file).absolutePath();
    if (const int causa = divieto(cartella, W_OK | X_OK))
        return fallito(cartella, causa);
    if (const int causa = divieto(file, W_OK))
        return fallito(file, causa);
    QByteArray testo = bom_ ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    const QByteArray aCapo = crlf_ ? "\r\n" : "\n";
    for (const auto& r : righe_)
        testo += latine_.value(r, r.toUtf8()) + aCapo;
    if (const int causa = scriviAccanto(file, testo))
        return fallito(file, causa);
    SincronizzaCartella(cartella); // the rename itself survives a power cut
    return true;
}

// A line in UTF-8, or else in the older programs' 8-bit character set,
// kept to be written back in it.
QString IniFile::testoRiga(const QByteArray& riga)
{
    const QString testo = QString::fromUtf8(riga);
    if (testo.toUtf8() == riga)
        return testo;
    const QString latina = QString::fromLatin1(riga);
    latine_.insert(latina, riga);
    return latina;
}

bool IniFile::fallito(const QString& file, int causa)
{
    motivo_ =
        ErroreFile(QDir::toNativeSeparators(file), std::error_code(causa, std::generic_category()))
            .Descrizione();
    return false;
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
