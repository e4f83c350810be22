#include "sizing/ArchivioCalidorane.h"

#include "app/modGenerale.h"
#include "platform/Errore.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace sizing
{
namespace
{

using platform::Errore;

const char* const colonneLingua[] = {"[0]",    "[1000]", "[2000]", "[3000]", "[4000]",
                                     "[5000]", "[6000]", "[7000]", "[8000]", "[9000]"};

// The fields of a model, in the order of the SELECT lists below.
const char* const campiModello =
    "Calidorane.ID, Calidorane.Modello, Calidorane.Larghezza, Calidorane.C1, Calidorane.N1, "
    "Calidorane.C2, Calidorane.N2, Calidorane.Ntubi, Calidorane.KdpCollD, Calidorane.KdpCollB, "
    "Calidorane.Espdp, Calidorane.ContH2O_ST, Calidorane.ContH2O_SP, Calidorane.ContH2O_Coll";

[[noreturn]] void ErroreQuery(const QSqlQuery& q)
{
    const QString testo = q.lastError().databaseText();
    int numero = codiciArchivio::DatabaseDanneggiato;
    if (testo.contains(QLatin1String("no such table"), Qt::CaseInsensitive))
        numero = codiciArchivio::TabellaNonTrovata;
    else if (testo.contains(QLatin1String("no such column"), Qt::CaseInsensitive))
        numero = codiciArchivio::CampoNonTrovato;
    throw Errore(numero, app::TestoProprio(QStringLiteral("Archivio del produttore: %1"),
                                           QStringLiteral("Manufacturer archive: %1"))
                             .arg(testo));
}

void Esegui(QSqlQuery& q)
{
    if (!q.exec())
        ErroreQuery(q);
}

// A number written with a comma or a point as the decimal sign.
bool TestoNumerico(const QString& testo)
{
    static const QRegularExpression numero(
        QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?\\s*$"));
    return numero.match(testo).hasMatch();
}

class LettoreModello
{
public:
    LettoreModello(const QSqlQuery& q) : q_(q) {}

    DatiModello Leggi() const
    {
        DatiModello m;
        m.Modello = q_.value(1).toString();
        m.ID = Intero(0, "ID");
        m.Larghezza = Numero(2, "Larghezza");
        m.C1 = Numero(3, "C1");
        m.N1 = Numero(4, "N1");
        m.C2 = Numero(5, "C2");
        m.N2 = Numero(6, "N2");
        m.Ntubi = Intero(7, "Ntubi");
        m.KdpCollD = Numero(8, "KdpCollD");
        m.KdpCollB = Numero(9, "KdpCollB");
        m.Espdp = Numero(10, "Espdp");
        m.ContH2O_ST = Numero(11, "ContH2O_ST");
        m.ContH2O_SP = Numero(12, "ContH2O_SP");
        m.ContH2O_Coll = Numero(13, "ContH2O_Coll");
        return m;
    }

private:
    Errore Difetto(int numero, const char* campo, const char* cosa) const
    {
        return Errore(numero,
                      QStringLiteral("Archivio: il campo %1 del modello «%2» %3")
                          .arg(QLatin1String(campo), q_.value(1).toString(), QLatin1String(cosa)));
    }

    // A whole number of 16 bits, half to even.
    int Intero(int indice, const char* campo) const
    {
        const double numero = Numero(indice, campo);
        try {
            return app::CInt(numero);
        } catch (const Errore&) {
            throw Difetto(platform::codici::Overflow, campo, "è fuori intervallo");
        }
    }

    // A stored number, or a text holding one (N1 and N2 have always been
    // read as text, with a comma or a point).
    double Numero(int indice, const char* campo) const
    {
        const QVariant v = q_.value(indice);
        const auto difetto = [&](int numero, const char* cosa) {
            return Difetto(numero, campo, cosa);
        };
        if (v.isNull())
            throw difetto(platform::codici::UsoNonValidoDiNull, "è vuoto");
        double numero = 0;
        if (v.typeId() == QMetaType::QString) {
            if (!TestoNumerico(v.toString()))
                throw difetto(platform::codici::TipoNonCorrispondente, "non è un numero");
            numero = app::ValoreNumerico(v.toString());
        } else {
            bool ok = false;
            numero = v.toDouble(&ok);
            if (!ok)
                throw difetto(platform::codici::TipoNonCorrispondente, "non è un numero");
        }
        if (!std::isfinite(numero))
            throw difetto(platform::codici::Overflow, "è fuori intervallo");
        return numero;
    }

    const QSqlQuery& q_;
};

} // namespace

QString ColonnaLingua(int lingua)
{
    if (lingua < 0 || lingua > 9000 || lingua % 1000 != 0)
        throw Errore(platform::codici::ChiamataNonValida,
                     QStringLiteral("Lingua %1 non valida").arg(lingua));
    return QLatin1String(colonneLingua[lingua / 1000]);
}

ArchivioCalidorane::ArchivioCalidorane(const QString& percorso)
{
    if (!QFileInfo(percorso).isFile())
        throw Errore(codiciArchivio::FileNonTrovato,
                     app::TestoProprio(QStringLiteral("Impossibile trovare l'archivio «%1»"),
                                       QStringLiteral("Cannot find the archive «%1»"))
                         .arg(percorso));
    static QAtomicInt contatore;
    connessione_ = QStringLiteral("ArchivioCalidorane_%1").arg(contatore.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connessione_);
    db.setDatabaseName(percorso);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    QString errore;
    if (!db.open()) {
        errore = db.lastError().text();
    } else {
        // SQLite reads the file lazily: a damaged file shows at the first query.
        QSqlQuery prova(db);
        if (!prova.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            errore = prova.lastError().text();
    }
    if (!errore.isEmpty()) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connessione_);
        throw Errore(codiciArchivio::DatabaseDanneggiato,
                     app::TestoProprio(QStringLiteral("L'archivio «%1» non è leggibile: %2"),
                                       QStringLiteral("The archive «%1» cannot be read: %2"))
                         .arg(percorso, errore));
    }
}

ArchivioCalidorane::~ArchivioCalidorane()
{
    {
        QSqlDatabase db = QSqlDatabase::database(connessione_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connessione_);
}

QSqlDatabase ArchivioCalidorane::Database() const
{
    return QSqlDatabase::database(connessione_, false);
}

std::vector<DatiModello> ArchivioCalidorane::Modelli() const
{
    QSqlQuery q(Database());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT %1 FROM Calidorane ORDER BY Calidorane.rowid")
                       .arg(QLatin1String(campiModello))))
        ErroreQuery(q);
    Esegui(q);
    std::vector<DatiModello> modelli;
    const LettoreModello lettore(q);
    while (q.next())
        modelli.push_back(lettore.Leggi());
    return modelli;
}

std::optional<DatiModello> ArchivioCalidorane::ModelloPerNome(const QString& nome, int lingua) const
{
    const QString colonna = ColonnaLingua(lingua);
    QSqlQuery q(Database());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT %1 FROM ComboModelli INNER JOIN Calidorane "
                                  "ON ComboModelli.ID = Calidorane.IDComboModelli "
                                  "WHERE ComboModelli.%2 = ? COLLATE NOCASE "
                                  "ORDER BY Calidorane.rowid LIMIT 1")
                       .arg(QLatin1String(campiModello), colonna)))
        ErroreQuery(q);
    q.addBindValue(nome);
    Esegui(q);
    if (!q.next())
        return std::nullopt;
    return LettoreModello(q).Leggi();
}

} // namespace sizing
