#include "platform/IniFile.h"

#include "platform/Errore.h"
#include "platform/FileProvvisori.h"
#include "platform/Sistema.h"
#include "platform/TestiMessaggi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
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

// The value of a key's line, read trimmed.
QString valoreRiga(const QString& riga)
{
    return riga.mid(riga.indexOf('=') + 1).trimmed();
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

// The cause given for a path that holds no regular file (a pipe, a device,
// a socket): the system has none of its own.
constexpr int kNonRegolare = -1;

// 0, or why a file of that mode is not one to read or write as a profile.
int causaTipo(mode_t modo)
{
    return S_ISREG(modo) ? 0 : S_ISDIR(modo) ? EISDIR : kNonRegolare;
}

// The file's bytes; 0, or the cause when it cannot be read. Opened without
// waiting (a pipe with no writer), and read only when it is a regular file
// (a device may never end).
int leggiTutto(const QString& percorso, QByteArray* dati)
{
    const QByteArray p = QFile::encodeName(percorso);
    const int fd = ::open(p.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat s {
    };
    if (fd < 0) {
        const int causa = errno; // a socket cannot be opened at all
        return causa == ENXIO && ::stat(p.constData(), &s) == 0 && causaTipo(s.st_mode) != 0
                   ? causaTipo(s.st_mode)
                   : causa;
    }
    int causa = ::fstat(fd, &s) != 0 ? errno : causaTipo(s.st_mode);
    char blocco[16384];
    while (causa == 0) {
        const ssize_t n = ::read(fd, blocco, sizeof blocco);
        if (n == 0)
            break;
        if (n < 0 && errno != EINTR)
            causa = errno;
        else if (n > 0)
            dati->append(blocco, n);
    }
    ::close(fd);
    return causa;
}

// The file `percorso` leads to as the system finds it: the real folder of
// each name, a link's relative target taken from the real folder that holds
// the link, at most 40 links. 0 and the file in *file (a last name not there
// yet is the file to make), or the system's cause.
int risolvi(const QString& percorso, QByteArray* file)
{
    QByteArray p = QFile::encodeName(
        QDir::isAbsolutePath(percorso) ? percorso : QDir::currentPath() + '/' + percorso);
    for (int collegamenti = 0;; ++collegamenti) {
        const qsizetype barra = p.lastIndexOf('/');
        char reale[PATH_MAX];
        if (!::realpath(barra == 0 ? "/" : p.left(barra).constData(), reale))
            return errno;
        const QByteArray cartella(reale);
        *file = (cartella == "/" ? QByteArray() : cartella) + '/' + p.mid(barra + 1);
        struct stat s {
        };
        if (::lstat(file->constData(), &s) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(s.st_mode))
            return 0;
        if (collegamenti == 40) // the system's own limit
            return ELOOP;
        char bersaglio[PATH_MAX];
        const ssize_t n = ::readlink(file->constData(), bersaglio, sizeof bersaglio);
        if (n < 0)
            return errno;
        if (n == ssize_t(sizeof bersaglio))
            return ENAMETOOLONG;
        p = QByteArray(bersaglio, n);
        if (!p.startsWith('/'))
            p = cartella + '/' + p;
    }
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
    if (accesso == W_OK && causaTipo(s.st_mode) != 0)
        return causaTipo(s.st_mode); // never a pipe or a device replaced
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
    coda_.clear();
    datiDanneggiati_.clear();
    danneggiato_ = bom_ = false;
    aCapo_ = "\n";
    causa_ = 0;
    QByteArray dati;
    const int causa = leggiTutto(percorso_, &dati);
    if (causa == ENOENT)
        return true;
    if (causa != 0)
        return fallito(percorso_, causa);
    const QByteArray letti = dati;
    bom_ = dati.startsWith("\xEF\xBB\xBF");
    dati.remove(0, bom_ ? 3 : 0);
    // A DOS end-of-file mark ends the text: what follows it is no setting.
    if (const qsizetype fine = dati.indexOf('\x1A'); fine >= 0) {
        coda_ = dati.mid(fine);
        dati.truncate(fine);
    }
    if (nonProfilo(dati)) {
        danneggiato_ = true;
        bom_ = false;
        coda_.clear();
        datiDanneggiati_ = letti;
        return true;
    }
    QList<QByteArray> pezzi = dati.split('\n');
    if (pezzi.last().isEmpty()) // after the last line end
        pezzi.removeLast();
    qsizetype crlf = 0;
    for (qsizetype i = 0; i < pezzi.size(); ++i) {
        Riga riga;
        riga.dati = pezzi[i];
        riga.letta = true;
        if (i + 1 < pezzi.size() || dati.endsWith('\n')) {
            const bool cr = riga.dati.endsWith('\r');
            riga.dati.chop(cr ? 1 : 0);
            riga.fine = cr ? "\r\n" : "\n";
            crlf += cr ? 1 : 0;
        }
        // UTF-8, or else the older programs' 8-bit character set.
        riga.testo = QString::fromUtf8(riga.dati);
        if (riga.testo.toUtf8() != riga.dati)
            riga.testo = QString::fromLatin1(riga.dati);
        righe_.append(riga);
    }
    // The program's lines end as most of the file's do (as the first, when as many).
    const qsizetype lf =
        std::count_if(righe_.cbegin(), righe_.cend(), [](const Riga& r) { return r.fine == "\n"; });
    if (crlf > lf || (crlf == lf && crlf > 0 && righe_.first().fine == "\r\n"))
        aCapo_ = "\r\n";
    return true;
}

QString IniFile::FileScritto(int* causa) const
{
    QByteArray file;
    const int c = risolvi(percorso_, &file);
    if (causa)
        *causa = c;
    return c == 0 ? QFile::decodeName(file) : QString();
}

bool IniFile::Scrivibile()
{
    return !fileDaScrivere().isEmpty();
}

QString IniFile::fileDaScrivere()
{
    causa_ = 0;
    int causa = 0;
    const QString file = FileScritto(&causa);
    if (file.isEmpty()) {
        fallito(percorso_, causa);
        return QString();
    }
    const QString cartella = QFileInfo(file).absolutePath();
    if (const int c = divieto(cartella, W_OK | X_OK)) {
        fallito(cartella, c);
        return QString();
    }
    if (const int c = divieto(file, W_OK)) {
        fallito(file, c);
        return QString();
    }
    return file;
}

bool IniFile::Salva()
{
    // The settings folder is made when missing; a linked file's is not (a
    // disk not mounted at the moment).
    QDir().mkpath(QFileInfo(percorso_).absolutePath());
    const QString file = fileDaScrivere();
    if (file.isEmpty())
        return false;
    QByteArray testo = bom_ ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const Riga& r : righe_)
        testo += (r.letta ? r.dati : r.testo.toUtf8()) + (r.fine.isEmpty() ? aCapo_ : r.fine);
    testo += coda_;
    if (const int causa = scriviAccanto(file, testo))
        return fallito(file, causa);
    SincronizzaCartella(QFileInfo(file).absolutePath()); // the rename itself survives a power cut
    return true;
}

bool IniFile::fallito(const QString& file, int causa)
{
    fileMotivo_ = file;
    causa_ = causa;
    return false;
}

QString IniFile::Motivo() const
{
    if (causa_ == 0)
        return QString();
    const QString file = QDir::toNativeSeparators(fileMotivo_);
    if (causa_ == kNonRegolare)
        return QStringLiteral("«%1»: %2")
            .arg(file, TestoMessaggio(1394, "the name is that of a device, a pipe or a socket, "
                                            "not of a file"));
    return ErroreFile(file, std::error_code(causa_, std::generic_category())).Descrizione();
}

int IniFile::rigaSezione(const QString& sezione) const
{
    QString nome;
    for (int i = 0; i < righe_.size(); ++i)
        if (eSezione(righe_[i].testo, &nome) && nome.compare(sezione, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniFile::rigaChiave(const QString& sezione, const QString& chiave) const
{
    const int inizio = rigaSezione(sezione);
    if (inizio < 0)
        return -1;
    for (int i = inizio + 1; i < righe_.size() && !eSezione(righe_[i].testo); ++i)
        if (eChiave(righe_[i].testo, chiave))
            return i;
    return -1;
}

QString IniFile::Leggi(const QString& sezione, const QString& chiave,
                       const QString& predefinito) const
{
    const int i = rigaChiave(sezione, chiave);
    if (i < 0)
        return predefinito;
    return valoreRiga(righe_[i].testo);
}

bool IniFile::Contiene(const QString& sezione, const QString& chiave) const
{
    return rigaChiave(sezione, chiave) >= 0;
}

void IniFile::Scrivi(const QString& sezione, const QString& chiave, const QString& valore)
{
    const Riga riga(chiave + '=' + valore);
    const int i = rigaChiave(sezione, chiave);
    if (i >= 0) {
        if (valoreRiga(righe_[i].testo) != valore) // a line that keeps its value keeps its bytes
            righe_[i] = riga;
        return;
    }
    int inizio = rigaSezione(sezione);
    if (inizio < 0) {
        if (!righe_.isEmpty() && !righe_.last().testo.trimmed().isEmpty())
            righe_.append(Riga{});
        righe_.append(Riga('[' + sezione + ']'));
        righe_.append(riga);
        return;
    }
    // After the section's last key (blank lines at its end stay after).
    int fine = inizio + 1;
    while (fine < righe_.size() && !eSezione(righe_[fine].testo))
        ++fine;
    int dopo = fine;
    while (dopo > inizio + 1 && righe_[dopo - 1].testo.trimmed().isEmpty())
        --dopo;
    righe_.insert(dopo, riga);
}

} // namespace platform
