/*
 * Writes the RTF report: it opens the output file and sets its language, then opens the project
 * database read-only. It writes the title and each ticked chapter through one ContestoRelazione,
 * then closes the file. Any exception abandons the partial file and shows a message naming the
 * chapter that was being written.
 */
#include "reports/RelazioneRtf.h"

#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "db/Database.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "reports/ContestoRelazione.h"
#include "reports/ScrittoriRelazione.h"
#include "reports/capitolato/Capitolato.h"
#include "reports/quantities/Computo.h"
#include "reports/rtf/cRTF.h"
#include "reports/technical/RelazioneTecnica.h"

#include <exception>

namespace reports
{
namespace
{

void ScriviTitolo(cRTF& rtf)
{
    rtf.Section(0);
    rtf.SetSpace(1, 260);
    ScriviTesto(rtf, app::CaricaTesto(401), 13, true, 1, Allinea::Centro);
    rtf.EndBold();
    rtf.NewLine(true);
    rtf.Section(1);
}

// Rethrows the exception to read its text: a platform::Errore gives its description and a standard
// exception gives what() in the local encoding. Anything else gives an empty cause.
QString Descrizione(const std::exception_ptr& errore)
{
    try {
        std::rethrow_exception(errore);
    } catch (const platform::Errore& e) {
        return e.Descrizione();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return {};
    }
}

} // namespace

QString PercorsoRtf(const QString& percorso)
{
    const QString p = percorso.trimmed();
    // An empty path stays empty, and "report.RTF" keeps its extension because the check ignores
    // case; "report" becomes "report.rtf".
    if (p.isEmpty() || p.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
        return p;
    return p + QStringLiteral(".rtf");
}

bool ScriviRelazione(const RichiestaRelazione& r)
{
    cRTF rtf;
    rtf.OverWrite = true; // the save dialog has asked already
    rtf.AutoOpen = r.apri;
    rtf.SetLingua(IdLinguaRtf(app::IMPOSTAZIONI.LINGUA));
    rtf.FileName(PercorsoRtf(r.percorso));
    if (!rtf.Aperto())
        return false;
    // Holds the string id of the chapter being written. It is reset to 0 before CloseRTF, so a
    // failure while closing is reported under text 386.
    int capitolo = 0;
    try {
        db::Database dbLavoro(r.fileLavoro, db::Apertura::SolaLettura);
        ContestoRelazione c(rtf, dbLavoro, r.progetto);
        c.contenutoAcqua = r.contenutoAcqua;
        c.sconti = r.sconti;
        ScriviTitolo(rtf);
        if (r.tecnica) {
            capitolo = 388;
            ScriviRelazioneTecnica(c);
        }
        if (r.computo) {
            capitolo = 389;
            ScriviComputo(c);
        }
        if (r.capitolato) {
            capitolo = 390;
            ScriviCapitolato(c);
        }
        capitolo = 0;
        rtf.CloseRTF();
    } catch (...) {
        const QString causa = Descrizione(std::current_exception());
        rtf.Abbandona();
        const QString nome = capitolo ? app::CaricaTesto(capitolo) : app::CaricaTesto(386);
        platform::MsgBox(app::CaricaTesto(951).arg(nome, causa), platform::Pulsanti::OK,
                         platform::Icona::Critica);
        return false;
    }
    return true;
}

} // namespace reports
