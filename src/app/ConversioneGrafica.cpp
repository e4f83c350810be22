/*
 * Carries out the graphic steps of converting an older project. ConvertiGraficaLavoro first checks
 * that every drawing database it needs is in the folder, then drives an mDBCAppoggio whose drawing
 * engine works on one selected database at a time. CercaIDBlocchi reads the block-name records of
 * DBCMain for the CENTRALE and PILASTRO ids, and ConvertiDatabase adds the AEROTERMOSB block to
 * DBCCalid and then DBCAppoggio. The ids found are written into the DatiGenerali row of the
 * project database that the caller passes in. InstallaConversioneGrafica hands
 * ConvertiGraficaLavoro to the project conversion, which calls it before committing its
 * transaction.
 */
#include "app/ConversioneGrafica.h"

#include "app/ConversioneLavoro.h"
#include "app/SimboloAerotermo.h"
#include "app/TabellaStringhe.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "platform/Errore.h"

#include <QDir>
#include <QFile>

namespace app
{
namespace
{

QString NomeDatabase(const QString& cartella, const char* nome)
{
    // The name goes to the drawing engine without an extension; only the existence check adds
    // ".dbf".
    return QDir(cartella).filePath(QString::fromLatin1(nome));
}

bool EsisteDatabaseGrafico(const QString& base)
{
    // Both spellings of the extension are tried, since a file system that matches names exactly
    // would miss the other one.
    return QFile::exists(base + ".dbf") || QFile::exists(base + ".DBF");
}

void ScriviDatiGenerali(db::Database& dbLavoro, const QList<QPair<QString, QString>>& valori)
{
    // Only the current record of the query is edited, so the values go into the first row of
    // DatiGenerali, and fields not named keep their values.
    db::Recordset rs(dbLavoro, QStringLiteral("SELECT * FROM DatiGenerali"));
    rs.Edit();
    for (const auto& [campo, valore] : valori)
        rs[campo] = valore;
    rs.Update();
}

} // namespace

QString mDBCAppoggio::IdBlocco(const QString& nome)
{
    QString id;
    // The scan starts where DbcCerca leaves the cursor and stops at the end or at the first record
    // outside section N. Each match overwrites id, so with two records named AEROTERMOSB holding
    // ids 5 and 9 the result is 9.
    dbc_.DbcCerca(QStringLiteral("N"));
    while (!dbc_.DbcFineRecord() &&
           dbc_.DbcLeggiCampo(QStringLiteral("SECTION")).trimmed() == "N") {
        if (dbc_.DbcLeggiCampo(QStringLiteral("DESCR")).trimmed() == nome)
            id = dbc_.DbcLeggiCampo(QStringLiteral("ID")).trimmed();
        dbc_.DbcAvanza(1);
    }
    return id;
}

QString mDBCAppoggio::AggiungiBloccoAerotermo()
{
    // A rerun of the conversion finds the block already there and returns its id without creating
    // the layer or the lines again.
    const QString esistente = IdBlocco(QStringLiteral("AEROTERMOSB"));
    if (!esistente.isEmpty())
        return esistente;
    // The layer must exist before the block so that the air lines can be put on it; the frame
    // lines are drawn first, on layer 0.
    dbc_.DbcCreaLayer(QStringLiteral("LINEEAEROTERMI"), 7, 1);
    dbc_.DbcLayerCorrente(QStringLiteral("0"));
    dbc_.DbcIniziaBlocco(QStringLiteral("AEROTERMOSB"));
    for (const LineaSimbolo& l : SimboloAerotermoTelaio)
        dbc_.DbcAggiungiLinea(QString(), l.x1, l.y1, l.x2, l.y2);
    dbc_.DbcLayerCorrente(QStringLiteral("LINEEAEROTERMI"));
    for (const LineaSimbolo& l : SimboloAerotermoAria)
        dbc_.DbcAggiungiLinea(QString(), l.x1, l.y1, l.x2, l.y2);
    dbc_.DbcChiudiBlocco();
    // The id is read straight after the block is closed, so it is the id of the block just made.
    return dbc_.DbcIDCorrente().trimmed();
}

bool mDBCAppoggio::ConvertiDatabase(const QString& cartella, db::Database& dbLavoro)
{
    dbc_.DbcSelezionaDatabase(NomeDatabase(cartella, "DBCCalid"));
    // Only the DBCCalid block id is stored; the id from DBCAppoggio is not kept.
    const QString id = AggiungiBloccoAerotermo();
    ScriviDatiGenerali(dbLavoro, {{QStringLiteral("IDBloccoAeroSoffittoBorean"), id}});

    dbc_.DbcSelezionaDatabase(NomeDatabase(cartella, "DBCAppoggio"));
    AggiungiBloccoAerotermo();
    // Selecting an empty name leaves no graphic database selected once the step ends.
    dbc_.DbcSelezionaDatabase(QString());
    return true;
}

bool mDBCAppoggio::CercaIDBlocchi(const QString& cartella, db::Database& dbLavoro)
{
    QString centrale, pilastro;
    dbc_.DbcSelezionaDatabase(NomeDatabase(cartella, "DBCMain"));
    dbc_.DbcCerca(QStringLiteral("N"));
    // The end is tested before each read, so a block-name record that is
    // the last record of the database is examined too.
    while (!dbc_.DbcFineRecord() &&
           dbc_.DbcLeggiCampo(QStringLiteral("SECTION")).trimmed() == "N") {
        const QString descr = dbc_.DbcLeggiCampo(QStringLiteral("DESCR")).trimmed();
        if (descr == QLatin1String("CENTRALE"))
            centrale = dbc_.DbcLeggiCampo(QStringLiteral("ID")).trimmed();
        else if (descr == QLatin1String("PILASTRO"))
            pilastro = dbc_.DbcLeggiCampo(QStringLiteral("ID")).trimmed();
        dbc_.DbcAvanza(1);
    }
    dbc_.DbcSelezionaDatabase(QString());
    // Both fields are written even when a block was not found, then as empty text.
    ScriviDatiGenerali(dbLavoro, {{QStringLiteral("IDBloccoCentrale"), centrale},
                                  {QStringLiteral("IDBloccoPilastro"), pilastro}});
    return true;
}

void ConvertiGraficaLavoro(const QString& cartella, db::Database& dbLavoro, bool cercaBlocchi)
{
    // Every file is checked before anything is changed, so a missing one throws with nothing
    // written; DBCMain is needed only when blocks are searched.
    QStringList necessari = {QStringLiteral("DBCCalid"), QStringLiteral("DBCAppoggio")};
    if (cercaBlocchi)
        necessari.prepend(QStringLiteral("DBCMain"));
    for (const QString& nome : necessari) {
        const QString base = QDir(cartella).filePath(nome);
        if (!EsisteDatabaseGrafico(base))
            throw platform::Errore(platform::codici::FileNonTrovato,
                                   CaricaTesto(795) // "The project file %1 is missing."
                                       .arg(base + QStringLiteral(".dbf")));
    }
    mDBCAppoggio appoggio;
    if (cercaBlocchi)
        appoggio.CercaIDBlocchi(cartella, dbLavoro);
    appoggio.ConvertiDatabase(cartella, dbLavoro);
}

void InstallaConversioneGrafica()
{
    // Registered once at start-up; until then the project conversion skips its graphic steps.
    ImpostaConversioneGrafica(&ConvertiGraficaLavoro);
}

} // namespace app
