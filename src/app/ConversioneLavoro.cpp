/*
 * Decides whether a project database can be opened and converts one of an earlier format.
 * LeggiStatoVersione classifies the file by an integrity check, the tables it must have, the
 * version row of _Info and the completeness of the schema; VerificaStatoLavoro turns the unusable
 * states and a read-only file into messages. ControllaVersioneLavoro then either tidies up a
 * current project (a leftover conversion mark, missing indexes) or asks the user and calls
 * ConvertiLavoro. ConvertiLavoro makes a backup copy and runs EseguiConversione, which adds
 * missing tables and fields through DefinizioneTabella and CreaCampo, fills the new fields, calls
 * the installed graphic conversion and writes the version row, all in one transaction committed at
 * the end.
 */
#include "app/ConversioneLavoro.h"

#include "app/CopiaDiSicurezza.h"
#include "app/GestioneErrori.h"
#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/Database.h"
#include "db/Errori.h"
#include "db/Recordset.h"
#include "platform/MessageService.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace app
{

namespace
{

// "The backup copy of the project, as it was before the conversion, is in
// %1: %2 already existed and has been left as it is."
constexpr int kCopiaAltrove = 1393;

ConversioneGrafica& ConversioneGraficaInstallata()
{
    // A function-local static, so ImpostaConversioneGrafica at start-up and EseguiConversione
    // share one object; it stays empty until something is installed.
    static ConversioneGrafica conversione;
    return conversione;
}

// The tables of the earlier format that the conversion changes.
const QStringList& TabelleFormatoPrecedente()
{
    // A database lacking any of these tables is NonValido, not convertible, because the conversion
    // only alters them.
    static const QStringList tabelle = {"DatiGenerali",      "DatiZone", "DatiCalidorane",
                                        "LunghezzeStriscie", "DatiTubi", "DatiTubiCalcolo",
                                        "DatiAnalisiReti"};
    return tabelle;
}

// The tables and fields the conversion adds: a database that lacks any of
// them is converted, whatever its version row says.
bool SchemaCompleto(db::Database& dbLavoro)
{
    // This list has to follow what EseguiConversione adds: a field added there but missing here
    // would let a project stating the current version open without it.
    static const QList<QPair<QString, QStringList>> aggiunti = {
        {"DatiAnalisiReti", {"DITubo", "DETubo"}},
        {"DatiTubiCalcolo", {"DITubo", "DETubo"}},
        {"DatiTubi", {"TipoNodoI", "TipoNodoF"}},
        {"DatiCalidorane", {"DaRicalcolare"}},
        {"DatiZone", {"MostraSuddivisioni"}},
        {"LunghezzeStriscie", {"id_graficoAttacco3", "id_graficoAttacco4", "Progr_DSerie"}},
        {"DatiGenerali",
         {"StatoBtn8", "IDBloccoAeroSoffittoBorean", "IDBloccoPilastro", "IDBloccoCentrale"}}};
    // Field names are compared without regard to case, as CreaCampo does.
    const auto tutti = [&](const QString& tabella, const QStringList& campi) {
        const QStringList presenti = dbLavoro.Campi(tabella);
        for (const QString& c : campi)
            if (!presenti.contains(c, Qt::CaseInsensitive))
                return false;
        return true;
    };
    // The two tables the conversion creates are checked against the full field list of the project
    // schema, not against a subset.
    for (const char* tabella : {"DatiSottozone", "DatiUSP"}) {
        QStringList campi;
        for (const DefCampo& c : TabellaProgetto(tabella).campi)
            campi << c.nome;
        if (!tutti(tabella, campi))
            return false;
    }
    for (const auto& [tabella, campi] : aggiunti)
        if (!tutti(tabella, campi))
            return false;
    return true;
}

// A project of the current version made before the indexes were part of
// the schema gets them at opening; they only speed look-ups, so a project
// that cannot take them opens all the same.
void AggiungiIndiciMancanti(const QString& percorsoDb)
{
    // Failure is only logged, so a project that cannot take the indexes still opens.
    try {
        db::Database dbLavoro(percorsoDb);
        // Commit is reached only when CreaIndiciProgetto returns without throwing.
        db::Transaction tx(dbLavoro);
        CreaIndiciProgetto(dbLavoro);
        tx.Commit();
    } catch (const platform::Errore& e) {
        qWarning() << "ConversioneLavoro:" << e.Descrizione();
    }
}

bool RendeNonValido(int numero)
{
    // Only these three codes mark the file as not a project; LeggiStatoVersione rethrows every
    // other failure.
    return numero == db::codici::FileNonTrovato || numero == db::codici::FormatoNonRiconosciuto ||
           numero == db::codici::DatabaseDanneggiato;
}

void Avviso(const QString& testo)
{
    platform::MsgBox(testo, platform::Pulsanti::OK, platform::Icona::Esclamazione);
}

bool Scrivibile(const QString& percorsoDb)
{
    const QFileInfo info(percorsoDb);
    // The folder must be writable as well, since SQLite creates its journal file beside the
    // database.
    return info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
}

QString SenzaBarraFinale(QString cartella)
{
    // Trailing slashes go but a lone "/" stays: "/prj//" becomes "/prj", "/" is kept as it is.
    while (cartella.size() > 1 && cartella.endsWith(QLatin1Char('/')))
        cartella.chop(1);
    return cartella;
}

DefCampo DaArgomenti(const QString& nome, int tipo, int dimensione, const QVariant& predefinito,
                     bool richiesto, int attributi)
{
    // Only the listed type codes are accepted; any other, for example 5, throws before a field is
    // defined.
    switch (tipo) {
    case int(TipoCampo::SiNo):
    case int(TipoCampo::Intero):
    case int(TipoCampo::Lungo):
    case int(TipoCampo::Singolo):
    case int(TipoCampo::Doppio):
    case int(TipoCampo::Testo):
        break;
    default:
        throw platform::Errore(platform::codici::ValoreProprietaNonValido,
                               QStringLiteral("Tipo di campo non valido: %1").arg(tipo));
    }
    return {nome, TipoCampo(tipo), dimensione, predefinito, richiesto, attributi};
}

// The version the database states, for the backup's record; empty when
// it states none.
QString VersioneLetta(const QString& percorsoDb)
{
    QString versione;
    try {
        // Any failure leaves the version empty; it only labels the backup.
        LeggiStatoVersione(percorsoDb, &versione);
    } catch (const platform::Errore&) {
    }
    return versione;
}

// The mark of a conversion that has ended goes; one that cannot go is
// tried again at the next opening, which finds the project current.
void ConclusaSenzaSegno(const QString& cartella)
{
    try {
        // A failure here is logged and does not undo a conversion that has already committed.
        ConversioneConclusa(cartella);
    } catch (const platform::Errore& e) {
        qWarning() << "ConversioneLavoro:" << e.Descrizione();
    }
}

void EseguiConversione(const QString& cartella, const QString& percorsoDb)
{
    db::Database dbLavoro(percorsoDb);
    // Every change below belongs to this transaction and is kept only by the Commit at the end.
    db::Transaction tx(dbLavoro);

    // The tables the earlier format lacks; any that is there already only
    // gets the fields it lacks. The version row is written last.
    auto info = DefinizioneTabella::Apri(dbLavoro, "_Info");
    // Apri gives a new table when _Info is missing; for an existing one Appendi does nothing and
    // CreaCampo adds only what is lacking.
    CreaCampo(info, "Versione", 10, 50, "", false, false, 0);
    info.Appendi();

    auto sottozone = DefinizioneTabella::Apri(dbLavoro, "DatiSottozone");
    // Counter fields are accepted only while the table is new; on an existing DatiSottozone
    // lacking IDSottozona, AggiungiCampo throws and the whole conversion fails.
    CreaCampo(sottozone, "IDSottozona", 4, 0, 0, false, true, AttributoContatore);
    CreaCampo(sottozone, "IDZona", 4, 0, 0, false, true, 0);
    CreaCampo(sottozone, "Progressivo", 3, 0, 0, false, true, 0);
    CreaCampo(sottozone, "Lunghezza", 6, 0, 0, false, false, 0);
    CreaCampo(sottozone, "id_graficoSuddivisione", 10, 50, "", true, false, 0);
    CreaCampo(sottozone, "LunghezzaCalid", 3, 0, 0, false, false, 0);
    sottozone.Appendi();

    auto usp = DefinizioneTabella::Apri(dbLavoro, "DatiUSP");
    CreaCampo(usp, "IDusp", 4, 0, 0, false, true, AttributoContatore);
    CreaCampo(usp, "ID_Zona", 4, 0, 0, false, true, 0);
    CreaCampo(usp, "id_graficoUSP", 10, 20, "", true, false, 0);
    CreaCampo(usp, "id_graficoAttacco1", 10, 20, "", true, false, 0);
    CreaCampo(usp, "id_graficoAttacco2", 10, 20, "", true, false, 0);
    CreaCampo(usp, "id_graficoTesto", 10, 20, "", true, false, 0);
    CreaCampo(usp, "id_graficoZona", 10, 20, "", true, false, 0);
    CreaCampo(usp, "NumeroAerotermo", 3, 0, 0, false, false, 0);
    CreaCampo(usp, "NumeroAerotermoSuDisegno", 10, 10, "", true, false, 0);
    CreaCampo(usp, "DpUSP", 7, 0, 0, false, false, 0);
    CreaCampo(usp, "PortataUSP", 7, 0, 1, false, false, 0);
    CreaCampo(usp, "ResaUSP", 7, 0, 0, false, false, 0);
    CreaCampo(usp, "IDAerotermo", 4, 0, 0, false, false, 0);
    CreaCampo(usp, "NomeAerotermo", 10, 100, "", true, false, 0);
    CreaCampo(usp, "TipoTubi", 3, 0, 1, false, false, 0);
    CreaCampo(usp, "ContH2O", 7, 0, 0, false, false, 0);
    CreaCampo(usp, "PortataAriaUSP", 7, 0, 0, false, false, 0);
    usp.Appendi();

    auto analisi = DefinizioneTabella::Esistente(dbLavoro, "DatiAnalisiReti");
    // The diameters are filled only when both fields were created in this run; a table that
    // already had either keeps its values.
    bool di = CreaCampo(analisi, "DITubo", 6, 0, 0, false, false, 0);
    bool de = CreaCampo(analisi, "DETubo", 6, 0, 0, false, false, 0);
    if (di && de)
        AssegnaDiametri(dbLavoro, "DatiAnalisiReti");

    auto calcolo = DefinizioneTabella::Esistente(dbLavoro, "DatiTubiCalcolo");
    di = CreaCampo(calcolo, "DITubo", 6, 0, 0, false, false, 0);
    de = CreaCampo(calcolo, "DETubo", 6, 0, 0, false, false, 0);
    if (di && de)
        AssegnaDiametri(dbLavoro, "DatiTubiCalcolo");

    auto tubi = DefinizioneTabella::Esistente(dbLavoro, "DatiTubi");
    const bool nodoI = CreaCampo(tubi, "TipoNodoI", 3, 0, 0, false, false, 0);
    const bool nodoF = CreaCampo(tubi, "TipoNodoF", 3, 0, 0, false, false, 0);
    if (nodoI && nodoF)
        dbLavoro.Execute("UPDATE DatiTubi SET TipoNodoI = 0, TipoNodoF = 0");

    auto calid = DefinizioneTabella::Esistente(dbLavoro, "DatiCalidorane");
    if (CreaCampo(calid, "DaRicalcolare", 3, 0, 0, false, false, 0))
        dbLavoro.Execute("UPDATE DatiCalidorane SET DaRicalcolare = 0");

    auto zone = DefinizioneTabella::Esistente(dbLavoro, "DatiZone");
    // Type 1 is Yes/No; rows already in the table get 1 to match the default true.
    if (CreaCampo(zone, "MostraSuddivisioni", 1, 0, true, false, false, 0))
        dbLavoro.Execute("UPDATE DatiZone SET MostraSuddivisioni = 1");

    auto striscie = DefinizioneTabella::Esistente(dbLavoro, "LunghezzeStriscie");
    CreaCampo(striscie, "id_graficoAttacco3", 10, 20, "", true, false, 0);
    CreaCampo(striscie, "id_graficoAttacco4", 10, 20, "", true, false, 0);
    // These fields stay Null in the rows already present.
    CreaCampo(striscie, "Progr_DSerie", 3, 0, 1, false, false, 0);

    auto generali = DefinizioneTabella::Esistente(dbLavoro, "DatiGenerali");
    if (CreaCampo(generali, "StatoBtn8", 1, 0, true, false, false, 0))
        dbLavoro.Execute("UPDATE DatiGenerali SET StatoBtn8 = 1");
    CreaCampo(generali, "IDBloccoAeroSoffittoBorean", 10, 10, "", true, false, 0);
    // The block ids are searched for only when both fields were added now, which is the value
    // passed as cercaBlocchi below.
    const bool pilastro = CreaCampo(generali, "IDBloccoPilastro", 10, 10, "", true, false, 0);
    const bool centrale = CreaCampo(generali, "IDBloccoCentrale", 10, 10, "", true, false, 0);

    // Indexes are created inside the same transaction, so they are rolled back with everything
    // else on failure.
    CreaIndiciProgetto(dbLavoro);

    // The graphic databases: block ids of the main drawing, unit-heater block.
    if (const auto& grafica = ConversioneGraficaInstallata())
        grafica(SenzaBarraFinale(cartella), dbLavoro, pilastro && centrale);

    const QString versione = QString::fromLatin1(VersioneProgetto);
    // With no row one is inserted; otherwise every row of _Info is set to the current version.
    if (dbLavoro.Valore("SELECT count(*) FROM _Info").toInt() == 0)
        dbLavoro.Execute("INSERT INTO _Info (Versione) VALUES (?)", {versione});
    else
        dbLavoro.Execute("UPDATE _Info SET Versione = ?", {versione});
    // The version row is written only after all steps above succeed, so a failed run keeps its old
    // state and is converted again next time.
    tx.Commit();
}

} // namespace

// ---- table definitions ------------------------------------------------------

DefinizioneTabella::DefinizioneTabella(db::Database& database, const QString& nome, bool esistente)
    : db_(&database), esistente_(esistente)
{
    tabella_.nome = nome;
    // An existing table is required to exist now; its current field names are read once and then
    // kept up to date by AggiungiCampo.
    if (esistente_) {
        if (!database.EsisteTabella(nome))
            throw platform::Errore(db::codici::TabellaNonTrovata, CaricaTesto(886).arg(nome));
        campiEsistenti_ = database.Campi(nome);
    }
}

DefinizioneTabella DefinizioneTabella::Nuova(db::Database& database, const QString& nome)
{
    return DefinizioneTabella(database, nome, false);
}

DefinizioneTabella DefinizioneTabella::Esistente(db::Database& database, const QString& nome)
{
    return DefinizioneTabella(database, nome, true);
}

DefinizioneTabella DefinizioneTabella::Apri(db::Database& database, const QString& nome)
{
    // Existence is decided when opening, so CreaCampo either queues fields for Appendi or alters
    // the table at once.
    return DefinizioneTabella(database, nome, database.EsisteTabella(nome));
}

QStringList DefinizioneTabella::Campi() const
{
    // Existing names come first, then those still waiting for Appendi, so duplicate checks see
    // both.
    QStringList campi = campiEsistenti_;
    for (const DefCampo& c : tabella_.campi)
        campi << c.nome;
    return campi;
}

void DefinizioneTabella::AggiungiCampo(const DefCampo& campo)
{
    // For a new table the field is only queued; nothing reaches the database until Appendi.
    if (!esistente_) {
        tabella_.campi << campo;
        return;
    }
    if (campo.attributi & AttributoContatore)
        throw platform::Errore(
            platform::codici::ValoreProprietaNonValido,
            QStringLiteral("Un contatore non si aggiunge a una tabella esistente (%1)")
                .arg(campo.nome));
    const QString tabella = db::Identificatore(tabella_.nome);
    // An existing table is changed at once with ALTER TABLE, inside whatever transaction the
    // caller holds.
    db_->Execute(QStringLiteral("ALTER TABLE ") + tabella + QStringLiteral(" ADD COLUMN ") +
                 SqlCampo(campo));
    // The rows already there have no value in the new field.
    if (!campo.richiesto && !campo.predefinito.isNull())
        db_->Execute(QStringLiteral("UPDATE ") + tabella + QStringLiteral(" SET ") +
                     db::Identificatore(campo.nome) + QStringLiteral(" = NULL"));
    // Recorded so that a later CreaCampo of the same name returns false.
    campiEsistenti_ << campo.nome;
}

void DefinizioneTabella::Appendi()
{
    if (esistente_)
        return;
    // A table created elsewhere since Apri makes this throw, not silently change definition.
    if (db_->EsisteTabella(tabella_.nome))
        throw platform::Errore(3010, QStringLiteral("La tabella %1 esiste già").arg(tabella_.nome));
    db_->Execute(SqlCreaTabella(tabella_));
    esistente_ = true;
    // Campi() must be read before the queued fields are cleared, or the new table would appear to
    // have no fields.
    campiEsistenti_ = Campi();
    tabella_.campi.clear();
}

bool CreaCampo(DefinizioneTabella& tabella, const QString& nome, int tipo, int dimensione,
               const QVariant& predefinito, bool zeroLength, bool richiesto, int attributi)
{
    Q_UNUSED(zeroLength) // SQLite texts always allow ""
    for (const QString& campo : tabella.Campi())
        if (campo.compare(nome, Qt::CaseInsensitive) == 0)
            return false;
    // DaArgomenti validates the type code and throws on an unknown one, so nothing is added for
    // it.
    tabella.AggiungiCampo(DaArgomenti(nome, tipo, dimensione, predefinito, richiesto, attributi));
    return true;
}

// ---- pipe diameters -----------------------------------------------------------

void AssegnaDiametri(db::Database& dbLavoro, const QString& tabella)
{
    // A failure inside goes to the error box; rows already updated keep their diameters.
    ConGestioneErrori(QStringLiteral("Assegna Diametri"), [&] {
        if (tabella != QLatin1String("DatiAnalisiReti") &&
            tabella != QLatin1String("DatiTubiCalcolo"))
            throw platform::Errore(platform::codici::ChiamataNonValida,
                                   QStringLiteral("Tabella non prevista: %1").arg(tabella));
        // The pipe archive is only read, never changed.
        db::Database archivio(IMPOSTAZIONI.ARCHIVIOTH, db::Apertura::SolaLettura);
        db::Recordset tubi(archivio, QStringLiteral("SELECT * FROM Tubazioni"));
        db::Recordset righe(dbLavoro, tabella);
        for (righe.MoveFirst(); !righe.EOF_(); righe.MoveNext()) {
            // Each row looks up its DNTubo in DNom; a row with no match is skipped and keeps its
            // diameters empty.
            tubi.FindFirst(QStringLiteral("DNom"), righe["DNTubo"].Valore());
            if (tubi.NoMatch())
                continue;
            righe.Edit();
            righe["DITubo"] = tubi["DInt"].Valore();
            righe["DETubo"] = tubi["DExt"].Valore();
            righe.Update();
        }
    });
}

void ImpostaConversioneGrafica(ConversioneGrafica conversione)
{
    // Replacing the installed function affects every later conversion.
    ConversioneGraficaInstallata() = std::move(conversione);
}

// ---- version check --------------------------------------------------------------

StatoVersione LeggiStatoVersione(const QString& percorsoDb, QString* versione)
{
    try {
        // Read-write when it can be: a journal left by an interrupted write
        // is then rolled back on opening instead of making the file unreadable.
        db::Database dbLavoro(percorsoDb, Scrivibile(percorsoDb) ? db::Apertura::LetturaScrittura
                                                                 : db::Apertura::SolaLettura);
        // SQLite answers a sound file with a single row reading "ok"; any other answer means
        // damage.
        db::Recordset integrita(dbLavoro, QStringLiteral("PRAGMA quick_check"));
        if (integrita.RecordCount() != 1 ||
            integrita[0].Testo().compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
            return StatoVersione::NonValido;

        for (const QString& t : TabelleFormatoPrecedente())
            if (!dbLavoro.EsisteTabella(t))
                return StatoVersione::NonValido;
        // A file with all the old tables but no _Info is of the earlier format.
        if (!dbLavoro.EsisteTabella(QStringLiteral("_Info")))
            return StatoVersione::DaConvertire;

        db::Recordset info(dbLavoro, QStringLiteral("SELECT * FROM _Info"));
        // An _Info with no row cannot be classified and is refused.
        if (info.EOF_())
            return StatoVersione::InfoVuota;
        const QString letta = info[QStringLiteral("Versione")].Testo();
        if (versione)
            *versione = letta;
        // The current version also needs a complete schema. Otherwise the number decides: were the
        // current version 2.0, "1.5" converts while "3" or a non-numeric text is Sconosciuta.
        if (letta == QLatin1String(VersioneProgetto))
            return SchemaCompleto(dbLavoro) ? StatoVersione::Corrente : StatoVersione::DaConvertire;
        bool numero = false;
        const double v = letta.trimmed().toDouble(&numero);
        if (numero && v < QString::fromLatin1(VersioneProgetto).toDouble())
            return StatoVersione::DaConvertire;
        return StatoVersione::Sconosciuta;
    } catch (const platform::Errore& e) {
        // Any other error rethrows and reaches the caller's error handling.
        if (RendeNonValido(e.Numero()))
            return StatoVersione::NonValido;
        throw;
    }
}

bool VerificaStatoLavoro(const QString& percorsoDb, StatoVersione* risultato)
{
    // Stays NonValido if the reading fails, though false is returned in that case anyway.
    StatoVersione stato = StatoVersione::NonValido;
    QString versione;
    // False means the error box has been shown already and no state was read.
    if (!ConGestioneErrori(QStringLiteral("Controllo versione lavoro"),
                           [&] { stato = LeggiStatoVersione(percorsoDb, &versione); }))
        return false;
    if (risultato)
        *risultato = stato;

    const QString file = QDir::toNativeSeparators(percorsoDb);
    switch (stato) {
    case StatoVersione::NonValido:
        Avviso(CaricaTesto(815).arg(file)); // not a valid project database
        return false;
    case StatoVersione::InfoVuota:
        Avviso(CaricaTesto(816).arg(file)); // no version stated
        return false;
    case StatoVersione::Sconosciuta:
        // A version this program does not know.
        Avviso(CaricaTesto(817).arg(file, versione, QLatin1String(VersioneProgetto)));
        return false;
    case StatoVersione::Corrente:
    case StatoVersione::DaConvertire:
        break;
    }

    // Every change is written into the file at once, so it must be writable.
    if (!Scrivibile(percorsoDb)) {
        Avviso(CaricaTesto(818).arg(file)); // read-only
        return false;
    }
    return true;
}

bool ControllaVersioneLavoro(const QString& cartella, const QString& percorsoDb)
{
    StatoVersione stato = StatoVersione::NonValido;
    if (!VerificaStatoLavoro(percorsoDb, &stato))
        return false;
    // A current project needs no question; leftover work is done and it opens.
    if (stato == StatoVersione::Corrente) {
        // A conversion killed once it had ended left its mark.
        ConclusaSenzaSegno(SenzaBarraFinale(cartella));
        AggiungiIndiciMancanti(percorsoDb);
        return true;
    }

    // The project must be converted; go on? Titled "Attention".
    const int risposta =
        platform::MsgBox(CaricaTesto(809) + '\n' + CaricaTesto(344), platform::Pulsanti::SiNo,
                         platform::Icona::Domanda, CaricaTesto(70));
    if (risposta != platform::rSi)
        return false;
    return ConvertiLavoro(cartella, percorsoDb);
}

bool ConvertiLavoro(const QString& cartella, const QString& percorsoDb)
{
    const QString origine = SenzaBarraFinale(cartella);
    // An empty result means no backup was made; the user then decides whether to go on.
    const QString backup = CopiaDiSicurezza(origine, VersioneLetta(percorsoDb));
    if (backup.isEmpty()) {
        // No backup copy: go on without one?
        const int risposta =
            platform::MsgBox(CaricaTesto(812) + '\n' + CaricaTesto(344), platform::Pulsanti::SiNo,
                             platform::Icona::Esclamazione, CaricaTesto(70));
        // Declining leaves the project unconverted and unopened.
        if (risposta != platform::rSi)
            return false;
    } else if (backup != NomeCopiaDiSicurezza(origine)) {
        // What stands at the usual name is not the program's: where the backup went.
        platform::MsgBox(CaricaTesto(kCopiaAltrove)
                             .arg(QDir::toNativeSeparators(backup),
                                  QDir::toNativeSeparators(NomeCopiaDiSicurezza(origine))),
                         platform::Pulsanti::OK, platform::Icona::Informazione);
    }
    // A conversion that fails may leave the drawings changed: its mark stays,
    // and the next attempt keeps the backup of the project as it was.
    bool convertito = false;
    // The error box catches any failure, leaving convertito false and the mark in place for the
    // next attempt.
    ConGestioneErrori(QStringLiteral("Conversione lavoro"), [&] {
        EseguiConversione(origine, percorsoDb);
        convertito = true;
    });
    // The mark goes only after a conversion that reached its end.
    if (convertito)
        ConclusaSenzaSegno(origine);
    return convertito;
}

} // namespace app
