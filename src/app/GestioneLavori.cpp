#include "app/GestioneLavori.h"

#include "app/ConversioneLavoro.h"
#include "app/DatabaseProgetto.h"
#include "app/GestioneErrori.h"
#include "app/Impostazioni.h"
#include "app/InterfacciaProgetto.h"
#include "app/RegistroLavori.h"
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
#include <filesystem>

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

// Creates, registers, sets up and shows the window of a project folder.
InterfacciaProgetto* creaFinestra(const QString& cartella, bool esistente)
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

void avvisa(const QString& italiano, const QString& inglese)
{
    platform::MsgBox(TestoProprio(italiano, inglese), platform::Pulsanti::OK,
                     platform::Icona::Esclamazione);
}

// Creates the folder (and its parents); the system's reason on failure.
void creaCartella(const QString& cartella)
{
    std::error_code codice;
    std::filesystem::create_directories(cartella.toStdString(), codice);
    if (codice)
        throw platform::ErroreFile(cartella, codice);
}

void copiaFile(const QString& origine, const QString& destinazione)
{
    std::error_code codice;
    if (!std::filesystem::exists(origine.toStdString(), codice))
        throw platform::ErroreFile(origine,
                                   std::make_error_code(std::errc::no_such_file_or_directory));
    std::filesystem::copy_file(origine.toStdString(), destinazione.toStdString(),
                               std::filesystem::copy_options::overwrite_existing, codice);
    if (codice)
        throw platform::ErroreFile(destinazione, codice);
}

} // namespace

bool ControllaCartellaLavoro(const QString& cartella)
{
    const QString nativa = QDir::toNativeSeparators(cartella);
    if (!QFileInfo(cartella).isDir()) {
        avvisa(QStringLiteral("La cartella «%1» non esiste: il progetto non è stato aperto.")
                   .arg(nativa),
               QStringLiteral("The folder «%1» does not exist: the project has not been opened.")
                   .arg(nativa));
        return false;
    }
    if (!QFileInfo::exists(AggiungiBarra(cartella) + NomeFileProgetto)) {
        avvisa(QStringLiteral("La cartella «%1» non contiene un progetto (manca il file «%2»).")
                   .arg(nativa, QLatin1String(NomeFileProgetto)),
               QStringLiteral("The folder «%1» holds no project (the file «%2» is missing).")
                   .arg(nativa, QLatin1String(NomeFileProgetto)));
        return false;
    }
    return true;
}

bool PuoAprireLavoro(const QString& cartella)
{
    const QString f = cartellaPulita(cartella);
    return ControllaCartellaLavoro(f) && VerificaStatoLavoro(f + '/' + NomeFileProgetto);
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

InterfacciaProgetto* ApriLavoro(const QString& cartella)
{
    const QString f = cartellaPulita(cartella);
    if (QWidget* aperta = FinestraDelLavoro(f)) {
        attiva(aperta);
        return dynamic_cast<InterfacciaProgetto*>(aperta);
    }
    if (!ControllaCartellaLavoro(f) || !ControllaVersioneLavoro(f, f + '/' + NomeFileProgetto))
        return nullptr;
    return creaFinestra(f, true);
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
    // An open that is going to fail leaves the open projects alone.
    if (!PuoAprireLavoro(cartella))
        return;
    ConGestioneErrori(etichetta, [] { ChiudiTuttiLavori(); });
    ConGestioneErrori(etichetta, [&] { ApriLavoro(cartella); });
}

void CancellaTutto(const QString& cartella)
{
    for (const QString& nome : FileDelProgetto()) {
        const QString file = AggiungiBarra(cartella) + nome;
        std::error_code codice;
        if (QFileInfo(file).isFile())
            std::filesystem::remove(file.toStdString(), codice);
        if (codice)
            throw platform::ErroreFile(file, codice);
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
    const QString fileDb = cartella + '/' + NomeFileProgetto;
    const QString copia = cartella + "/." + NomeFileProgetto + ".nuovo";

    // The folder is made and the master copied beside the old project
    // before anything is closed or removed: a new project that cannot be
    // made leaves the open projects and the old project whole.
    const bool copiato = ConGestioneErrori(etichetta, [&] {
        creaCartella(cartella);
        const QString master = AssicuraMaster();
        QFile::remove(copia);
        copiaFile(master, copia);
    });
    if (!copiato)
        return;
    ConGestioneErrori(etichetta, [] { ChiudiTuttiLavori(); });
    const bool pronto = ConGestioneErrori(etichetta, [&] {
        CancellaTutto(cartella);
        std::error_code codice;
        std::filesystem::rename(copia.toStdString(), fileDb.toStdString(), codice);
        if (codice)
            throw platform::ErroreFile(fileDb, codice);
        QFile(fileDb).setPermissions(QFile(fileDb).permissions() | QFileDevice::WriteOwner);
    });
    if (!pronto) {
        QFile::remove(copia);
        return;
    }
    ConGestioneErrori(etichetta, [&] { creaFinestra(cartella, false); });
}

} // namespace app
