#include "app/GestioneLavori.h"

#include "app/Appoggio.h"
#include "app/BloccoProgetto.h"
#include "app/ConversioneLavoro.h"
#include "app/CopiaDiSicurezza.h"
#include "app/DatabaseProgetto.h"
#include "app/GestioneErrori.h"
#include "app/Impostazioni.h"
#include "app/InterfacciaProgetto.h"
#include "app/OperazioniFile.h"
#include "app/RegistroLavori.h"
#include "app/ScambioProgetto.h"
#include "app/TabellaStringhe.h"
#include "app/mGestioneProgetti.h"
#include "app/mMain.h"
#include "app/modGenerale.h"
#include "platform/Errore.h"
#include "platform/FileProvvisori.h"
#include "platform/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>
#include <unistd.h>

namespace app
{
namespace
{

std::function<void(mGestioneProgetti&)>& esecuzioneGestione()
{
    static std::function<void(mGestioneProgetti&)> f;
    return f;
}

QString cartellaPulita(const QString& cartella)
{
    return QDir::cleanPath(QFileInfo(cartella).absoluteFilePath());
}

void attiva(QWidget* finestra)
{
    mMain* m = FinestraPrincipale();
    if (auto* sotto = qobject_cast<QMdiSubWindow*>(finestra->parentWidget()); sotto && m)
        m->areaMdi()->setActiveSubWindow(sotto);
}

// Creates, registers, sets up and shows the window of a project folder;
// the window's registry entry keeps the folder's lock.
InterfacciaProgetto* creaFinestra(const QString& cartella, bool esistente,
                                  std::unique_ptr<QLockFile>& blocco)
{
    InterfacciaProgetto* progetto = CreaFinestraProgetto();
    if (!progetto)
        throw platform::Errore(platform::codici::OggettoNonImpostato,
                               QStringLiteral("Nessuna finestra di progetto disponibile"));
    QWidget* finestra = progetto->Finestra();
    const int indice = TrovaIndiceLibero();
    RegistraLavoro(indice, finestra);
    const QString fileDb = cartella + '/' + NomeFileProgetto;
    try {
        progetto->SetNomeFileLavoro(fileDb);
        progetto->SetNomeDirLavoro(cartella + '/');
        progetto->SetNomeFileLavoroTemp(fileDb);
        progetto->SetTag(QString::number(indice));
        finestra->setWindowTitle(QFileInfo(cartella).fileName());
        progetto->AssegnaDatabaseName(esistente);
    } catch (...) {
        LiberaLavoro(indice);
        delete finestra;
        throw;
    }
    AffidaBlocco(indice, std::move(blocco));
    if (mMain* m = FinestraPrincipale()) {
        QMdiSubWindow* sotto = m->areaMdi()->addSubWindow(finestra);
        sotto->setAttribute(Qt::WA_DeleteOnClose);
        // Its normal size, which a maximised window goes back to when restored.
        const QSize area = m->areaMdi()->viewport()->size();
        sotto->resize((area * 3 / 4).expandedTo(DimensioniMinimeProgetto));
        sotto->show();
        m->areaMdi()->setActiveSubWindow(sotto);
    } else {
        finestra->show();
    }
    AbilitaComandiLavoro(true);
    return progetto;
}

// "The new project has been created in %1, but it could not be opened:"
constexpr int kNuovoNonAperto = 1407;

void avvisa(const QString& testo)
{
    platform::MsgBox(testo, platform::Pulsanti::OK, platform::Icona::Esclamazione);
}

// Creates the folder (and its parents); the system's reason on failure.
void creaCartella(const QString& cartella)
{
    std::error_code codice;
    std::filesystem::create_directories(cartella.toStdString(), codice);
    if (codice)
        throw platform::ErroreFile(cartella, codice);
}

// A file the program could not remove or put in place, in the user's language.
[[noreturn]] void erroreFile(int numero, const QString& file)
{
    throw platform::Errore(numero, CaricaTesto(794).arg(file)); // "Cannot write %1"
}

// The longest path the program makes inside a project folder (its hidden
// working names included), and what it adds to a project's name for the
// private folder of a save-as beside it ("." + name + ".salva-XXXXXX").
constexpr qsizetype percorsoInterno = 64;
constexpr qsizetype aggiuntaAlNome = 14;

// A limit of the file system where a folder would be made (its nearest
// existing ancestor answers).
long limite(const QString& cartella, int nome, long predefinito)
{
    QString c = cartella;
    while (!c.isEmpty() && !QFileInfo(c).isDir() && c != QFileInfo(c).path())
        c = QFileInfo(c).path();
    const long v = ::pathconf(QFile::encodeName(c).constData(), nome);
    return v > 0 ? v : predefinito;
}

// A new project made whole in a private folder inside the target (made
// first), named by a record in the target: what a kill leaves of it goes
// at the target's next opening. The window that sets it up is hidden and
// deleted once it is done.
std::unique_ptr<Appoggio> preparaNuovo(const QString& cartella)
{
    creaCartella(cartella);
    const QString master = AssicuraMaster();
    auto appoggio = std::make_unique<Appoggio>(cartella, cartella);
    CopiaFileSincronizzata(master, QDir(appoggio->path()).filePath(NomeFileProgetto));
    InterfacciaProgetto* progetto = CreaFinestraProgetto();
    if (!progetto)
        throw platform::Errore(platform::codici::OggettoNonImpostato,
                               QStringLiteral("Nessuna finestra di progetto disponibile"));
    const std::unique_ptr<QWidget> finestra(progetto->Finestra());
    progetto->PreparaNuovoProgetto(appoggio->path() + '/');
    return appoggio;
}

// The new project takes the old one's place in the one journaled swap; a
// swap that fails puts the old project back and removes the copy.
void scambiaNuovo(const QString& cartella, std::unique_ptr<Appoggio>& appoggio)
{
    if (!appoggio) // a retry after a swap that failed
        appoggio = preparaNuovo(cartella);
    const std::unique_ptr<Appoggio> copia = std::move(appoggio);
    copia->Scambia(FileDelProgettoIn(copia->path()), true);
}

} // namespace

void TogliAbbandonati(const QString& cartella, const QLockFile* blocco)
{
    const QString f = cartellaPulita(cartella);
    std::unique_ptr<QLockFile> proprio;
    if (!blocco) {
        if (!QFileInfo(f).isDir())
            return;
        proprio = PrendiBlocco(f);
        if (!proprio->isLocked())
            return;
    }
    IgnoraErrori([&] { RimuoviCopiaInterrotta(f); });
    platform::RimuoviProvvisoriAbbandonati(f);
    // The backup copies conversions killed while they copied left beside it,
    // of any project of the parent folder.
    RimuoviCopieInterrotte(f);
    // The master's copy an older File > New made beside the project.
    QFile::remove(f + "/." + NomeFileProgetto + ".nuovo");
}

bool ControllaCartellaLavoro(const QString& cartella)
{
    const QString nativa = QDir::toNativeSeparators(cartella);
    if (!QFileInfo(cartella).isDir()) {
        avvisa(CaricaTesto(807).arg(nativa)); // the folder does not exist
        return false;
    }
    if (!QFileInfo::exists(AggiungiBarra(cartella) + NomeFileProgetto)) {
        // The folder holds no project.
        avvisa(CaricaTesto(808).arg(nativa, QLatin1String(NomeFileProgetto)));
        return false;
    }
    return true;
}

bool PuoAprireLavoro(const QString& cartella)
{
    const QString f = cartellaPulita(cartella);
    // An interrupted save-as is mended by the open itself, not judged before.
    if (ScambioInterrotto(f))
        return true;
    return ControllaCartellaLavoro(f) && VerificaStatoLavoro(f + '/' + NomeFileProgetto);
}

bool NomeProgettoValido(const QString& genitore, const QString& nome)
{
    if (!mGestioneProgetti::NomeValido(nome))
        return false;
    const QString base = cartellaPulita(genitore);
    const qsizetype byteNome = QFile::encodeName(nome).size();
    const qsizetype byteBase = QFile::encodeName(base).size();
    return byteNome + aggiuntaAlNome <= limite(base, _PC_NAME_MAX, 255) &&
           byteBase + 1 + byteNome + 1 + percorsoInterno < limite(base, _PC_PATH_MAX, 4096);
}

bool CartellaNelGenitore(const QString& cartella, const QString& genitore)
{
    const QString c = cartellaPulita(cartella);
    const QString nome = QFileInfo(c).fileName();
    return !genitore.isEmpty() && mGestioneProgetti::NomeValido(nome) &&
           QFileInfo(c).absolutePath() == cartellaPulita(genitore);
}

QStringList FileDelProgettoIn(const QString& cartella)
{
    QStringList file;
    for (const QString& nome : FileDelProgetto())
        if (QFileInfo(QDir(cartella).filePath(nome)).isFile())
            file << nome;
    return file;
}

QStringList FileDelProgetto()
{
    QStringList file{QString::fromLatin1(NomeFileProgetto),
                     QString::fromLatin1(NomeFileProgetto) + "-journal"};
    for (const char* nome : {"DBCMain", "DBCCalid", "DBCAppoggio", "DBCGrid"})
        for (const char* estensione : {".dbf", ".ndx", ".dbf-journal"})
            file << QString::fromLatin1(nome) + estensione;
    return file;
}

bool MostraGestioneProgetti(mGestioneProgetti& dialogo)
{
    if (esecuzioneGestione())
        esecuzioneGestione()(dialogo);
    else
        dialogo.exec();
    return dialogo.ChiusoConOK;
}

void ImpostaEsecuzioneGestione(std::function<void(mGestioneProgetti&)> f)
{
    esecuzioneGestione() = std::move(f);
}

InterfacciaProgetto* ApriLavoro(const QString& cartella, std::unique_ptr<QLockFile> blocco)
{
    const QString f = cartellaPulita(cartella);
    if (QWidget* aperta = FinestraDelLavoro(f)) {
        attiva(aperta);
        return dynamic_cast<InterfacciaProgetto*>(aperta);
    }
    if (!blocco && !BloccaProgetto(f, blocco))
        return nullptr;
    if (RiprendiScambioInterrotto(f) == Ripresa::NonRiuscita)
        return nullptr;
    TogliAbbandonati(f, blocco.get());
    // Once an interrupted save-as is mended: the folder, then its database.
    if (!ControllaCartellaLavoro(f) || !ControllaVersioneLavoro(f, f + '/' + NomeFileProgetto))
        return nullptr;
    return creaFinestra(f, true, blocco);
}

InterfacciaProgetto* ApriProgettoFatto(const QString& cartella, std::unique_ptr<QLockFile> blocco,
                                       int testo, int* detto)
{
    try {
        return ApriLavoro(cartella, std::move(blocco));
    } catch (const std::exception& e) {
        // Titled as the error box titles the cause.
        const auto* errore = dynamic_cast<const platform::Errore*>(&e);
        if (errore && detto)
            *detto = errore->Numero();
        platform::MsgBox(CaricaTesto(testo).arg(cartella) + '\n' + MotivoErrore(e),
                         platform::Pulsanti::OK, platform::Icona::Esclamazione,
                         errore ? TitoloMostraErrore(errore->Numero()) : QString());
        return nullptr;
    }
}

void ApriLavoro2()
{
    const QString etichetta = QStringLiteral("Apri lavoro 2");
    mGestioneProgetti dialogo(FinestraPrincipale());
    IgnoraErrori([&] { dialogo.setWindowTitle(CaricaTesto(530)); });
    dialogo.ImpostaGestione(false, IMPOSTAZIONI.LAVORI);
    dialogo.ProgettoCorrente.clear();
    dialogo.AperturaProgetto = true;
    if (!MostraGestioneProgetti(dialogo))
        return;
    const QString cartella = dialogo.FilePath;
    if (QWidget* aperta = FinestraDelLavoro(cartella)) {
        attiva(aperta);
        return;
    }
    // An open that is going to fail (damaged, missing, held by another copy
    // of the program) leaves the open projects alone; what killed writers
    // left in the folder goes all the same, as when it is opened by path.
    const QString f = cartellaPulita(cartella);
    std::unique_ptr<QLockFile> blocco;
    if (QFileInfo(f).isDir() && !BloccaProgetto(f, blocco))
        return;
    if (blocco)
        TogliAbbandonati(f, blocco.get());
    if (!PuoAprireLavoro(cartella))
        return;
    ConGestioneErrori(etichetta, [] { ChiudiTuttiLavori(); });
    ConGestioneErrori(etichetta, [&] { ApriLavoro(cartella, std::move(blocco)); });
}

void CancellaTutto(const QString& cartella, const QStringList& tranne)
{
    for (const QString& nome : FileDelProgettoIn(cartella)) {
        const QString file = AggiungiBarra(cartella) + nome;
        if (!tranne.contains(nome) && !RimuoviFile(file))
            erroreFile(platform::codici::PermessoNegato, file);
    }
}

void NuovoLavoro2()
{
    const QString etichetta = QStringLiteral("Nuovo lavoro 2");
    mGestioneProgetti dialogo(FinestraPrincipale());
    dialogo.ImpostaGestione(true, IMPOSTAZIONI.LAVORI);
    dialogo.ProgettoCorrente.clear();
    dialogo.AperturaProgetto = false;
    if (!MostraGestioneProgetti(dialogo))
        return;
    const QString cartella = cartellaPulita(dialogo.FilePath);
    if (!CartellaNelGenitore(cartella, dialogo.CartellaGenitore()) ||
        !NomeProgettoValido(dialogo.CartellaGenitore(), QFileInfo(cartella).fileName())) {
        platform::MsgBox(CaricaTesto(133), platform::Pulsanti::OK, platform::Icona::Esclamazione);
        return;
    }
    // A folder open here is already locked and mended by its window; any
    // other is locked and mended first.
    std::unique_ptr<QLockFile> blocco;
    if (!FinestraDelLavoro(cartella)) {
        if (!ConGestioneErrori(etichetta, [&] { creaCartella(cartella); }) ||
            !BloccaProgetto(cartella, blocco) ||
            RiprendiScambioInterrotto(cartella) == Ripresa::NonRiuscita)
            return;
        TogliAbbandonati(cartella, blocco.get());
    }
    // The new project is made whole before anything is closed or replaced:
    // one that cannot be made leaves the open projects and the old project
    // whole.
    std::unique_ptr<Appoggio> appoggio;
    if (!ConGestioneErrori(etichetta, [&] { appoggio = preparaNuovo(cartella); }))
        return;
    ConGestioneErrori(etichetta, [] { ChiudiTuttiLavori(); });
    if (FinestraDelLavoro(cartella) || (!blocco && !BloccaProgetto(cartella, blocco)))
        return;
    if (!ConGestioneErrori(etichetta, [&] { scambiaNuovo(cartella, appoggio); }))
        return;
    ApriProgettoFatto(cartella, std::move(blocco), kNuovoNonAperto);
}

} // namespace app
