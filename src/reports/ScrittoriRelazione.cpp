/*
 * Holds the low-level writers shared by the report chapters: text runs, headings, table cells and
 * the page header and footer. It also turns database values into report text and a language offset
 * into an RTF language id. Cells, header and footer wrap their font changes in Section(0) and
 * Section(1) pairs.
 */
#include "reports/ScrittoriRelazione.h"

#include "app/NumeriLingua.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "reports/rtf/cRTF.h"

namespace reports
{

void ScriviTesto(cRTF& rtf, const QString& testo, int dimensione, bool grassetto, int colore,
                 int allineamento)
{
    // Alignment, colour, font and size are all set before each run, so a run never inherits them
    // from the one before.
    rtf.Alignment(allineamento);
    rtf.SetForeColor(colore);
    rtf.SetFont(0, dimensione, grassetto);
    rtf.TextAdd(testo);
}

void ScriviTitolo(cRTF& rtf, const QString& testo, int dimensione, int allineamento)
{
    // Among the paragraph's properties, before its text: a reader takes
    // them from there.
    rtf.KeepWithNext();
    ScriviTesto(rtf, testo, dimensione, true, 1, allineamento);
    // Bold is closed before the paragraph break.
    rtf.EndBold();
    rtf.NewLine(true);
}

void ScriviTestoCella(cRTF& rtf, const QString& testo, int dimensione, int allineamento,
                      bool grassetto)
{
    rtf.Alignment(allineamento);
    rtf.Section(0);
    rtf.SetFont(0, dimensione, grassetto);
    rtf.TextAdd(testo);
    rtf.Section(1);
}

void ScriviIntestazione(cRTF& rtf, const QString& progetto, const QString& titolo)
{
    rtf.StartHeaderFooter(0, 0);
    rtf.Section(0);
    rtf.SetFont(0, 8);
    // The tab stop at the full paper width puts the title written after SendTab at the right edge.
    rtf.InsertTab(2, cRTF::PaperWidth());
    rtf.TextAdd(app::CaricaTesto(584) + progetto);
    rtf.SendTab();
    rtf.TextAdd(titolo);
    rtf.NewLine();
    rtf.SetFont(0, 4);
    rtf.AddBorder(3);
    rtf.NewLine();
    rtf.Section(1);
    rtf.EndHeaderFooter();

    rtf.StartHeaderFooter(1, 0);
    rtf.AddBorder(1);
    rtf.Section(0);
    rtf.SetFont(0, 4);
    rtf.NewLine();
    rtf.SetFont(0, 8);
    // The footer's tab stop sits at half the paper width, so the page text starts from the middle.
    rtf.InsertTab(1, cRTF::PaperWidth() / 2);
    rtf.SendTab();
    rtf.TextAdd(app::CaricaTesto(585));
    rtf.PageNumber();
    rtf.NewLine();
    rtf.Section(1);
    rtf.EndHeaderFooter();
}

QString TestoValore(const QVariant& valore)
{
    if (valore.isNull())
        return {};
    switch (valore.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return app::InLingua(app::TestoNumerico(valore.toDouble()));
    case QMetaType::Bool:
        // Booleans are written as "1" or "0" rather than as Qt's "true" or "false".
        return valore.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return valore.toString();
    }
}

QString TestoFormato(const QVariant& valore, int decimali)
{
    if (valore.isNull())
        return {};
    bool ok = false;
    const double v = valore.toDouble(&ok);
    // A value that does not convert to a number gives the empty text, the same as a Null.
    return ok ? app::InLingua(app::Formatta(v, decimali)) : QString();
}

QString DescrizioneTipoAttacco(const QVariant& tipoAndataRitorno)
{
    if (tipoAndataRitorno.isNull())
        return {};
    switch (tipoAndataRitorno.toInt()) {
    case 0:
        return app::CaricaTesto(410);
    case 1:
    case 2:
        return app::CaricaTesto(411);
    case 3:
        return app::CaricaTesto(661);
    case 4:
        return app::CaricaTesto(662);
    default:
        return {};
    }
}

int IdLinguaRtf(int lingua)
{
    // it, en (UK), fr, de, es, nl, sv, nb, ro, cs
    static const int id[] = {1040, 2057, 1036, 1031, 3082, 1043, 1053, 1044, 1048, 1029};
    // The offset counts in thousands: 2000 gives index 2, which is 1036, French. An offset whose
    // index falls outside 0 to 9, such as 10000, gets 1040, Italian.
    const int i = lingua / 1000;
    return i >= 0 && i < 10 ? id[i] : 1040;
}

} // namespace reports
