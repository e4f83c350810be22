/*
 * Describes the project database as a fixed list of table definitions built once on first use,
 * turns each field definition into the column text of a CREATE TABLE statement, and creates those
 * tables and their indexes in a database. CreaMaster builds the master database in one transaction
 * in a ".nuovo" file beside the target: the schema, a version row in _Info and one DatiGenerali
 * row of starting values. It then renames that file over the target. AssicuraMaster returns an
 * existing master from the settings folder or the user's data folder, and creates one when neither
 * exists.
 */
#include "app/DatabaseProgetto.h"

#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/Database.h"
#include "db/Errori.h"
#include "platform/Sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace app
{

namespace
{

using T = TipoCampo;

// A null default gives a column with no DEFAULT clause. A text size of 0 or less is written as
// VARCHAR(255) by SqlCampo.
DefCampo Testo(const char* nome, int dimensione = 255, QVariant predefinito = {})
{
    return {nome, T::Testo, dimensione, predefinito};
}
// Identifiers of drawing objects: text of 50 characters with no default.
DefCampo Id(const char* nome)
{
    return {nome, T::Testo, 50, {}};
}
// The size is ignored for Memo: SqlCampo writes TEXT with no length.
DefCampo Memo(const char* nome)
{
    return {nome, T::Memo, 0, {}};
}
// The numeric helpers default to 0, so their columns get DEFAULT 0 unless another value is given.
DefCampo Intero(const char* nome, QVariant predefinito = 0)
{
    return {nome, T::Intero, 0, predefinito};
}
DefCampo Lungo(const char* nome, QVariant predefinito = 0)
{
    return {nome, T::Lungo, 0, predefinito};
}
DefCampo Singolo(const char* nome, QVariant predefinito = 0)
{
    return {nome, T::Singolo, 0, predefinito};
}
DefCampo Doppio(const char* nome, QVariant predefinito = 0)
{
    return {nome, T::Doppio, 0, predefinito};
}
// The bool default reaches the SQL as 1 or 0 through Letterale.
DefCampo SiNo(const char* nome, bool predefinito = false)
{
    return {nome, T::SiNo, 0, predefinito};
}
// AttributoContatore makes SqlCampo return INTEGER PRIMARY KEY AUTOINCREMENT early, so the type,
// default and required flag set here never reach the SQL.
DefCampo Contatore(const char* nome)
{
    return {nome, T::Lungo, 0, {}, true, AttributoContatore};
}
// Takes a copy and marks it required, which adds NOT NULL to the column.
DefCampo Richiesto(DefCampo c)
{
    c.richiesto = true;
    return c;
}

QList<DefTabella> CostruisciSchema()
{
    // A non-null empty string, so fields given it get DEFAULT ''. Text fields without it get no
    // DEFAULT clause. As a numeric example, Doppio("TMandata", 80) holds an int QVariant, so
    // SqlCampo writes DOUBLE DEFAULT 80.
    const QString vuoto = QStringLiteral("");
    return {
        {"_Info", {Testo("Versione", 50, vuoto)}},
        {"DatiGenerali",
         {Testo("Progettista1", 255, vuoto),
          Testo("Progettista2", 255, vuoto),
          Testo("edificio1", 255, vuoto),
          Testo("edificio2", 255, vuoto),
          Testo("indirizzo1", 255, vuoto),
          Testo("indirizzo2", 255, vuoto),
          Memo("Note"),
          Doppio("TMandata", 80),
          Doppio("DT", 10),
          Intero("TipoEsecuzione", 0),
          Doppio("FabbisognoTotaleEdificio"),
          Doppio("DpLineareTubi", 10),
          Doppio("PortataPompa"),
          Doppio("PrevalenzaPompa_A"),
          Doppio("PrevalenzaPompa_R"),
          Doppio("Unita", 1),
          Doppio("StartX"),
          Doppio("StartY"),
          Doppio("DimensioneDisegnoH", 100),
          Doppio("DimensioneDisegnoV", 100),
          SiNo("AreaDimensionata"),
          SiNo("LocaleDisegnato"),
          Intero("OpzioneSfondo", 1),
          Testo("NomeFileSfondo", 255, vuoto),
          Doppio("PassoHGrid", 2),
          Doppio("PassoVGrid", 2),
          Doppio("PassoHSnap", 1),
          Doppio("PassoVSnap", 1),
          Doppio("PosizioneXNodo"),
          Doppio("PosizioneYNodo"),
          Doppio("PrimoNodoGrigliaX"),
          Doppio("PrimoNodoGrigliaY"),
          Doppio("PrimoNodoSnapX"),
          Doppio("PrimoNodoSnapY"),
          SiNo("StatoGriglia"),
          SiNo("StatoSnap"),
          SiNo("StatoORTHO"),
          SiNo("StatoBtn2", true),
          SiNo("StatoBtn3"),
          SiNo("StatoBtn4"),
          SiNo("StatoBtn8", true),
          Doppio("DimTestoCalid", 0.2),
          Doppio("DimTestoRete", 0.2),
          Intero("OffsetLingua", 0),
          Testo("IDLineaBordo", 50, vuoto),
          Testo("IDBloccoPilastro", 10, vuoto),
          Testo("IDBloccoCentrale", 10, vuoto),
          Testo("IDBloccoStriscia", 50, vuoto),
          Testo("IDCalidStriscia", 50, vuoto),
          Testo("IDBloccoAeroSoffittoBorean", 10, vuoto)}},
        {"DatiZone", {Contatore("ID"),         Intero("Zona"),
                      Testo("Descrizione"),    Doppio("Sup_pianta"),
                      Doppio("LatoX"),         Doppio("LatoY"),
                      Doppio("Altezza CL"),    Doppio("Temperatura"),
                      Doppio("Fabbisogno"),    Intero("TipoDiCalcolo", 1),
                      Doppio("VolumeZona"),    Doppio("VolumeZonaCB"),
                      Doppio("PercentualeCC"), Doppio("SPiantaZonaCS"),
                      Doppio("AltezzaZonaCS"), Doppio("RicambiZonaCS"),
                      Doppio("DTZonaCS"),      Doppio("QTotaleZonaCS"),
                      Id("id_grafico"),        SiNo("MostraSuddivisioni", true)}},
        {"ZoneCalcSemplificato",
         {Lungo("IDZona"), Testo("Struttura"), Doppio("Trasmittanza"), Testo("CoefEsposizione"),
          Doppio("Sup"), Doppio("DT"), Doppio("Fabbisogno")}},
        {"DatiCalidorane",
         {Contatore("ID"),
          Lungo("IDZona"),
          Id("id_grafico"),
          Testo("Modello"),
          Testo("ModelloBreve", 50, vuoto),
          Doppio("LarghezzaStriscia"),
          Doppio("NLinee"),
          Doppio("LunghezzaLinee"),
          Doppio("Altezza CL"),
          Testo("Orientamento"),
          Intero("TipoAndataRitorno", 0),
          Intero("ValoreY", 1),
          Testo("lblAndataRitorno"),
          Testo("lblQuantLinee"),
          Intero("TipoDiCalcolo", 0),
          Intero("DaRicalcolare", 0),
          SiNo("AvvisatoTroppoLunghe"),
          Doppio("Resa"),
          Doppio("ResaMl"),
          Doppio("DpLinea"),
          Doppio("InterasseLinee"),
          Doppio("Portata"),
          Doppio("PortataLinea"),
          Doppio("ContH2O")}},
        {"LunghezzeStriscie",
         {Contatore("ID"),
          Lungo("ID_Calidorane"),
          Lungo("ID_Zona"),
          Doppio("Lunghezza"),
          Intero("Tipo"),
          Intero("Orientamento"),
          Intero("Verso"),
          Intero("NumeroStriscia"),
          Testo("NumeroStrisciaSuDisegno", 50),
          Intero("Progr_DSerie", 1),
          Doppio("LarghezzaStriscia"),
          Doppio("DPStriscia"),
          Doppio("ResaStriscia"),
          Id("id_graficoStriscia"),
          Id("id_graficoAttacco1"),
          Id("id_graficoAttacco2"),
          Testo("id_graficoAttacco3", 20, vuoto),
          Testo("id_graficoAttacco4", 20, vuoto),
          Id("id_graficoTesto"),
          Id("id_graficoZona")}},
        {"DatiSottozone",
         {Contatore("IDSottozona"), Richiesto(Lungo("IDZona")), Richiesto(Intero("Progressivo")),
          Singolo("Lunghezza"), Testo("id_graficoSuddivisione", 50, vuoto),
          Intero("LunghezzaCalid")}},
        {"DatiTubi",
         {Intero("OrdineTubo"), Intero("OrdineSegmento"), Intero("Tipologia"), Id("id_grafico"),
          Doppio("VX1"), Doppio("VY1"), Doppio("VX2"), Doppio("VY2"), Doppio("Lunghezza"),
          Id("id_graficoNodoI"), Id("id_graficoNodoF"), Testo("DBGraficoNodoI", 50),
          Testo("DBGraficoNodoF", 50), Intero("TipoNodoI"), Intero("TipoNodoF"),
          Intero("Passato")}},
        {"DatiTubiCalcolo",
         {Lungo("ID_Tratto"),       Lungo("ID_TrattoPADRE"), Intero("IDUnivoco"),
          Intero("TipoDiRete"),     Intero("TipoEstremo"),   Id("IDEstremo"),
          Testo("Nodi", 50),        Doppio("LunghezzaTot"),  Doppio("CorrLunghezza"),
          Doppio("CurveCalcolate"), Doppio("AltreCurve"),    Doppio("Portata"),
          Doppio("Velocita"),       Doppio("DPBil"),         Doppio("DPTubo"),
          Doppio("DPCalid"),        Doppio("DPValle"),       Testo("DNTubo", 50),
          Singolo("DITubo"),        Singolo("DETubo"),       Testo("NomeTubo"),
          SiNo("TuboImposto"),      Id("id_grafico")}},
        {"DatiIDGraficiTubi", {Lungo("ID_Tratto"), Id("id_grafico")}},
        {"DatiAnalisiReti",
         {Contatore("ID"),
          Lungo("ID_Padre"),
          Intero("QualeRete"),
          Lungo("ID_Tratto"),
          Lungo("ID_TrattoPADRE"),
          Intero("IDUnivoco"),
          Doppio("XStart"),
          Doppio("YStart"),
          Doppio("XStop"),
          Doppio("YStop"),
          Doppio("Lunghezza"),
          Doppio("CorrezLungh"),
          Doppio("Curve"),
          Doppio("AltreCurve"),
          SiNo("TrattoTerminale"),
          Intero("Tipologia"),
          Intero("TipoDiTratto"),
          Doppio("PortataAValle"),
          Doppio("DPAValle"),
          Doppio("DPBilanciamento"),
          Intero("NodoIniziale"),
          Intero("NodoFinale"),
          SiNo("Bilanciato"),
          SiNo("TuboImposto"),
          Lungo("IDTuboScelto"),
          Doppio("DPTubo"),
          Doppio("Velocita"),
          Testo("NomeTubo"),
          Testo("DNTubo", 50),
          Singolo("DITubo"),
          Singolo("DETubo"),
          SiNo("GiaAssegnato"),
          Intero("TipoNodoCollegato"),
          Id("IDGraficoNodoEstremo"),
          Doppio("DPAbbinamento"),
          Doppio("DPTerminale"),
          Testo("NumeroEstremoCollegato", 50),
          Testo("NumeroEstremoCollegatoBAbb", 50),
          Memo("id_graficiLinee"),
          Memo("AngoliLinee")}},
        {"DatiUSP",
         {Contatore("IDusp"), Richiesto(Lungo("ID_Zona")), Testo("id_graficoUSP", 20, vuoto),
          Testo("id_graficoAttacco1", 20, vuoto), Testo("id_graficoAttacco2", 20, vuoto),
          Testo("id_graficoTesto", 20, vuoto), Testo("id_graficoZona", 20, vuoto),
          Intero("NumeroAerotermo"), Testo("NumeroAerotermoSuDisegno", 10, vuoto), Doppio("DpUSP"),
          Doppio("PortataUSP", 1), Doppio("ResaUSP"), Lungo("IDAerotermo"),
          Testo("NomeAerotermo", 100, vuoto), Intero("TipoTubi", 1), Doppio("ContH2O"),
          Doppio("PortataAriaUSP")}},
        {"StampaComputo",
         {Testo("Tipo", 50), Doppio("Numero"), Doppio("Lunghezza"), Testo("Dato1"), Testo("Dato2"),
          Testo("Dato3"), Testo("Dato4")}},
        {"StampaDPBilanciamento", {Testo("Tratto_andata", 50), Doppio("Portata"), Doppio("DPBil")}},
    };
}

// Turns a default value into SQL literal text, because CREATE TABLE takes no bound parameters.
QString Letterale(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        // Booleans become 1 or 0.
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        // 17 significant digits keep the double exact, so 0.2 is written as 0.20000000000000001.
        return QString::number(v.toDouble(), 'g', 17);
    default: {
        // Any other type, strings included, is quoted with each single quote doubled: it's becomes
        // 'it''s'.
        QString s = v.toString();
        s.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    }
}

} // namespace

// Linear search, ignoring case, that returns the first field whose name matches. It returns
// nullptr when none does. The pointer points into this table's own list.
const DefCampo* DefTabella::Campo(const QString& nomeCampo) const
{
    for (const DefCampo& c : campi)
        if (c.nome.compare(nomeCampo, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const QList<DefTabella>& SchemaProgetto()
{
    // Built on the first call only; the static lives for the whole program, so references handed
    // out stay valid.
    static const QList<DefTabella> schema = CostruisciSchema();
    return schema;
}

// Matches names ignoring case. An unknown name throws platform::Errore with TabellaNonTrovata
// instead of returning nothing.
const DefTabella& TabellaProgetto(const QString& nome)
{
    for (const DefTabella& t : SchemaProgetto())
        if (t.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return t;
    throw platform::Errore(db::codici::TabellaNonTrovata,
                           QStringLiteral("Tabella sconosciuta: %1").arg(nome));
}

// Column text in the order name, type, NOT NULL, DEFAULT. For example, Intero("TipoDiCalcolo", 1)
// gives SMALLINT DEFAULT 1, and Testo("Modello") gives VARCHAR(255) COLLATE NOCASE with no
// default.
QString SqlCampo(const DefCampo& c)
{
    QString sql = db::Identificatore(c.nome) + QLatin1Char(' ');
    if (c.attributi & AttributoContatore)
        return sql + QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    switch (c.tipo) {
    case TipoCampo::SiNo:
        sql += QStringLiteral("BOOLEAN");
        break;
    case TipoCampo::Intero:
        sql += QStringLiteral("SMALLINT");
        break;
    case TipoCampo::Lungo:
        sql += QStringLiteral("INTEGER");
        break;
    case TipoCampo::Singolo:
        sql += QStringLiteral("FLOAT");
        break;
    case TipoCampo::Doppio:
        sql += QStringLiteral("DOUBLE");
        break;
    // Text comparisons in these columns ignore case through COLLATE NOCASE.
    case TipoCampo::Testo:
        sql +=
            QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(c.dimensione > 0 ? c.dimensione : 255);
        break;
    case TipoCampo::Memo:
        sql += QStringLiteral("TEXT COLLATE NOCASE");
        break;
    }
    // Only fields passed through Richiesto reach here as required.
    if (c.richiesto)
        sql += QStringLiteral(" NOT NULL");
    if (!c.predefinito.isNull())
        sql += QStringLiteral(" DEFAULT ") + Letterale(c.predefinito);
    return sql;
}

// Columns follow the order of the definition, which is also the column order of the new table.
QString SqlCreaTabella(const DefTabella& tabella)
{
    QStringList campi;
    for (const DefCampo& c : tabella.campi)
        campi << SqlCampo(c);
    return QStringLiteral("CREATE TABLE ") + db::Identificatore(tabella.nome) +
           QStringLiteral(" (") + campi.join(QStringLiteral(", ")) + QStringLiteral(")");
}

void CreaSchemaProgetto(db::Database& database)
{
    // Tables are created first, because the indexes made next name their columns.
    for (const DefTabella& t : SchemaProgetto())
        database.Execute(SqlCreaTabella(t));
    CreaIndiciProgetto(database);
}

const QList<DefIndice>& IndiciProgetto()
{
    // Each entry is a table and a single column; CreaIndiciProgetto builds one index per entry.
    static const QList<DefIndice> indici = {
        {"LunghezzeStriscie", "ID_Calidorane"},
        {"LunghezzeStriscie", "ID_Zona"},
        {"LunghezzeStriscie", "id_graficoStriscia"},
        {"DatiTubi", "id_grafico"},
        // The next pipe and zone numbers are read from these, not scanned.
        {"DatiTubi", "OrdineTubo"},
        {"DatiZone", "Zona"},
        {"DatiTubi", "id_graficoNodoI"},
        {"DatiTubi", "id_graficoNodoF"},
        {"DatiCalidorane", "IDZona"},
        {"DatiCalidorane", "id_grafico"},
        {"DatiZone", "id_grafico"},
        {"DatiSottozone", "IDZona"},
        {"DatiUSP", "ID_Zona"},
        // The network's results are written and read by segment.
        {"DatiTubiCalcolo", "ID_Tratto"},
        {"DatiIDGraficiTubi", "ID_Tratto"},
    };
    return indici;
}

void CreaIndiciProgetto(db::Database& database)
{
    // IF NOT EXISTS lets this run again on a database that already has some of the indexes.
    for (const DefIndice& i : IndiciProgetto())
        database.Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ") +
                         db::Identificatore(i.Nome()) + QStringLiteral(" ON ") +
                         db::Identificatore(i.tabella) + QStringLiteral(" (") +
                         db::Identificatore(i.campo) + QStringLiteral(")"));
}

// Keys are DatiGenerali column names. CreaMaster binds them as parameters, so these values
// override the column defaults: StatoBtn8 becomes false although its column defaults to true, and
// Progettista1 becomes a single space instead of ''.
QList<QPair<QString, QVariant>> ValoriNuovoProgetto()
{
    // The values the project window works with for a new project; the page
    // buttons of zone data, strip data and door units wait for the first zone.
    return {{"Progettista1", " "},
            {"Progettista2", " "},
            {"TMandata", 80.0},
            {"DT", 10.0},
            {"TipoEsecuzione", 0},
            {"DpLineareTubi", 10.0},
            {"Unita", 1.0},
            {"StartX", 0.0},
            {"StartY", 0.0},
            {"DimensioneDisegnoH", 100.0},
            {"DimensioneDisegnoV", 100.0},
            {"AreaDimensionata", false},
            {"LocaleDisegnato", false},
            {"OpzioneSfondo", 1},
            {"PassoHGrid", 2.0},
            {"PassoVGrid", 2.0},
            {"PassoHSnap", 1.0},
            {"PassoVSnap", 1.0},
            {"PosizioneXNodo", 0.0},
            {"PosizioneYNodo", 0.0},
            {"StatoGriglia", false},
            {"StatoSnap", false},
            {"StatoORTHO", false},
            {"StatoBtn2", true},
            {"StatoBtn3", false},
            {"StatoBtn4", false},
            {"StatoBtn8", false},
            {"DimTestoCalid", 0.2},
            {"DimTestoRete", 0.2},
            {"OffsetLingua", 0}};
}

void CreaMaster(const QString& percorso)
{
    const QFileInfo info(percorso);
    // The folder must exist before the database file can be created in it.
    if (!QDir().mkpath(info.absolutePath()))
        throw platform::Errore(
            platform::codici::PercorsoNonTrovato,
            CaricaTesto(793).arg(info.absolutePath())); // "Cannot create the folder %1"
    // The database is built under a side name, so a failure partway leaves any existing master
    // file as it was.
    const QString provvisorio = info.absoluteFilePath() + QStringLiteral(".nuovo");
    // Removes a leftover side file from an earlier failed run before creating the new one.
    QFile::remove(provvisorio);
    {
        // The inner scope ends the transaction and closes the database before the file is renamed.
        db::Database master(provvisorio, db::Apertura::Crea);
        db::Transaction tx(master);
        CreaSchemaProgetto(master);
        // The version is bound as text into the one row of _Info.
        master.Execute(QStringLiteral("INSERT INTO _Info (Versione) VALUES (?)"),
                       {QString::fromLatin1(VersioneProgetto)});
        QStringList campi, segnaposto;
        QVariantList valori;
        // Builds the column list, the "?" placeholders and the values in step, so their positions
        // match.
        for (const auto& [campo, valore] : ValoriNuovoProgetto()) {
            campi << db::Identificatore(campo);
            segnaposto << QStringLiteral("?");
            valori << valore;
        }
        master.Execute(QStringLiteral("INSERT INTO DatiGenerali (") +
                           campi.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                           segnaposto.join(QStringLiteral(", ")) + QStringLiteral(")"),
                       valori);
        // Commit comes last; an exception before it leaves the scope without it.
        tx.Commit();
    }
    // Removes the old master first, because QFile::rename fails when the new name already exists.
    QFile::remove(info.absoluteFilePath());
    // A failed rename leaves no master at the target; the side file is removed and PermessoNegato
    // is thrown.
    if (!QFile::rename(provvisorio, info.absoluteFilePath())) {
        QFile::remove(provvisorio);
        throw platform::Errore(platform::codici::PermessoNegato,
                               CaricaTesto(794).arg(percorso)); // "Cannot write %1"
    }
}

// Tries these in order: the master in the settings folder, the user's copy, a new master in the
// settings folder, and a new master in the user's data folder. It returns the path of the first
// that exists or is made.
QString AssicuraMaster()
{
    const QString percorso =
        AggiungiBarra(IMPOSTAZIONI.MASTER) + QString::fromLatin1(NomeFileMaster);
    if (EsisteFile(percorso))
        return percorso;
    // A program folder that cannot be written (an installed program) gets
    // its master made again among the user's own data.
    const QString copiaUtente = platform::CartellaDatiUtente() + QStringLiteral("Master/") +
                                QString::fromLatin1(NomeFileMaster);
    if (EsisteFile(copiaUtente))
        return copiaUtente;
    try {
        CreaMaster(percorso);
        return percorso;
    } catch (const platform::Errore&) {
        // If the user's folder cannot be made, the error from the settings folder is rethrown.
        if (!QDir().mkpath(QFileInfo(copiaUtente).path()))
            throw;
        // An error here is dropped on purpose: the existence check below decides the outcome.
        try {
            CreaMaster(copiaUtente);
        } catch (const platform::Errore&) {
        }
        // Inside the outer handler, throw rethrows the error from the settings folder, not the one
        // from the user's copy.
        if (!EsisteFile(copiaUtente))
            throw;
        return copiaUtente;
    }
}

} // namespace app
