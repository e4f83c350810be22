#include "app/SalvaLavoro.h"

#include "app/Appoggio.h"
#include "app/BloccoProgetto.h"
#include "app/DatabaseProgetto.h"
#include "app/GestioneErrori.h"
#include "app/GestioneLavori.h"
#include "app/Impostazioni.h"
#include "app/InputNumerico.h"
#include "app/InterfacciaProgetto.h"
#include "app/OperazioniFile.h"
#include "app/PercorsoPianta.h"
#include "app/RegistroLavori.h"
#include "app/ScambioProgetto.h"
#include "app/ScritturaProgetto.h"
#include "app/TabellaStringhe.h"
#include "app/mGestioneProgetti.h"
#include "app/mMain.h"
#include "app/modGenerale.h"
#include "db/Database.h"
#include "db/ValoreRifiutato.h"
#include "engine/ScritturaFile.h"
#include "platform/Errore.h"
#include "platform/FileProvvisori.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryFile>
#include <memory>

namespace app
{
namespace
{

const QString etichettaSalva = QStringLiteral("Salvataggio lavoro");

// Messages of the save commands.
enum : int {
    kNonSalvato = 792,        // "The project could not be saved in %1. The original ..."
    kCartellaNonCreata = 793, // "Cannot create the folder %1"
    kFileMancante = 795,      // "The project file %1 is missing."
    kLavoroAperto = 796,      // "The project is already open"
    kCopiaNonAperta = 1373 // "The project has been saved in %1, but the copy could not be opened:"
};

// A project that is open in this or another copy of the program is not written.
void avvisaLavoroAperto()
{
    platform::MsgBox(CaricaTesto(kLavoroAperto), platform::Pulsanti::OK,
                     platform::Icona::Esclamazione);
}

SceltaFileSalvataggio& scelta()
{
    static SceltaFileSalvataggio s;
    return s;
}

// The hourglass for the length of a command.
struct CursoreAttesa {
    CursoreAttesa() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursoreAttesa() { QApplication::restoreOverrideCursor(); }
};

QString canonico(const QString& percorso)
{
    const QFileInfo info(percorso);
    const QString c = info.canonicalFilePath();
    return QDir::cleanPath(c.isEmpty() ? info.absoluteFilePath() : c);
}

[[noreturn]] void errore(int numero, const QString& testo)
{
    throw platform::Errore(numero, testo);
}

QString chiediFile(const QString& iniziale)
{
    if (scelta())
        return scelta()(iniziale);
    const QString titolo = CaricaTesto(633); // "Save project"
    QFileDialog dialogo(FinestraPrincipale(), titolo, IMPOSTAZIONI.LAVORI,
                        QStringLiteral("Lavoro Template (*.MDB)"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(QStringLiteral("MDB"));
    dialogo.setOption(QFileDialog::ReadOnly, false);
    if (!iniziale.isEmpty())
        dialogo.selectFile(iniziale);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

// The plan's path, stored relative to the project's folder, as the folder
// of a copy sees it; an absolute one stays.
void riportaPianta(const QString& fileDb, const QString& vecchia, const QString& nuova)
{
    db::Database copia(fileDb);
    const QString salvato = copia.Valore(QStringLiteral("SELECT NomeFileSfondo FROM DatiGenerali"))
                                .toString()
                                .trimmed();
    if (salvato.isEmpty() || QDir::isAbsolutePath(salvato))
        return;
    const QString valore = PercorsoDaSalvare(PercorsoAssoluto(salvato, vecchia), nuova);
    if (valore != salvato)
        copia.Execute(QStringLiteral("UPDATE DatiGenerali SET NomeFileSfondo = ?"), {valore});
}

// False when the edits were not all stored (a typed value refused, a
// failure ignored): the project then stays marked as changed.
bool salva(InterfacciaProgetto& progetto)
{
    return ConGestioneErrori(etichettaSalva, [&] { ScriviModificheProgetto(progetto); });
}

void azzeraModificato(InterfacciaProgetto& progetto)
{
    const int indice = progetto.Tag().toInt();
    if (indice >= 1 && size_t(indice) < StatoLavori.size())
        StatoLavori[indice].Modificato = false;
}

// The nine files that make a copy of a project.
QStringList fileDaCopiare()
{
    QStringList file;
    for (const QString& nome : FileDelProgetto())
        if (!nome.endsWith(QLatin1String("-journal")))
            file << nome;
    return file;
}

void avvisaFallimento(const QString& cartella, const QString& motivo)
{
    platform::MsgBox(CaricaTesto(kNonSalvato).arg(cartella) + '\n' + motivo, platform::Pulsanti::OK,
                     platform::Icona::Esclamazione);
}

// The number of the failure a save-as told; 0 when it has none.
int numeroDetto(const std::exception& e)
{
    const auto* errore = dynamic_cast<const platform::Errore*>(&e);
    return errore ? errore->Numero() : 0;
}

// Opens a project window at the end of a save-as. A failure with the
// number the command has just told (a disk still full) is not told again:
// one box per command.
InterfacciaProgetto* apriDopoSalvataggio(const QString& cartella, int detto)
{
    InterfacciaProgetto* finestra = nullptr;
    ConGestioneErrori(etichettaSalva, [&] {
        try {
            finestra = ApriLavoro(cartella);
        } catch (const platform::Errore& e) {
            if (e.Numero() != detto)
                throw;
        }
    });
    return finestra;
}

} // namespace

void ImpostaSceltaFileSalvataggio(SceltaFileSalvataggio s)
{
    scelta() = std::move(s);
}

void SalvaLavoro(bool conNome)
{
    CursoreAttesa attesa;
    mMain* principale = FinestraPrincipale();
    InterfacciaProgetto* progetto = principale ? principale->progettoAttivo() : nullptr;
    if (!progetto)
        return;
    if (!conNome) {
        if (salva(*progetto))
            azzeraModificato(*progetto);
        return;
    }

    const QString scelto = chiediFile(progetto->NomeFileLavoro()).trimmed();
    if (scelto.isEmpty())
        return;
    const int altro = IndiceLavoro(scelto);
    const bool proprio = canonico(scelto) == canonico(progetto->NomeFileLavoroTemp());
    // A file of an open project (its database or a graphic file) is never overwritten.
    const bool fileDiLavoro = FinestraDelLavoro(QFileInfo(scelto).absolutePath()) &&
                              FileDelProgetto().contains(QFileInfo(scelto).fileName());
    if ((altro >= 1 && Lavoro(altro) != progetto) || (fileDiLavoro && !proprio)) {
        avvisaLavoroAperto();
        return;
    }
    // Nor is one of a project another copy of the program has open.
    std::unique_ptr<QLockFile> blocco;
    if (!proprio && FileDelProgetto().contains(QFileInfo(scelto).fileName()) &&
        !BloccaProgetto(QFileInfo(scelto).absolutePath(), blocco))
        return;
    if (!salva(*progetto))
        return;
    // The project's own database is already saved in place.
    if (!proprio)
        ConGestioneErrori(etichettaSalva, [&] {
            platform::RimuoviProvvisoriAbbandonati(QFileInfo(scelto).absolutePath());
            CopiaFileSincronizzata(progetto->NomeFileLavoroTemp(), scelto);
        });
    azzeraModificato(*progetto);
}

bool CreaFileTemporaneo(QString& percorso)
{
    for (const QString& cartella : {QDir::tempPath(), IMPOSTAZIONI.LAVORI}) {
        if (cartella.isEmpty())
            continue;
        QTemporaryFile file(QDir(cartella).filePath(QStringLiteral("mvfXXXXXX.tmp")));
        file.setAutoRemove(false);
        if (file.open()) {
            percorso = QFileInfo(file.fileName()).absoluteFilePath();
            return true;
        }
    }
    return false;
}

InterfacciaProgetto* SalvaConNomeCartella(InterfacciaProgetto& progetto)
{
    mGestioneProgetti dialogo(FinestraPrincipale());
    dialogo.ImpostaGestione(true, IMPOSTAZIONI.LAVORI);
    IgnoraErrori([&] { dialogo.setWindowTitle(CaricaTesto(650)); });
    dialogo.ProgettoCorrente = progetto.NomeDirLavoro();
    dialogo.AperturaProgetto = false;
    if (!MostraGestioneProgetti(dialogo))
        return nullptr;
    if (!CartellaNelGenitore(dialogo.FilePath, dialogo.CartellaGenitore())) {
        platform::MsgBox(CaricaTesto(133), platform::Pulsanti::OK, platform::Icona::Esclamazione);
        return nullptr;
    }
    return CopiaFileLavoro(progetto, dialogo.FilePath);
}

InterfacciaProgetto* CopiaFileLavoro(InterfacciaProgetto& progetto, const QString& nuovaCartella)
{
    CursoreAttesa attesa;
    const QString vecchia = canonico(progetto.NomeDirLavoro());
    const QString dirSorgente = progetto.NomeDirLavoro(); // as its window reads the plan's path
    const QString nuova = canonico(nuovaCartella);
    if (nuova == vecchia || FinestraDelLavoro(nuova)) {
        avvisaLavoroAperto();
        return nullptr;
    }
    const QString genitore = QFileInfo(nuova).absolutePath();
    if (!NomeProgettoValido(genitore, QFileInfo(nuova).fileName())) {
        platform::MsgBox(CaricaTesto(133), platform::Pulsanti::OK, platform::Icona::Esclamazione);
        return nullptr;
    }
    // A project there that another copy of the program has open is never
    // replaced; one left half-replaced by an interrupted save-as is mended
    // first.
    std::unique_ptr<QLockFile> blocco;
    if (QFileInfo(nuova).isDir()) {
        if (!BloccaProgetto(nuova, blocco))
            return nullptr;
        if (RiprendiScambioInterrotto(nuova) == Ripresa::NonRiuscita)
            return nullptr;
        platform::RimuoviProvvisoriAbbandonati(nuova);
    }
    const QStringList file = fileDaCopiare();
    const QString nomeDb = QString::fromLatin1(NomeFileProgetto);

    // 1. With the project still open: everything into a private folder
    //    beside the target (same file system, so the final moves are renames).
    std::unique_ptr<Appoggio> appoggio;
    try {
        ScriviModificheProgetto(progetto);
        if (!QDir().mkpath(genitore))
            errore(platform::codici::PercorsoNonTrovato,
                   CaricaTesto(kCartellaNonCreata).arg(genitore));
        // Should the program stop now, the source's next opening removes the copy.
        appoggio = std::make_unique<Appoggio>(vecchia, nuova);
        for (const QString& nome : file) {
            const QString origine = QDir(vecchia).filePath(nome);
            if (!QFileInfo(origine).isFile())
                errore(platform::codici::FileNonTrovato, CaricaTesto(kFileMancante).arg(origine));
            CopiaFileSincronizzata(origine, QDir(appoggio->path()).filePath(nome));
        }
    } catch (const db::ValoreRifiutato& e) {
        RifiutaValoreDigitato(e);
        return nullptr;
    } catch (const std::exception& e) {
        appoggio.reset();
        avvisaFallimento(nuova, MotivoErrore(e));
        return nullptr;
    }

    // 2. The project window closes (it stores its networks and releases
    //    its databases); a window that refuses to close ends the command.
    ScaricaFinestra(progetto.Finestra());
    if (FinestraDelLavoro(vecchia))
        return nullptr;

    // 3. What the closing wrote, then the swap into the target.
    try {
        SalvaDatabaseGraficiAperti(vecchia);
        CopiaFileSincronizzata(QDir(vecchia).filePath(nomeDb),
                               QDir(appoggio->path()).filePath(nomeDb));
        riportaPianta(QDir(appoggio->path()).filePath(nomeDb), dirSorgente, nuova);
        if (!QFileInfo(nuova).isDir() && !QDir().mkpath(nuova))
            errore(platform::codici::PercorsoNonTrovato,
                   CaricaTesto(kCartellaNonCreata).arg(nuova));
        if (!blocco && !BloccaProgetto(nuova, blocco))
            errore(platform::codici::PermessoNegato, CaricaTesto(kLavoroAperto));
        appoggio->Scambia(file, false);
    } catch (const std::exception& e) {
        appoggio.reset();
        avvisaFallimento(nuova, MotivoErrore(e));
        blocco.reset();
        apriDopoSalvataggio(vecchia, numeroDetto(e));
        return nullptr;
    }
    appoggio.reset();

    // 4. The copy opens in a new window.
    int detto = 0;
    InterfacciaProgetto* copia =
        ApriProgettoFatto(nuova, std::move(blocco), kCopiaNonAperta, &detto);
    if (!copia)
        apriDopoSalvataggio(vecchia, detto);
    return copia;
}

} // namespace app
