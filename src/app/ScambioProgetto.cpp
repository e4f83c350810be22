#include "app/ScambioProgetto.h"

#include "app/DatabaseProgetto.h"
#include "app/GestioneLavori.h"
#include "app/OperazioniFile.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "engine/ScritturaFile.h"
#include "platform/Errore.h"
#include "platform/FileProvvisori.h"
#include "platform/MessageService.h"
#include "platform/Sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace app
{
namespace
{

const QString prefissoRiparo = QStringLiteral(".salva-vecchio-");
const QString prefissoAppoggio = QStringLiteral(".salva-copia-");

// The journal of a swap. Folders are kept by name only: `riparo` inside
// the target, `appoggio` inside it too or, as older runs made it, beside it
// (the name tells which).
struct Giornale {
    int fase = 1; // 1: old files going aside; 2: the copy moving in
    QString appoggio;
    QString riparo;
    QStringList file;
    bool nuovo = false; // a new project, not a save-as (older journals lack the line)
};

QString percorsoGiornale(const QString& destinazione)
{
    return QDir(destinazione).filePath(ScambioProgetto::NomeGiornale);
}

QRegularExpression nomePrivato(const QString& prefisso)
{
    return QRegularExpression('^' + QRegularExpression::escape(prefisso) + "[A-Za-z0-9]{6}$");
}

// The copy's folder inside the target.
bool appoggioInterno(const QString& nome)
{
    return nomePrivato(prefissoAppoggio).match(nome).hasMatch();
}

// The copy's folder beside the target, named after it.
bool appoggioAccanto(const QString& destinazione, const QString& nome)
{
    const QString bersaglio = QFileInfo(QDir::cleanPath(destinazione)).fileName();
    return !bersaglio.isEmpty() && nomePrivato("." + bersaglio + ".salva-").match(nome).hasMatch();
}

QString cartellaAppoggio(const QString& destinazione, const Giornale& g)
{
    if (appoggioInterno(g.appoggio))
        return QDir(destinazione).filePath(g.appoggio);
    return QDir(QFileInfo(destinazione).absolutePath()).filePath(g.appoggio);
}

QString cartellaRiparo(const QString& destinazione, const Giornale& g)
{
    return g.riparo.isEmpty() ? QString() : QDir(destinazione).filePath(g.riparo);
}

[[noreturn]] void errore(int numero, const QString& testo)
{
    throw platform::Errore(numero, testo);
}

// Written whole and synced before the operation it announces, under a
// name of this process's own until then (one left by a kill is removed
// by the next opening).
void scriviGiornale(const QString& destinazione, const Giornale& g)
{
    const QByteArray testo = "fase=" + QByteArray::number(g.fase) +
                             "\nappoggio=" + g.appoggio.toUtf8() + "\nriparo=" + g.riparo.toUtf8() +
                             "\nfile=" + g.file.join('/').toUtf8() + "\n" +
                             (g.nuovo ? "comando=nuovo\n" : "");
    engine::ScritturaFile::ScriviIntero(percorsoGiornale(destinazione), testo);
    platform::SincronizzaCartella(destinazione);
}

// Reads a journal; false when it is not one this program wrote (then
// nothing it names is touched).
bool leggiGiornale(const QString& destinazione, Giornale& g)
{
    QFile file(percorsoGiornale(destinazione));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QString& riga : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString chiave = riga.section('=', 0, 0);
        const QString valore = riga.section('=', 1);
        if (chiave == QLatin1String("fase"))
            g.fase = valore.toInt();
        else if (chiave == QLatin1String("appoggio"))
            g.appoggio = valore;
        else if (chiave == QLatin1String("riparo"))
            g.riparo = valore;
        else if (chiave == QLatin1String("file"))
            g.file = valore.split('/', Qt::SkipEmptyParts);
        else if (chiave == QLatin1String("comando"))
            g.nuovo = valore == QLatin1String("nuovo");
    }
    const QStringList noti = FileDelProgetto();
    for (const QString& f : g.file)
        if (!noti.contains(f))
            return false;
    return (g.fase == 1 || g.fase == 2) &&
           (appoggioInterno(g.appoggio) || appoggioAccanto(destinazione, g.appoggio)) &&
           (g.riparo.isEmpty() || nomePrivato(prefissoRiparo).match(g.riparo).hasMatch());
}

// The names in moving order: the project database last.
QStringList databaseUltimo(QStringList nomi)
{
    const QString db = QString::fromLatin1(NomeFileProgetto);
    if (nomi.removeAll(db) > 0)
        nomi << db;
    return nomi;
}

void spostaTutti(const QString& da, const QString& a, const QStringList& nomi)
{
    for (const QString& nome : nomi) {
        const QString file = QDir(da).filePath(nome);
        if (RinominaFile(file, QDir(a).filePath(nome)))
            continue;
        ErroreOperazione(errno, file, CaricaTesto(1029).arg(file, a)); // "Cannot move %1 to %2"
    }
}

// Removes the project's files from a private folder, then the folder if
// nothing else is in it.
void svuotaCartella(const QString& cartella)
{
    if (cartella.isEmpty() || !QFileInfo(cartella).isDir())
        return;
    // The project's files and the working files made beside them (partial
    // copies, journals, a graphic database being made).
    static const QStringList basi = {QString::fromLatin1(NomeFileProgetto), "DBCMain", "DBCCalid",
                                     "DBCAppoggio", "DBCGrid"};
    for (const QString& file : QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System))
        for (const QString& base : basi)
            if (file.startsWith(base, Qt::CaseInsensitive)) {
                RimuoviFile(QDir(cartella).filePath(file));
                break;
            }
    // The partial copies of writers that no longer run.
    platform::RimuoviProvvisoriAbbandonati(cartella);
    QDir().rmdir(cartella);
}

