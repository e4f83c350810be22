#include "project/ModificaProgetto.h"

#include "app/DatabaseProgetto.h"
#include "engine/GiornaleRipristino.h"
#include "engine/ScritturaFile.h"
#include "project/DatabaseGraficiProgetto.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <QVariant>
#include <map>
#include <vector>

namespace project
{

namespace
{

// The marks of the changes committed in a project database whose journals
// are gone: the next change there drops them.
std::map<QString, QVariantList>& Chiusi()
{
    static std::map<QString, QVariantList> chiusi;
    return chiusi;
}

QString ChiaveFile(const QString& file)
{
    return QFileInfo(file).absoluteFilePath();
}

qint64 NuovoSegno()
{
    qint64 segno = 0;
    while (segno == 0)
        segno = qint64(QRandomGenerator::global()->generate64() & 0x7fffffffffffffffull);
    return segno;
}

QString Segnaposti(qsizetype n)
{
    QStringList s;
    for (qsizetype i = 0; i < n; ++i)
        s << QStringLiteral("?");
    return s.join(QStringLiteral(", "));
}

} // namespace

ModificaProgetto::ModificaProgetto(const QString& fileLavoro)
    : db_(std::make_unique<db::Database>(fileLavoro))
{
    tx_ = std::make_unique<db::Transaction>(*db_);
    if (!db_->Unito())
        db_->Condividi(true);
    grafica_ = std::make_unique<engine::ModificaGrafica>();
}

ModificaProgetto::~ModificaProgetto()
{
    Annulla();
}

void ModificaProgetto::Conferma()
{
    if (finita_)
        return;
    if (db_->Unito() || grafica_->Interna()) {
        // Part of an outer change, which decides.
        tx_->Commit();
        grafica_->Chiudi();
        finita_ = true;
        return;
    }
    const QString chiave = ChiaveFile(db_->Percorso());
    QVariantList chiusi;
    qint64 segno = 0;
    if (!grafica_->Vuota()) {
        segno = NuovoSegno();
        db_->Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS _Modifiche "
                                    "(Segno INTEGER PRIMARY KEY)"));
        chiusi = Chiusi()[chiave];
        if (!chiusi.isEmpty())
            db_->Execute(QStringLiteral("DELETE FROM _Modifiche WHERE Segno IN (%1)")
                             .arg(Segnaposti(chiusi.size())),
                         chiusi);
        db_->Execute(QStringLiteral("INSERT INTO _Modifiche (Segno) VALUES (?)"), {segno});
        grafica_->Prepara(uint64_t(segno));
    }
    // The commit decides; the test hooks count it as a file operation.
    engine::ScritturaFile::Operazione(db_->Percorso());
    db_->Condividi(false);
    tx_->Commit();
    finita_ = true;
    // A journal that stayed keeps its mark until the next opening settles it.
    const bool chiusa = grafica_->Chiudi();
    QVariantList& restanti = Chiusi()[chiave];
    for (const QVariant& s : chiusi)
        restanti.removeOne(s);
    if (segno != 0 && chiusa)
        restanti << segno;
}

void ModificaProgetto::Annulla() noexcept
{
    if (finita_)
        return;
    finita_ = true;
    if (!db_->Unito())
        db_->Condividi(false);
    // The rows first: the drawing's roll-back asks the project database.
    tx_.reset();
    grafica_->Annulla();
}

bool ModificaProgetto::Confermata(const QString& fileLavoro, uint64_t segno)
{
    if (!QFileInfo(fileLavoro).isFile())
        return false;
    // Read-write: a commit cut short left its journal, rolled back as the
    // file opens (a read-only connection could not, and would refuse).
    db::Database d(fileLavoro);
    if (!d.EsisteTabella(QStringLiteral("_Modifiche")))
        return false;
    return !d.Valore(QStringLiteral("SELECT 1 FROM _Modifiche WHERE Segno = ?"), {qint64(segno)})
                .isNull();
}

void ModificaProgetto::InstallaDecisione()
{
    engine::GiornaleRipristino::ImpostaDecisione([](const QString& fileDbf, uint64_t segno) {
        const QString fileLavoro =
            QFileInfo(fileDbf).absolutePath() + QLatin1Char('/') + app::NomeFileProgetto;
        return Confermata(fileLavoro, segno);
    });
}

void ModificaProgetto::Ripristina(const QString& cartella, const QString& fileLavoro)
{
    InstallaDecisione();
    // The project database first: what a commit cut short left is rolled
    // back as it opens, before any decision is read from it.
    std::unique_ptr<db::Database> d;
    if (QFileInfo(fileLavoro).isFile())
        d = std::make_unique<db::Database>(fileLavoro);
    for (const char* nome : {NomeDBCMain, NomeDBCCalid, NomeDBCAppoggio, NomeDBCGrid})
        for (const char* est : {".dbf", ".DBF"}) {
            const QString file = cartella + QLatin1String(nome) + QLatin1String(est);
            if (engine::GiornaleRipristino::Esiste(file))
                engine::GiornaleRipristino::Ripristina(file);
        }
    if (!d)
        return;
    if (d->EsisteTabella(QStringLiteral("_Modifiche")) &&
        !d->Valore(QStringLiteral("SELECT 1 FROM _Modifiche LIMIT 1")).isNull())
        d->Execute(QStringLiteral("DELETE FROM _Modifiche"));
    Chiusi().erase(ChiaveFile(fileLavoro));
}

} // namespace project
