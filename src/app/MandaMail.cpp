#include "app/MandaMail.h"

#include "app/ComprimiFile.h"
#include "app/GestioneErrori.h"
#include "app/InterfacciaProgetto.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "platform/MessageService.h"
#include "platform/Sistema.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

namespace app
{
namespace
{

ComposizioneMail& composizione()
{
    static ComposizioneMail c;
    return c;
}

QStringList& archivi()
{
    static QStringList a;
    return a;
}

void avvisa(const QString& testo)
{
    platform::MsgBox(testo, platform::Pulsanti::OK, platform::Icona::Esclamazione);
}

std::function<QString(const QString&)>& sceltaArchivio()
{
    static std::function<QString(const QString&)> f;
    return f;
}

QString chiediDoveSalvare(const QString& proposto)
{
    if (sceltaArchivio())
        return sceltaArchivio()(proposto);
    return QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                        CaricaTesto(633), // "Save project"
                                        proposto, QStringLiteral("Zip (*.zip)"));
}

// Copies the archive; the target is replaced only by a complete copy.
QString copiaArchivio(const QString& archivio, const QString& destinazione)
{
    const QString parziale = destinazione + QStringLiteral(".part");
    QFile::remove(parziale);
    QFile origine(archivio);
    if (!origine.copy(parziale))
        return origine.errorString();
    QFile::remove(destinazione);
    QFile copia(parziale);
    if (!copia.rename(destinazione)) {
        const QString motivo = copia.errorString();
        QFile::remove(parziale);
        return motivo;
    }
    return QString();
}

// No mail program took the archive: the user may keep it where they like.
// The message names why and asks whether to keep the archive.
void offriSalvataggio(const QString& archivio, int messaggio)
{
    const QString nome = QFileInfo(archivio).fileName();
    const int risposta = platform::MsgBox(CaricaTesto(messaggio).arg(nome),
                                          platform::Pulsanti::SiNo, platform::Icona::Esclamazione);
    if (risposta != platform::rSi)
        return;
    const QString destinazione = chiediDoveSalvare(platform::CartellaDocumenti() + nome);
    if (destinazione.isEmpty())
        return;
    if (const QString motivo = copiaArchivio(archivio, destinazione); !motivo.isEmpty())
        avvisa(CaricaTesto(937).arg(destinazione, motivo)); // the file could not be saved
}

bool xdgEmail(const MessaggioMail& m)
{
    QStringList argomenti{QStringLiteral("--utf8"),
                          QStringLiteral("--subject"),
                          m.oggetto,
                          QStringLiteral("--body"),
                          m.testo,
                          QStringLiteral("--attach"),
                          m.allegato};
    if (!m.destinatario.isEmpty())
        argomenti << m.destinatario;
    const QString programma = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    // xdg-email ends with a non-zero code when no mail program takes it.
    return !programma.isEmpty() && platform::AvviaConsegna(programma, argomenti) == 0;
}

void ricordaArchivio(const QString& archivio)
{
    static bool collegato = false;
    if (!collegato && QCoreApplication::instance()) {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         &EliminaArchiviInviati);
        collegato = true;
    }
    archivi() << archivio;
}

} // namespace

void ImpostaSceltaArchivio(std::function<QString(const QString&)> scelta)
{
    sceltaArchivio() = std::move(scelta);
}

void ImpostaComposizioneMail(ComposizioneMail c)
{
    composizione() = std::move(c);
}

bool EMailDisponibile()
{
    return composizione() || !QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty();
}

bool MandaMail(InterfacciaProgetto& progetto)
{
    QString archivio;
    IgnoraErrori([&] { archivio = ComprimiFile(progetto, progetto.Finestra()); });
    if (archivio.isEmpty()) {
        avvisa(CaricaTesto(813)); // the project could not be zipped
        return false;
    }
    // The window's caption: the project folder's name.
    const QString didascalia = QFileInfo(QDir::cleanPath(progetto.NomeDirLavoro())).fileName();
    const MessaggioMail messaggio{QString(), QStringLiteral("Progetto calidorane"),
                                  QStringLiteral("Invio progetto calidorane: ") + didascalia,
                                  archivio};
    if (!EMailDisponibile()) {
        offriSalvataggio(archivio, 810); // no e-mail program is available
        EliminaArchivio(archivio);
        return false;
    }
    bool consegnato = false;
    IgnoraErrori(
        [&] { consegnato = composizione() ? composizione()(messaggio) : xdgEmail(messaggio); });
    if (!consegnato) {
        offriSalvataggio(archivio, 811); // no e-mail program took the project
        EliminaArchivio(archivio);
        return false;
    }
    ricordaArchivio(archivio);
    return true;
}

QStringList ArchiviDaEliminare()
{
    return archivi();
}

void EliminaArchiviInviati()
{
    for (const QString& a : std::as_const(archivi()))
        EliminaArchivio(a);
    archivi().clear();
}

} // namespace app