// The copy is in: the old files and the private folders go, the journal last.
void completa(const QString& destinazione, const Giornale& g)
{
    svuotaCartella(cartellaRiparo(destinazione, g));
    svuotaCartella(cartellaAppoggio(destinazione, g));
    RimuoviFile(percorsoGiornale(destinazione));
}

// Puts the old project back. Once the copy was moving in, every project
// file in the target came from the copy (the old ones were all aside).
// Returns false when some old file could not be put back.
bool annulla(const QString& destinazione, const Giornale& g)
{
    const QString appoggio = cartellaAppoggio(destinazione, g);
    if (g.fase == 2)
        for (const QString& nome : g.file) {
            const QString file = QDir(destinazione).filePath(nome);
            if (QFileInfo(file).isFile() && !QFileInfo(QDir(appoggio).filePath(nome)).isFile())
                RimuoviFile(file);
        }
    bool rimessi = true;
    if (const QString riparo = cartellaRiparo(destinazione, g); !riparo.isEmpty())
        for (const QString& nome : FileDelProgettoIn(riparo))
            if (!RinominaFile(QDir(riparo).filePath(nome), QDir(destinazione).filePath(nome)))
                rimessi = false;
    if (!rimessi)
        return false;
    svuotaCartella(cartellaRiparo(destinazione, g));
    svuotaCartella(appoggio);
    RimuoviFile(percorsoGiornale(destinazione));
    return true;
}

QString testoRimastiIn(const QString& destinazione, const QString& riparo)
{
    return CaricaTesto(800).arg(destinazione, riparo); // the files have been left in
}

void avvisa(const QString& testo)
{
    platform::MsgBox(testo, platform::Pulsanti::OK, platform::Icona::Esclamazione);
}

} // namespace

ScambioProgetto::ScambioProgetto(const QString& destinazione, const QString& appoggio,
                                 QStringList file, bool nuovo)
    : destinazione_(QDir::cleanPath(destinazione)), appoggio_(QDir::cleanPath(appoggio)),
      file_(std::move(file)), nuovo_(nuovo)
{
}

void ScambioProgetto::Esegui()
{
    // The copy's names in its folder are durable before any of them moves.
    platform::SincronizzaCartella(appoggio_);
    const QStringList vecchi = FileDelProgettoIn(destinazione_);
    Giornale g{1, QFileInfo(appoggio_).fileName(), QString(), file_, nuovo_};
    if (!vecchi.isEmpty())
        g.riparo = QFileInfo(NomeCartellaLibera(destinazione_, prefissoRiparo)).fileName();
    // The journal names the folder for the old files before it is made: a
    // kill never leaves a folder that no journal names.
    scriviGiornale(destinazione_, g);
    if (!g.riparo.isEmpty() &&
        ::mkdir(QFile::encodeName(cartellaRiparo(destinazione_, g)).constData(), 0700) != 0) {
        const int causa = errno;
        RimuoviFile(percorsoGiornale(destinazione_));
        ErroreOperazione(causa, destinazione_,
                         CaricaTesto(1028).arg(destinazione_)); // "Cannot write in the folder %1"
    }
    try {
        spostaTutti(destinazione_, cartellaRiparo(destinazione_, g), databaseUltimo(vecchi));
        platform::SincronizzaCartella(cartellaRiparo(destinazione_, g));
        g.fase = 2;
        scriviGiornale(destinazione_, g);
        spostaTutti(appoggio_, destinazione_, databaseUltimo(file_));
        platform::SincronizzaCartella(destinazione_);
    } catch (const std::exception& e) {
        QString motivo = QString::fromStdString(e.what());
        const int numero = dynamic_cast<const platform::Errore*>(&e)
                               ? static_cast<const platform::Errore&>(e).Numero()
                               : platform::codici::PermessoNegato;
        if (!annulla(destinazione_, g))
            motivo += '\n' + testoRimastiIn(destinazione_, cartellaRiparo(destinazione_, g));
        errore(numero, motivo);
    }
    completa(destinazione_, g);
}

