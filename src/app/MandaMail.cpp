#include "app/MandaMail.h"

#include "app/ComprimiFile.h"
#include "app/GestioneErrori.h"
#include "app/InterfacciaProgetto.h"
#include "app/modGenerale.h"
#include "platform/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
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
    return !programma.isEmpty() && QProcess::startDetached(programma, argomenti);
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

void avvisa(const QString& italiano, const QString& inglese)
{
    platform::MsgBox(TestoProprio(italiano, inglese), platform::Pulsanti::OK,
                     platform::Icona::Esclamazione);
}

} // namespace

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
    if (!EMailDisponibile()) {
        avvisa(QStringLiteral("Nessun programma di posta elettronica disponibile: installare "
                              "xdg-utils e configurare un programma di posta."),
               QStringLiteral("No e-mail program is available: install xdg-utils and set up a "
                              "mail program."));
        return false;
    }
    QString archivio;
    IgnoraErrori([&] { archivio = ComprimiFile(progetto, progetto.Finestra()); });
    if (archivio.isEmpty()) {
        avvisa(QStringLiteral("Impossibile comprimere il progetto: nessun messaggio inviato."),
               QStringLiteral("The project could not be zipped: no message was sent."));
        return false;
    }
    // The window's caption: the project folder's name.
    const QString didascalia = QFileInfo(QDir::cleanPath(progetto.NomeDirLavoro())).fileName();
    const MessaggioMail messaggio{QString(), QStringLiteral("Progetto calidorane"),
                                  QStringLiteral("Invio progetto calidorane: ") + didascalia,
                                  archivio};
    bool consegnato = false;
    IgnoraErrori(
        [&] { consegnato = composizione() ? composizione()(messaggio) : xdgEmail(messaggio); });
    if (!consegnato) {
        EliminaArchivio(archivio);
        avvisa(QStringLiteral("Impossibile avviare il programma di posta elettronica."),
               QStringLiteral("The e-mail program could not be started."));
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
