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

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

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
        sotto->show();
        m->areaMdi()->setActiveSubWindow(sotto);
    } else {
        finestra->show();
    }
    AbilitaComandiLavoro(true);
    return progetto;
}

} // namespace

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
    if (!ControllaVersioneLavoro(f, f + '/' + NomeFileProgetto))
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
    ConGestioneErrori(etichetta, [] { ChiudiTuttiLavori(); });
    ConGestioneErrori(etichetta, [&] { ApriLavoro(cartella); });
}

void CancellaTutto(const QString& cartella)
{
    for (const QString& nome : FileDelProgetto()) {
        const QString file = AggiungiBarra(cartella) + nome;
        if (QFileInfo(file).isFile() && !QFile::remove(file))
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
    const QString fileDb = cartella + '/' + NomeFileProgetto;
    const QString copia = cartella + "/." + NomeFileProgetto + ".nuovo";

    ConGestioneErrori(etichetta, [] { ChiudiTuttiLavori(); });
    // The master is copied beside the old project before anything of that
    // project is removed: a missing master leaves the old project whole.
    const bool copiato = ConGestioneErrori(etichetta, [&] {
        if (!QDir().mkpath(cartella))
            throw platform::Errore(platform::codici::PercorsoNonTrovato,
                                   QStringLiteral("Impossibile creare la cartella ") + cartella);
        const QString master = AssicuraMaster();
        QFile::remove(copia);
        if (!QFile::copy(master, copia))
            throw platform::Errore(platform::codici::FileNonTrovato,
                                   QStringLiteral("Impossibile copiare ") + master);
    });
    if (!copiato)
        return;
    const bool pronto = ConGestioneErrori(etichetta, [&] {
        CancellaTutto(cartella);
        if (!QFile::rename(copia, fileDb))
            throw platform::Errore(platform::codici::AccessoPercorso,
                                   QStringLiteral("Impossibile creare ") + fileDb);
        QFile(fileDb).setPermissions(QFile(fileDb).permissions() | QFileDevice::WriteOwner);
    });
    if (!pronto) {
        QFile::remove(copia);
        return;
    }
    ConGestioneErrori(etichetta, [&] { creaFinestra(cartella, false); });
}

} // namespace app