bool ScambioInterrotto(const QString& cartella)
{
    return QFileInfo(percorsoGiornale(cartella)).isFile();
}

Ripresa RiprendiScambioInterrotto(const QString& cartella)
{
    const QString destinazione = QDir::cleanPath(cartella);
    if (!ScambioInterrotto(destinazione))
        return Ripresa::Nessuna;
    Giornale g;
    if (!leggiGiornale(destinazione, g)) {
        // An interrupted save the program does not recognise.
        avvisa(CaricaTesto(801).arg(destinazione, percorsoGiornale(destinazione)));
        return Ripresa::NonRiuscita;
    }
    const QString db = QString::fromLatin1(NomeFileProgetto);
    if (g.fase == 2 && QFileInfo(QDir(destinazione).filePath(db)).isFile() &&
        !QFileInfo(QDir(cartellaAppoggio(destinazione, g)).filePath(db)).isFile()) {
        completa(destinazione, g);
        // The save-as, or the new project, has been completed.
        avvisa(CaricaTesto(g.nuovo ? 1374 : 802).arg(destinazione));
        return Ripresa::Completata;
    }
    if (!annulla(destinazione, g)) {
        avvisa(CaricaTesto(799).arg(destinazione) + '\n' + // could not be undone
               testoRimastiIn(destinazione, cartellaRiparo(destinazione, g)));
        return Ripresa::NonRiuscita;
    }
    avvisa(CaricaTesto(g.nuovo ? 1375 : 803).arg(destinazione)); // it has been undone
    return Ripresa::Annullata;
}

QString NuovaCartellaAppoggio(const QString& destinazione)
{
    const QString d = QDir::cleanPath(destinazione);
    if (QFileInfo(d).isDir())
        return NomeCartellaLibera(d, prefissoAppoggio);
    return NomeCartellaLibera(QFileInfo(d).absolutePath(),
                              "." + QFileInfo(d).fileName() + QStringLiteral(".salva-"));
}

QString NomeCartellaLibera(const QString& genitore, const QString& prefisso)
{
    static const QLatin1String cifre(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString percorso;
    do {
        QString nome = prefisso;
        for (int i = 0; i < 6; ++i)
            nome += cifre[QRandomGenerator::global()->bounded(int(cifre.size()))];
        percorso = QDir(genitore).filePath(nome);
    } while (QFileInfo::exists(percorso));
    return percorso;
}

namespace
{
QString percorsoRecordCopia(const QString& sorgente)
{
    return QDir(sorgente).filePath(NomeRecordCopia);
}
} // namespace

void RegistraCopiaInCorso(const QString& sorgente, const QString& appoggio,
                          const QString& destinazione)
{
    const QByteArray testo = "appoggio=" + QDir::cleanPath(appoggio).toUtf8() +
                             "\ndestinazione=" + QDir::cleanPath(destinazione).toUtf8() + "\n";
    engine::ScritturaFile::ScriviIntero(percorsoRecordCopia(sorgente), testo);
    platform::SincronizzaCartella(sorgente);
}

void ChiudiCopiaInCorso(const QString& sorgente)
{
    RimuoviFile(percorsoRecordCopia(sorgente));
}

void RimuoviCopiaInterrotta(const QString& sorgente)
{
    QFile file(percorsoRecordCopia(sorgente));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString appoggio, destinazione;
    for (const QString& riga : QString::fromUtf8(file.readAll()).split('\n')) {
        if (riga.startsWith(QLatin1String("appoggio=")))
            appoggio = riga.section('=', 1);
        else if (riga.startsWith(QLatin1String("destinazione=")))
            destinazione = riga.section('=', 1);
    }
    file.close();
    // Ours: inside the target, or beside it named after it.
    const QString nome = QFileInfo(appoggio).fileName();
    const QString dove = QFileInfo(appoggio).absolutePath();
    const bool interno = dove == QDir::cleanPath(destinazione) && appoggioInterno(nome);
    const bool accanto =
        dove == QFileInfo(destinazione).absolutePath() && appoggioAccanto(destinazione, nome);
    if (!QDir::isAbsolutePath(appoggio) || !QDir::isAbsolutePath(destinazione) ||
        !(interno || accanto))
        return;
    // A swap in progress owns the copy: the target's opening settles it.
    if (!ScambioInterrotto(destinazione))
        svuotaCartella(appoggio);
    RimuoviFile(percorsoRecordCopia(sorgente));
}

} // namespace app
