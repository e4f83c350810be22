/*
 * Holds the state that one report run shares across its chapters. The constructor reads the first
 * DatiGenerali row once. NuovaSezione leaves out the page break only right after the title. Strip
 * names are formatted with that row's execution type.
 */
#include "reports/ContestoRelazione.h"

#include "reports/EtichetteModelli.h"
#include "reports/rtf/cRTF.h"

namespace reports
{

// The query keeps the lowest-rowid row, so a table with several rows still yields one fixed row of
// general data.
ContestoRelazione::ContestoRelazione(cRTF& writer, db::Database& database,
                                     const QString& nomeProgetto)
    : rtf(writer), dbLavoro(database), progetto(nomeProgetto),
      generali(database, QStringLiteral("SELECT * FROM DatiGenerali ORDER BY rowid LIMIT 1"))
{
}

void ContestoRelazione::NuovaSezione()
{
    // The first call only clears soloTitolo, so the first section shares the title's page and
    // every later call breaks.
    if (!soloTitolo)
        rtf.NewSection();
    soloTitolo = false;
}

QVariant ContestoRelazione::Generale(const char* campo) const
{
    return generali.Conteggio() > 0 ? generali.Valore(0, campo) : QVariant();
}

QString ContestoRelazione::NomeCalid(const QVariant& nome, const QVariant& tipo) const
{
    // A Null type gives no connection letter.
    const qint16 t = tipo.isNull() ? qint16(-1) : qint16(tipo.toInt());
    return FormattaNomeCalid(nome.toString(), t, Generale("TipoEsecuzione"));
}

} // namespace reports
