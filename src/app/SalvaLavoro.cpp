#include "app/SalvaLavoro.h"

#include "app/DatabaseProgetto.h"
#include "app/GestioneErrori.h"
#include "app/GestioneLavori.h"
#include "app/Impostazioni.h"
#include "app/InterfacciaProgetto.h"
#include "app/RegistroLavori.h"
#include "app/ScritturaProgetto.h"
#include "app/TabellaStringhe.h"
#include "app/mGestioneProgetti.h"
#include "app/mMain.h"
#include "app/modGenerale.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <memory>

namespace app
{
namespace
{

const QString etichettaSalva = QStringLiteral("Salvataggio lavoro");
const QString lavoroAperto = QStringLiteral("Il lavoro è già aperto");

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
    QFileDialog dialogo(FinestraPrincipale(), QStringLiteral("Salva progetto"), IMPOSTAZIONI.LAVORI,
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

// Copies a file; the target is replaced only when the copy is complete.
void copiaFile(const QString& origine, const QString& destinazione)
{
    QFile sorgente(origine);
    if (!sorgente.open(QIODevice::ReadOnly))
        errore(platform::codici::FileNonTrovato,
               TestoProprio(QStringLiteral("Impossibile leggere %1: %2"),
                            QStringLiteral("Cannot read %1: %2"))
                   .arg(origine, sorgente.errorString()));
    QSaveFile copia(destinazione);
    if (!copia.open(QIODevice::WriteOnly))
        errore(platform::codici::PermessoNegato,
               TestoProprio(QStringLiteral("Impossibile scrivere %1: %2"),
                            QStringLiteral("Cannot write %1: %2"))
                   .arg(destinazione, copia.errorString()));
    QByteArray blocco;
    while (!(blocco = sorgente.read(1 << 20)).isEmpty())
        if (copia.write(blocco) != blocco.size())
            break;
    if (sorgente.error() != QFileDevice::NoError || !copia.commit())
        errore(platform::codici::PermessoNegato,
               TestoProprio(QStringLiteral("Impossibile scrivere %1: %2"),
                            QStringLiteral("Cannot write %1: %2"))
                   .arg(destinazione, copia.errorString()));
}

void salva(InterfacciaProgetto& progetto)
{
    ConGestioneErrori(etichettaSalva, [&] { ScriviModificheProgetto(progetto); });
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

// Moves the named files from one folder into another, stopping at the first
// that cannot be moved; returns the names moved.
QStringList sposta(const QString& da, const QString& a, const QStringList& nomi)
{
    QStringList spostati;
    for (const QString& nome : nomi) {
        if (!QFile::rename(QDir(da).filePath(nome), QDir(a).filePath(nome)))
            break;
        spostati << nome;
    }
    return spostati;
}

// The files of a project already in the target folder. They are moved into
// a hidden folder inside it while the copy goes in, and removed only once
// the copy is complete; when the copy fails they are put back.
class ProgettoMessoDaParte
{
public:
    explicit ProgettoMessoDaParte(const QString& cartella) : cartella_(cartella) {}

    void MettiDaParte()
    {
        QStringList nomi;
        for (const QString& nome : FileDelProgetto())
            if (QFileInfo(QDir(cartella_).filePath(nome)).isFile())
                nomi << nome;
        if (nomi.isEmpty())
            return;
        riparo_ = std::make_unique<QTemporaryDir>(
            QDir(cartella_).filePath(QStringLiteral(".salva-vecchio-XXXXXX")));
        if (!riparo_->isValid())
            errore(platform::codici::PermessoNegato,
                   TestoProprio(QStringLiteral("Impossibile scrivere in %1"),
                                QStringLiteral("Cannot write in %1"))
                       .arg(cartella_));
        spostati_ = sposta(cartella_, riparo_->path(), nomi);
        if (spostati_.size() != nomi.size())
            errore(platform::codici::PermessoNegato,
                   TestoProprio(QStringLiteral("Impossibile spostare %1"),
                                QStringLiteral("Cannot move %1"))
                       .arg(QDir(cartella_).filePath(nomi.at(spostati_.size()))));
    }

    // Puts the files back; false when some could not be, in which case they
    // stay in the hidden folder (its path in `riparo`).
    bool Rimetti(QString& riparo)
    {
        if (!riparo_)
            return true;
        const QStringList rimessi = sposta(riparo_->path(), cartella_, spostati_);
        if (rimessi.size() == spostati_.size())
            return true;
        riparo_->setAutoRemove(false);
        riparo = riparo_->path();
        return false;
    }

    // The copy is complete: the old files go.
    void Elimina() { riparo_.reset(); }

private:
    QString cartella_;
    std::unique_ptr<QTemporaryDir> riparo_;
    QStringList spostati_;
};

void avvisaFallimento(const QString& cartella, const QString& motivo)
{
    platform::MsgBox(TestoProprio(QStringLiteral("Impossibile salvare il progetto in %1.\n%2\n"
                                                 "Il progetto di partenza non è stato modificato.")
                                      .arg(cartella, motivo),
                                  QStringLiteral("The project could not be saved in %1.\n%2\n"
                                                 "The original project has not been changed.")
                                      .arg(cartella, motivo)),
                     platform::Pulsanti::OK, platform::Icona::Esclamazione);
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
        salva(*progetto);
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
        platform::MsgBox(lavoroAperto, platform::Pulsanti::OK, platform::Icona::Esclamazione);
        return;
    }
    salva(*progetto);
    // The project's own database is already saved in place.
    if (!proprio)
        ConGestioneErrori(etichettaSalva,
                          [&] { copiaFile(progetto->NomeFileLavoroTemp(), scelto); });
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
    return CopiaFileLavoro(progetto, dialogo.FilePath);
}

InterfacciaProgetto* CopiaFileLavoro(InterfacciaProgetto& progetto, const QString& nuovaCartella)
{
    CursoreAttesa attesa;
    const QString vecchia = canonico(progetto.NomeDirLavoro());
    const QString nuova = canonico(nuovaCartella);
    if (nuova == vecchia || FinestraDelLavoro(nuova)) {
        platform::MsgBox(lavoroAperto, platform::Pulsanti::OK, platform::Icona::Esclamazione);
        return nullptr;
    }
    const QStringList file = fileDaCopiare();
    const QString nomeDb = QString::fromLatin1(NomeFileProgetto);

    // 1. With the project still open: everything into a private folder
    //    beside the target (same file system, so the final moves are renames).
    std::unique_ptr<QTemporaryDir> appoggio;
    try {
        ScriviModificheProgetto(progetto);
        const QString genitore = QFileInfo(nuova).absolutePath();
        if (!QDir().mkpath(genitore))
            errore(platform::codici::PercorsoNonTrovato,
                   TestoProprio(QStringLiteral("Impossibile creare la cartella %1"),
                                QStringLiteral("Cannot create the folder %1"))
                       .arg(genitore));
        appoggio = std::make_unique<QTemporaryDir>(
            QDir(genitore).filePath("." + QFileInfo(nuova).fileName() + ".salva-XXXXXX"));
        if (!appoggio->isValid())
            errore(platform::codici::PermessoNegato,
                   TestoProprio(QStringLiteral("Impossibile scrivere in %1"),
                                QStringLiteral("Cannot write in %1"))
                       .arg(genitore));
        for (const QString& nome : file) {
            const QString origine = QDir(vecchia).filePath(nome);
            if (!QFileInfo(origine).isFile())
                errore(platform::codici::FileNonTrovato,
                       TestoProprio(QStringLiteral("Il file %1 del progetto manca."),
                                    QStringLiteral("The project file %1 is missing."))
                           .arg(origine));
            copiaFile(origine, QDir(appoggio->path()).filePath(nome));
        }
    } catch (const std::exception& e) {
        avvisaFallimento(nuova, QString::fromStdString(e.what()));
        return nullptr;
    }

    // 2. The project window closes (it stores its networks and releases
    //    its databases); a window that refuses to close ends the command.
    ScaricaFinestra(progetto.Finestra());
    if (FinestraDelLavoro(vecchia))
        return nullptr;
    const auto riapri = [&](const QString& motivo) -> InterfacciaProgetto* {
        avvisaFallimento(nuova, motivo);
        ConGestioneErrori(etichettaSalva, [&] { ApriLavoro(vecchia); });
        return nullptr;
    };

    // 3. What the closing wrote, then the copy into the target. A project
    //    already there is set aside first and comes back if the copy fails.
    ProgettoMessoDaParte precedente(nuova);
    QStringList inseriti;
    try {
        SalvaDatabaseGraficiAperti(vecchia);
        copiaFile(QDir(vecchia).filePath(nomeDb), QDir(appoggio->path()).filePath(nomeDb));
        if (QFileInfo(nuova).isDir())
            precedente.MettiDaParte();
        else if (!QDir().mkpath(nuova))
            errore(platform::codici::PercorsoNonTrovato,
                   TestoProprio(QStringLiteral("Impossibile creare la cartella %1"),
                                QStringLiteral("Cannot create the folder %1"))
                       .arg(nuova));
        inseriti = sposta(appoggio->path(), nuova, file);
        if (inseriti.size() != file.size())
            errore(platform::codici::PermessoNegato,
                   TestoProprio(QStringLiteral("Impossibile scrivere %1"),
                                QStringLiteral("Cannot write %1"))
                       .arg(QDir(nuova).filePath(file.at(inseriti.size()))));
    } catch (const std::exception& e) {
        QString motivo = QString::fromStdString(e.what());
        for (const QString& nome : inseriti)
            QFile::remove(QDir(nuova).filePath(nome));
        QString riparo;
        if (!precedente.Rimetti(riparo))
            motivo += "\n" + TestoProprio(QStringLiteral("I file del progetto che era in %1 "
                                                         "sono rimasti in %2.")
                                              .arg(nuova, riparo),
                                          QStringLiteral("The files of the project that was in "
                                                         "%1 have been left in %2.")
                                              .arg(nuova, riparo));
        return riapri(motivo);
    }
    precedente.Elimina();
    appoggio.reset();

    // 4. The copy opens in a new window.
    InterfacciaProgetto* copia = nullptr;
    ConGestioneErrori(etichettaSalva, [&] { copia = ApriLavoro(nuova); });
    if (!copia)
        ConGestioneErrori(etichettaSalva, [&] { ApriLavoro(vecchia); });
    return copia;
}

} // namespace app
