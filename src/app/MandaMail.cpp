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

void avvisaInvio(const QString& testo)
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
        avvisaInvio(CaricaTesto(937).arg(destinazione, motivo)); // the file could not be saved
}

platform::EsitoConsegna xdgEmail(const MessaggioMail& m)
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
    if (programma.isEmpty())
        return platform::EsitoConsegna::Rifiutata;
    return platform::AvviaConsegna(programma, argomenti);
}

platform::EsitoConsegna consegna(const MessaggioMail& m)
{
    if (!composizione())
        return xdgEmail(m);
    return composizione()(m) ? platform::EsitoConsegna::Presa : platform::EsitoConsegna::Rifiutata;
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
        avvisaInvio(CaricaTesto(813)); // the project could not be zipped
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
    auto esito = platform::EsitoConsegna::Rifiutata;
    IgnoraErrori([&] { esito = consegna(messaggio); });
    switch (esito) {
    case platform::EsitoConsegna::Presa:
        ricordaArchivio(archivio);
        return true;
    case platform::EsitoConsegna::InAttesa:
        // The mail program may still read the archive: it stays until the
        // end, and the user may keep a copy.
        ricordaArchivio(archivio);
        offriSalvataggio(archivio, 1250); // still waiting for the e-mail program
        return false;
    case platform::EsitoConsegna::Rifiutata:
        break;
    }
    offriSalvataggio(archivio, 811); // no e-mail program took the project
    EliminaArchivio(archivio);
    return false;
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
