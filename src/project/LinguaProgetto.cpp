/*
 * Moves the archive texts stored in a project database from one language offset to another, using
 * lookup maps read from the archive, and rewrites old connection captions. LeggiTraduzioni builds
 * a case-folded map from old to new text out of two columns of an archive table. The three
 * Traduci… helpers each walk one project table and pass its fields through Traduci.
 * TraduciTestiArchivio checks both offsets and then runs the three in order: strips, simplified
 * calculation, pipe names.
 */
#include "project/LinguaProgetto.h"

#include "app/TabellaStringhe.h"
#include "app/TipiAttacco.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "platform/Errore.h"

#include <QHash>

namespace project
{

namespace
{

// Old text (case-folded) to new text, the first row of each old text.
using Traduzioni = QHash<QString, QString>;

Traduzioni LeggiTraduzioni(db::Database& archivio, const QString& tabella,
                           const QString& colonnaVecchia, const QString& colonnaNuova)
{
    Traduzioni t;
    // The column names come from the fixed list of offsets, never from data.
    db::Recordset rs(archivio,
                     QStringLiteral("SELECT %1, %2 FROM %3")
                         .arg(db::Identificatore(colonnaVecchia), db::Identificatore(colonnaNuova),
                              db::Identificatore(tabella)));
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        const QVariant vecchio = rs[0].Valore();
        // A Null old text is skipped and never becomes a key.
        if (vecchio.isNull())
            continue;
        const QString chiave = vecchio.toString().toCaseFolded();
        // Later rows with the same folded text are ignored: "Nord" and "NORD" share one key, and
        // the first row's new text wins.
        if (!t.contains(chiave))
            t.insert(chiave, rs[1].Testo());
    }
    return t;
}

// The combo tables name their language columns by the offset itself: offsets 0 and 1000 read
// columns "0" and "1000".
Traduzioni TraduzioniCombo(db::Database& archivio, const char* tabella, int vecchia, int nuova)
{
    return LeggiTraduzioni(archivio, QLatin1String(tabella), QString::number(vecchia),
                           QString::number(nuova));
}

// Rewrites a field of the current row when its text has a translation.
void Traduci(db::Recordset& rs, const char* campo, const Traduzioni& t)
{
    const QVariant valore = rs[campo].Valore();
    if (valore.isNull())
        return;
    // The stored text is folded the same way as the keys. With no match the field is left as it
    // is.
    const auto it = t.constFind(valore.toString().toCaseFolded());
    if (it != t.constEnd())
        rs[campo] = *it;
}

void TraduciDatiCalidorane(db::Database& dbLavoro, db::Database& archivio, int vecchia, int nuova)
{
    db::Recordset rs(dbLavoro, QStringLiteral("DatiCalidorane"));
    // An empty table returns before any archive table is read.
    if (rs.RecordCount() == 0)
        return;
    const Traduzioni orientamenti = TraduzioniCombo(archivio, "ComboOrientamento", vecchia, nuova);
    const Traduzioni modelli = TraduzioniCombo(archivio, "ComboModelli", vecchia, nuova);
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        rs.Edit();
        // Orientation and connection type follow the language on every row,
        // also on a zone whose strips have no model yet.
        Traduci(rs, "Orientamento", orientamenti);
        Traduci(rs, "Modello", modelli);
        // The connection caption is not looked up; it is rebuilt from the stored type number in
        // the new language. A Null type, or a type with no text, leaves lblAndataRitorno
        // unchanged.
        const QVariant tipo = rs["TipoAndataRitorno"].Valore();
        const QString testo =
            tipo.isNull() ? QString() : app::TestoTipoAttacco(tipo.toInt(), nuova);
        if (!testo.isEmpty())
            rs["lblAndataRitorno"] = testo;
        rs.Update();
    }
}

void TraduciCalcoloSemplificato(db::Database& dbLavoro, db::Database& archivio, int vecchia,
                                int nuova)
{
    db::Recordset rs(dbLavoro, QStringLiteral("ZoneCalcSemplificato"));
    if (rs.RecordCount() == 0)
        return;
    const Traduzioni strutture = TraduzioniCombo(archivio, "ComboStruttura", vecchia, nuova);
    const Traduzioni esposizioni =
        TraduzioniCombo(archivio, "ComboCoeffEsposizione", vecchia, nuova);
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        rs.Edit();
        Traduci(rs, "Struttura", strutture);
        Traduci(rs, "CoefEsposizione", esposizioni);
        rs.Update();
    }
}

void TraduciNomiTubi(db::Database& dbLavoro, db::Database& archivio, int vecchia, int nuova)
{
    // Pipe columns carry a "D" prefix: offset 2000 reads column "D2000".
    const Traduzioni nomi =
        LeggiTraduzioni(archivio, QStringLiteral("Tubazioni"), QStringLiteral("D%1").arg(vecchia),
                        QStringLiteral("D%1").arg(nuova));
    // With no translations at all, the project table is not opened.
    if (nomi.isEmpty())
        return;
    db::Recordset rs(dbLavoro, QStringLiteral("DatiTubiCalcolo"));
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        // Rows with a Null name are skipped before Edit, so they are never rewritten.
        if (rs["NomeTubo"].IsNull())
            continue;
        rs.Edit();
        Traduci(rs, "NomeTubo", nomi);
        rs.Update();
    }
}

} // namespace

bool OffsetLinguaValido(int offset)
{
    // For example 3000 is valid, while 2500, -1000 and 10000 are not.
    return offset >= 0 && offset <= 9000 && offset % 1000 == 0;
}

bool UniformaTestiTipoAttacco(db::Database& dbLavoro, int lingua)
{
    if (!OffsetLinguaValido(lingua))
        return false;
    const QString conta = QStringLiteral("SELECT Count(*) FROM DatiCalidorane "
                                         "WHERE TipoAndataRitorno = ? AND lblAndataRitorno = ?");
    const QString aggiorna = QStringLiteral("UPDATE DatiCalidorane SET lblAndataRitorno = ? "
                                            "WHERE TipoAndataRitorno = ? AND lblAndataRitorno = ?");
    bool scritto = false;
    // Every type from 0 to NumeroTipiAttacco - 1 is checked, each with its own count and update.
    for (int tipo = 0; tipo < app::NumeroTipiAttacco; ++tipo) {
        const QString testo = app::TestoTipoAttacco(tipo, lingua);
        const QString opzione =
            app::TestoChiave(app::ChiaveMessaggio(lingua, app::MessaggioOpzioneAttacco(tipo)));
        // Written only where a row holds the caption; each type on its own
        // is a whole change.
        if (opzione != testo && dbLavoro.Valore(conta, {tipo, opzione}).toInt() > 0) {
            // Only rows whose type and caption both match are rewritten.
            dbLavoro.Execute(aggiorna, {testo, tipo, opzione});
            scritto = true;
        }
    }
    return scritto;
}

void TraduciTestiArchivio(db::Database& dbLavoro, db::Database& archivio, int vecchia, int nuova)
{
    // The check runs before any row is touched.
    if (!OffsetLinguaValido(vecchia) || !OffsetLinguaValido(nuova))
        throw platform::Errore(platform::codici::ChiamataNonValida,
                               QStringLiteral("Lingua non valida: %1, %2").arg(vecchia).arg(nuova));
    TraduciDatiCalidorane(dbLavoro, archivio, vecchia, nuova);
    TraduciCalcoloSemplificato(dbLavoro, archivio, vecchia, nuova);
    TraduciNomiTubi(dbLavoro, archivio, vecchia, nuova);
}

} // namespace project
