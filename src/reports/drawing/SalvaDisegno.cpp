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

FileDisegno DalDialogo(const QString& cartella, const QString& nome, QWidget* finestra)
{
    const QString dxf = app::CaricaTesto(491), bmp = app::CaricaTesto(490);
    std::unique_ptr<Clessidra> clessidra = std::make_unique<Clessidra>();
    QFileDialog dialogo(finestra, app::CaricaTesto(492), cartella, dxf + ";;" + bmp);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(QStringLiteral("dxf"));
    dialogo.selectNameFilter(dxf);
    if (!nome.isEmpty())
        dialogo.selectFile(nome);
    QObject::connect(&dialogo, &QFileDialog::filterSelected, &dialogo, [&](const QString& f) {
        dialogo.setDefaultSuffix(f == bmp ? QStringLiteral("bmp") : QStringLiteral("dxf"));
    });
    clessidra.reset();
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return {dialogo.selectedFiles().constFirst(),
            dialogo.selectedNameFilter() == bmp ? TipoFileDisegno::Bitmap : TipoFileDisegno::Dxf};
}

} // namespace

void ImpostaSceltaFileDisegno(SceltaFileDisegno scelta)
{
    Scelta() = std::move(scelta);
}

FileDisegno ChiediFileDisegno(project::mProgetto& p, QWidget* finestra)
{
    const QString nome = p.windowTitle().trimmed();
    if (Scelta())
        return Scelta()(p.NomeDirLavoro(), nome);
    return DalDialogo(p.NomeDirLavoro(), nome, finestra);
}

void EsportaBitmap(project::mProgetto& p, const QString& percorso)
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
    QByteArray bmp;
    QBuffer buffer(&bmp);
    if (!buffer.open(QIODevice::WriteOnly) || !immagine.save(&buffer, "BMP"))
        throw platform::Errore(platform::codici::ErroreInterno,
                               QStringLiteral("Cannot encode the view as a bitmap"));
    // Written beside the target and renamed once complete; a failure gives
    // its real cause (a full disk is error 61).
    engine::ScritturaFile::ScriviIntero(percorso, bmp);
}

void SalvaFileDisegno(project::mProgetto& p, const FileDisegno& file)
{
    QString percorso = file.percorso.trimmed();
    if (percorso.isEmpty())
        return;
    const QString suffisso = QFileInfo(percorso).suffix();
    TipoFileDisegno tipo = file.tipo;
    if (suffisso.isEmpty())
        percorso +=
            tipo == TipoFileDisegno::Bitmap ? QStringLiteral(".bmp") : QStringLiteral(".dxf");
    else if (suffisso.compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0)
        tipo = TipoFileDisegno::Bitmap;
    else if (suffisso.compare(QLatin1String("dxf"), Qt::CaseInsensitive) == 0)
        tipo = TipoFileDisegno::Dxf;
    else {
        platform::MsgBox(
            app::CaricaTesto(kEstensioneNonValida).arg(QDir::toNativeSeparators(percorso)),
            platform::Pulsanti::OK, platform::Icona::Esclamazione);
        return;
    }
    try {
        if (tipo == TipoFileDisegno::Bitmap)
            EsportaBitmap(p, percorso);
        else
            EsportaDXF(p, percorso);
    } catch (const platform::Errore& e) {
        platform::MsgBox(app::CaricaTesto(kFileNonScritto)
                             .arg(QDir::toNativeSeparators(percorso),
                                  app::TestoCausa(e.Numero(), e.Descrizione())),
                         platform::Pulsanti::OK, platform::Icona::Critica);
        return;
    }
    platform::MsgBox(QStringLiteral("File\n%1\n%2")
                         .arg(QDir::toNativeSeparators(percorso), app::CaricaTesto(489)),
                     platform::Pulsanti::OK, platform::Icona::Nessuna);
}

void SalvaDisegno(project::mProgetto& p, QWidget* finestra)
{
    SalvaFileDisegno(p, ChiediFileDisegno(p, finestra));
}

} // namespace reports
