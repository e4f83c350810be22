#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace app
{

class InterfacciaProgetto;

// One message handed to the desktop's mail composer.
struct MessaggioMail {
    QString destinatario; // empty: the user fills it in
    QString oggetto;
    QString testo;
    QString allegato; // path of the file to attach
};

// Hands a message to the composer; returns false when none took it.
// The desktop one runs `xdg-email --attach`; tests install their own
// (nullptr restores the desktop one).
using ComposizioneMail = std::function<bool(const MessaggioMail&)>;
void ImpostaComposizioneMail(ComposizioneMail composizione);

// Where the user keeps an archive no mail program took: the save dialog
// (given the proposed path; "" = cancelled). Tests install their own.
void ImpostaSceltaArchivio(std::function<QString(const QString&)> scelta);

// True when a mail composer can be reached (the project window hides its
// send command otherwise).
bool EMailDisponibile();

// "Manda progetto via e-mail": zips the project folder (ComprimiFile) and
// hands the archive to the mail composer with the subject "Progetto
// calidorane" and the body "Invio progetto calidorane: <caption>". The
// composer reads the archive after this returns, so the archive is
// deleted when the program ends. The hand-off program's end is waited for
// (AttesaConsegna): when it fails the user is told and may save the archive
// where they choose, the temporary one then going at once; when it is
// still running the user is told so and may save a copy. An archive that
// could not be made is told too. Returns true when the message was handed
// over.
bool MandaMail(InterfacciaProgetto& progetto);

// Archives waiting for the end of the program.
QStringList ArchiviDaEliminare();
// Deletes them now (also run when the program ends).
void EliminaArchiviInviati();

} // namespace app
