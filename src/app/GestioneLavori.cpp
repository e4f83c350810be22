#include "app/GestioneLavori.h"

#include "app/BloccoProgetto.h"
#include "app/ConversioneLavoro.h"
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
#include "platform/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <unistd.h>

namespace app
{
namespace
{

std::function<void(mGestioneProgetti&)>& esecuzione()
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
        sotto->show();
        m->areaMdi()->setActiveSubWindow(sotto);
    } else {
        finestra->show();
    }
    AbilitaComandiLavoro(true);
    return progetto;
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

// The files of a new project made in a folder that may hold an old one.
struct FileNuovoProgetto {
    explicit FileNuovoProgetto(const QString& c)
        : cartella(c), fileDb(c + '/' + NomeFileProgetto),
          copia(c + "/." + NomeFileProgetto + ".nuovo"), giornale(fileDb + "-journal"),
          giornaleVecchio(c + "/." + NomeFileProgetto + "-journal.vecchio")
    {
    }

    // The master, copied beside the project database.
    void CopiaMaster() const
    {
        if (!QDir().mkpath(cartella))
            throw platform::Errore(platform::codici::PercorsoNonTrovato,
                                   QStringLiteral("Impossibile creare la cartella ") + cartella);
        const QString master = AssicuraMaster();
        QFile::remove(copia);
        if (!QFile::copy(master, copia))
            throw platform::Errore(platform::codici::FileNonTrovato,
                                   QStringLiteral("Impossibile copiare ") + master);
    }

    // The copy takes the old database's place in one rename; an old journal
    // is set aside first (it must never meet the new database).
    void SostituisciDatabase() const
    {
        QFile::remove(giornaleVecchio);
        if (QFileInfo(giornale).isFile() && !RinominaFile(giornale, giornaleVecchio))
            throw platform::Errore(platform::codici::PermessoNegato,
                                   QStringLiteral("Impossibile cancellare ") + giornale);
        if (!SostituisciFile(copia, fileDb)) {
            if (QFileInfo(giornaleVecchio).isFile())
                RinominaFile(giornaleVecchio, giornale);
            throw platform::Errore(platform::codici::AccessoPercorso,
                                   QStringLiteral("Impossibile creare ") + fileDb);
        }
        QFile(fileDb).setPermissions(QFile(fileDb).permissions() | QFileDevice::WriteOwner);
    }

    // The old project's other files.
    void TogliFileVecchi() const
    {
        CancellaTutto(cartella, {QString::fromLatin1(NomeFileProgetto)});
        if (QFileInfo(giornaleVecchio).isFile() && !RimuoviFile(giornaleVecchio))
            throw platform::Errore(platform::codici::PermessoNegato,
                                   QStringLiteral("Impossibile cancellare ") + giornaleVecchio);
    }

    QString cartella, fileDb, copia, giornale, giornaleVecchio;
};

} // namespace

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

QStringList FileDelProgetto()
{
    QStringList file{QString::fromLatin1(NomeFileProgetto),
                     QString::fromLatin1(NomeFileProgetto) + "-journal"};
    for (const char* nome : {"DBCMain", "DBCCalid", "DBCAppoggio", "DBCGrid"})
        for (const char* estensione : {".dbf", ".ndx"})
            file << QString::fromLatin1(nome) + estensione;
    return file;
}

bool MostraGestioneProgetti(mGestioneProgetti& dialogo)
{
    if (esecuzione())
        esecuzione()(dialogo);
    else
        dialogo.exec();
    return dialogo.ChiusoConOK;
}

void ImpostaEsecuzioneGestione(std::function<void(mGestioneProgetti&)> f)
{
    esecuzione() = std::move(f);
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
    if (!ControllaVersioneLavoro(f, f + '/' + NomeFileProgetto))
        return nullptr;
    return creaFinestra(f, true, blocco);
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
    ConGestioneErrori(etichetta, [] { ChiudiTuttiLavori(); });
    ConGestioneErrori(etichetta, [&] { ApriLavoro(cartella); });
}

void CancellaTutto(const QString& cartella, const QStringList& tranne)
{
    for (const QString& nome : FileDelProgetto()) {
        const QString file = AggiungiBarra(cartella) + nome;
        if (!tranne.contains(nome) && QFileInfo(file).isFile() && !RimuoviFile(file))
            throw platform::Errore(platform::codici::PermessoNegato,
                                   QStringLiteral("Impossibile cancellare ") + file);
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
    const FileNuovoProgetto f(cartella);

    ConGestioneErrori(etichetta, [] { ChiudiTuttiLavori(); });
    // The master is copied beside the old project before anything of that
    // project is removed: a missing master leaves the old project whole.
    if (!ConGestioneErrori(etichetta, [&] { f.CopiaMaster(); }))
        return;
    std::unique_ptr<QLockFile> blocco;
    if (!BloccaProgetto(cartella, blocco) ||
        RiprendiScambioInterrotto(cartella) == Ripresa::NonRiuscita) {
        QFile::remove(f.copia);
        return;
    }
    // Only once the new database is in place do the old project's other
    // files go, whatever the answer to a failure.
    if (!ConGestioneErrori(etichetta, [&] { f.SostituisciDatabase(); })) {
        QFile::remove(f.copia);
        return;
    }
    ConGestioneErrori(etichetta, [&] { f.TogliFileVecchi(); });
    ConGestioneErrori(etichetta, [&] { creaFinestra(cartella, false, blocco); });
}

} // namespace app
