/*
 * Asks where to save the drawing and writes it as DXF or as a picture of the view, reporting the
 * outcome in a message box. ChiediFileDisegno asks either the answer installed by a test or a Qt
 * save dialog whose filters come from kFormati. SalvaFileDisegno then settles the kind from the
 * name's suffix, or appends the filter's suffix when there is none. It then calls EsportaBitmap or
 * EsportaDXF and turns any exception into an error box. EsportaBitmap copies the main graphic
 * database's view into a QImage, encodes it in memory and writes it whole.
 */
#include "reports/drawing/SalvaDisegno.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"
#include "engine/DrawingEngine.h"
#include "engine/ScritturaFile.h"
#include "engine/UscitaDisegno.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "project/mProgetto.h"
#include "reports/drawing/EsportaDXF.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>

namespace reports
{

namespace
{

constexpr int kEstensioneNonValida = 936;
constexpr int kFileNonScritto = 937;
constexpr int kCopiaDiLavoroNonScritta = 1200;

// Empty until a test installs an answer; ChiediFileDisegno then stops showing the dialog.
SceltaFileDisegno& Scelta()
{
    static SceltaFileDisegno s;
    return s;
}

// The hourglass while the dialog is being prepared.
struct Clessidra {
    Clessidra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Clessidra() { QApplication::restoreOverrideCursor(); }
};

// The kinds of file offered, in the dialog's order: filter message, suffix.
struct Formato {
    TipoFileDisegno tipo;
    int messaggio;
    const char* suffisso;
    const char* formatoQt; // nullptr: DXF
};
// The dialog's filters follow this order, and DalDialogo maps the chosen filter back to its kind
// by position; DXF comes first as the default.
constexpr Formato kFormati[] = {
    {TipoFileDisegno::Dxf, 491, "dxf", nullptr},
    {TipoFileDisegno::Bitmap, 490, "bmp", "BMP"},
    {TipoFileDisegno::Png, 846, "png", "PNG"},
    {TipoFileDisegno::Jpeg, 847, "jpg", "JPG"},
};

const Formato& FormatoDi(TipoFileDisegno tipo)
{
    for (const Formato& f : kFormati)
        if (f.tipo == tipo)
            return f;
    // A value outside the four listed kinds gives DXF.
    return kFormati[0];
}

// The kind a suffix names, or nullptr ("jpeg" is a JPEG too).
const Formato* FormatoDelSuffisso(const QString& suffisso)
{
    // Compared in lower case: "JPEG" becomes "jpg" and finds the JPEG row, while "tif" gives
    // nullptr.
    const QString s =
        suffisso.toLower() == QLatin1String("jpeg") ? QStringLiteral("jpg") : suffisso.toLower();
    for (const Formato& f : kFormati)
        if (s == QLatin1String(f.suffisso))
            return &f;
    return nullptr;
}

FileDisegno DalDialogo(const QString& cartella, const QString& nome, QWidget* finestra)
{
    QStringList filtri;
    for (const Formato& f : kFormati)
        filtri << app::CaricaTesto(f.messaggio);
    // The hourglass covers only the dialog's construction; reset drops it before exec, so the user
    // picks with the normal cursor.
    std::unique_ptr<Clessidra> clessidra = std::make_unique<Clessidra>();
    QFileDialog dialogo(finestra, app::CaricaTesto(492), cartella, filtri.join(";;"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(QStringLiteral("dxf"));
    dialogo.selectNameFilter(filtri.front());
    if (!nome.isEmpty())
        dialogo.selectFile(nome);
    // Changing the filter changes the suffix appended to a bare name, so "pianta" under the PNG
    // filter becomes "pianta.png". A filter text not in the list gives -1, clamped to the DXF row.
    QObject::connect(&dialogo, &QFileDialog::filterSelected, &dialogo, [&](const QString& f) {
        dialogo.setDefaultSuffix(
            QLatin1String(kFormati[std::max<qsizetype>(0, filtri.indexOf(f))].suffisso));
    });
    clessidra.reset();
    // A cancel gives an empty path, which SalvaFileDisegno ignores without a message.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    const qsizetype scelto = std::max<qsizetype>(0, filtri.indexOf(dialogo.selectedNameFilter()));
    return {dialogo.selectedFiles().constFirst(), kFormati[scelto].tipo};
}

// The error box of the save command: the file and why it was not written.
void NonScritto(const QString& percorso, const QString& perche)
{
    platform::MsgBox(
        app::CaricaTesto(kFileNonScritto).arg(QDir::toNativeSeparators(percorso), perche),
        platform::Pulsanti::OK, platform::Icona::Critica);
}

} // namespace

void ImpostaSceltaFileDisegno(SceltaFileDisegno scelta)
{
    Scelta() = std::move(scelta);
}

FileDisegno ChiediFileDisegno(project::mProgetto& p, QWidget* finestra)
{
    // The window's title, trimmed, is proposed as the file name.
    const QString nome = p.windowTitle().trimmed();
    if (Scelta())
        return Scelta()(p.NomeDirLavoro(), nome);
    return DalDialogo(p.NomeDirLavoro(), nome, finestra);
}

void EsportaBitmap(project::mProgetto& p, const QString& percorso, const char* formato)
{
    engine::DrawingEngine& dbc = p.DBC();
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(p.NomeDBGraficoMAIN);
    QImage immagine;
    try {
        immagine = engine::UscitaDisegno(dbc).DbcCopiaVista();
    } catch (...) {
        dbc.DbcSelezionaDatabase(QString());
        throw;
    }
    dbc.DbcSelezionaDatabase(QString());
    QByteArray dati;
    QBuffer buffer(&dati);
    // The picture is encoded into memory first, so a format Qt cannot write fails before the disk
    // is touched.
    if (!buffer.open(QIODevice::WriteOnly) || !immagine.save(&buffer, formato))
        throw platform::Errore(platform::codici::ErroreInterno,
                               app::CaricaTesto(794).arg(QDir::toNativeSeparators(percorso)));
    // Written beside the target and renamed once complete; a failure gives
    // its real cause (a full disk is error 61).
    engine::ScritturaFile::ScriviIntero(percorso, dati);
}

void SalvaFileDisegno(project::mProgetto& p, const FileDisegno& file)
{
    QString percorso = file.percorso.trimmed();
    if (percorso.isEmpty())
        return;
    // With a suffix, the suffix decides even against the filter: "pianta.dxf" saved under the PNG
    // filter is written as DXF.
    const QString suffisso = QFileInfo(percorso).suffix();
    const Formato* formato = &FormatoDi(file.tipo);
    if (suffisso.isEmpty())
        percorso += QChar('.') + QLatin1String(formato->suffisso);
    else
        formato = FormatoDelSuffisso(suffisso);
    // An unknown suffix writes nothing and gets only the message.
    if (!formato) {
        platform::MsgBox(
            app::CaricaTesto(kEstensioneNonValida).arg(QDir::toNativeSeparators(percorso)),
            platform::Pulsanti::OK, platform::Icona::Esclamazione);
        return;
    }
    try {
        if (formato->formatoQt)
            EsportaBitmap(p, percorso, formato->formatoQt);
        else
            EsportaDXF(p, percorso);
    } catch (const ErroreCopiaDiLavoro& e) {
        // The cause (a full disk is error 61) and the folder where it happened.
        NonScritto(percorso, app::TestoCausa(e.Numero(), e.Descrizione()) + '\n' +
                                 app::CaricaTesto(kCopiaDiLavoroNonScritta).arg(e.Cartella()));
        return;
    } catch (const platform::Errore& e) {
        NonScritto(percorso, app::TestoCausa(e.Numero(), e.Descrizione()));
        return;
    } catch (const std::exception& e) {
        NonScritto(percorso, QString::fromLocal8Bit(e.what()));
        return;
    } catch (...) {
        NonScritto(percorso, app::TestoErroreStandard(platform::codici::ErroreInterno));
        return;
    }
    // "File", the path, "Saved".
    platform::MsgBox(app::CaricaTesto(829) + '\n' + QDir::toNativeSeparators(percorso) + '\n' +
                         app::CaricaTesto(489),
                     platform::Pulsanti::OK, platform::Icona::Nessuna);
}

void SalvaDisegno(project::mProgetto& p, QWidget* finestra)
{
    // A cancelled dialog yields an empty path, so nothing is written and nothing is said.
    SalvaFileDisegno(p, ChiediFileDisegno(p, finestra));
}

} // namespace reports
