/*
 * Writes a zone's strip block in the technical report. ScriviStrisceZona finds the zone's strip
 * row and writes one tabbed line per quantity through Linea. For the line length it either writes
 * one value or prints the table of drawn pieces. LunghezzeStrisceDiverse makes that choice by
 * comparing the row's drawn pieces in DatiTecnici.pezziPerStriscia: against LunghezzaLinee, or for
 * type 3 against the zone's sub-zone count. ElencoLunghezzeSerie and StampaTabellaStrisce render
 * the two outcomes. AvvisoPortata adds a warning after the flow when
 * sizing::ControllaPortataPerTubo rejects it.
 */
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "reports/ContestoRelazione.h"
#include "reports/ScrittoriRelazione.h"
#include "reports/rtf/TabellaRtf.h"
#include "reports/rtf/cRTF.h"
#include "reports/technical/DatiTecnici.h"
#include "reports/technical/SezioniTecniche.h"
#include "sizing/ControlliStriscia.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

namespace reports
{
namespace
{

// Lengths closer than this are the same length (m).
constexpr double tolleranzaLunghezza = 0.001;

QString T(int messaggio)
{
    return app::CaricaTesto(messaggio);
}

// One line of the block: label, value, unit, then the addition.
void Linea(cRTF& rtf, std::initializer_list<int> tab, const QString& etichetta,
           const QString& valore, bool grassetto, const QString& unita = {},
           const std::function<void()>& aggiunta = {})
{
    rtf.SetSpace(1, 60);
    Tabulazioni(rtf, tab);
    ScriviTesto(rtf, PrimaDelTab(etichetta), 10, false);
    rtf.SendTab();
    // With a unit, a tab follows the value, so the value needs the trailing blank. Without a unit,
    // the value ends the line or is followed directly by the addition, such as " (doppie)".
    ScriviTesto(rtf, unita.isEmpty() ? valore : PrimaDelTab(valore), 10, grassetto);
    if (grassetto)
        rtf.EndBold();
    if (!unita.isEmpty()) {
        rtf.SendTab();
        // An addition after the unit begins with a tab.
        ScriviTesto(rtf, aggiunta ? PrimaDelTab(unita) : unita, 10, false);
    }
    // The addition runs last, after the value or the unit. The additions built by tab in
    // ScriviStrisceZona send their own tab before their text.
    if (aggiunta)
        aggiunta();
    rtf.NewLine(true);
}

// The flow warning of line 7: empty when the flow is within its limits.
QString AvvisoPortata(ContestoRelazione& c, Riga s)
{
    const QVariant portata = s["Portata"];
    if (portata.isNull())
        return {};
    // The minimum flow follows from the return temperature: without the
    // supply temperature or the drop there is no minimum to compare with,
    // only the maximum of a B series.
    const QVariant mandata = c.Generale("TMandata"), salto = c.Generale("DT");
    const bool temperature = !mandata.isNull() && !salto.isNull();
    const int tipo = s["TipoAndataRitorno"].toInt();
    // Without both temperatures, only a type 4 row is still checked; every other type gives no
    // warning.
    if (!temperature && tipo != 4)
        return {};
    // For a type 4 row without temperatures, the check receives infinity as the supply temperature
    // and 0 as the drop.
    const double ritornoIgnoto = std::numeric_limits<double>::infinity();
    bool eccessiva = false;
    // A true result leaves the line without a warning. Otherwise eccessiva, set by the check,
    // chooses between the two warning texts.
    if (sizing::ControllaPortataPerTubo(portata.toDouble(), tipo,
                                        temperature ? mandata.toDouble() : ritornoIgnoto,
                                        temperature ? salto.toDouble() : 0.0, false, eccessiva))
        return {};
    return T(eccessiva ? 775 : 657);
}

} // namespace

bool LunghezzeStrisceDiverse(const DatiTecnici& d, Riga s)
{
    const QVector<int> pezzi = d.pezziPerStriscia.value(s["ID"].toLongLong());
    // For type 3, each drawn piece becomes a (length, series position) pair, with the length
    // counted in millimetre steps. Pieces of several lines with the same length at the same
    // position collapse into one pair. For example, 12, 18 and 18 m at positions 1, 2 and 3 give
    // three pairs, which equals 3 sub-zones, so the result is "not different".
    if (s["TipoAndataRitorno"].toInt() == 3 && !s["TipoAndataRitorno"].isNull()) {
        const int sottozone = d.sottozonePerZona.value(s["IDZona"].toLongLong());
        // Without sub-zones there is nothing to compare, so the single-length line is written.
        if (sottozone == 0)
            return false;
        // Sub-zones but no drawn pieces count as different; StampaTabellaStrisce then prints
        // nothing.
        if (pezzi.isEmpty())
            return true;
        QSet<QPair<qint64, int>> coppie;
        for (const int i : pezzi)
            coppie.insert(
                {std::llround(d.pezzi.Valore(i, "Lunghezza").toDouble() / tolleranzaLunghezza),
                 d.pezzi.Valore(i, "Progr_DSerie").toInt()});
        return coppie.size() != sottozone;
    }
    // For other types the row differs only if a piece with a length departs from LunghezzaLinee by
    // more than the tolerance. Pieces with a Null length are ignored, and a row without pieces
    // gives false.
    const QVariant linea = s["LunghezzaLinee"];
    if (linea.isNull())
        return false;
    return std::any_of(pezzi.begin(), pezzi.end(), [&](int i) {
        const QVariant l = d.pezzi.Valore(i, "Lunghezza");
        return !l.isNull() && std::abs(l.toDouble() - linea.toDouble()) > tolleranzaLunghezza;
    });
}

QString ElencoLunghezzeSerie(const DatiTecnici& d, Riga s)
{
    QVector<int> prima;
    // Only the pieces of line number 1 are listed.
    for (const int i : d.pezziPerStriscia.value(s["ID"].toLongLong()))
        if (d.pezzi.Valore(i, "NumeroStriscia").toInt() == 1)
            prima << i;
    if (prima.isEmpty())
        return {};
    // A stable sort keeps the stored order among pieces with the same series position.
    std::stable_sort(prima.begin(), prima.end(), [&](int a, int b) {
        return d.pezzi.Valore(a, "Progr_DSerie").toInt() <
               d.pezzi.Valore(b, "Progr_DSerie").toInt();
    });
    double totale = 0;
    QStringList elenco;
    for (const int i : prima) {
        const double l = d.pezzi.Valore(i, "Lunghezza").toDouble();
        // The total is summed from the raw lengths, not from the formatted values.
        totale += l;
        elenco << app::Formatta(l, 0);
    }
    return app::Formatta(totale, 0) + QStringLiteral(" (") + elenco.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

void StampaTabellaStrisce(cRTF& rtf, const DatiTecnici& d, Riga s)
{
    const QVector<int> pezzi = d.pezziPerStriscia.value(s["ID"].toLongLong());
    if (pezzi.isEmpty())
        return;
    const RigheRelazione& p = d.pezzi;
    // There is one table row per drawn piece: a 1-based counter, then the length, pressure drop
    // and output of piece pezzi[k].
    TabellaRtf t{
        {{10, T(607), [](int k) { return QString::number(k + 1); }},
         {30, T(590), [&](int k) { return TestoValore(p.Valore(pezzi[k], "Lunghezza")); }},
         {30, T(608), [&](int k) { return TestoFormato(p.Valore(pezzi[k], "DPStriscia"), 0); }},
         {30, T(609), [&](int k) { return TestoFormato(p.Valore(pezzi[k], "ResaStriscia"), 0); }}},
        int(pezzi.size())};
    rtf.SetSpace(1, 60);
    rtf.Section(0);
    ScriviTabella(rtf, t);
    rtf.Section(1);
}

void ScriviStrisceZona(ContestoRelazione& c, const DatiTecnici& d, Riga z)
{
    const Riga s = d.StrisciaDellaZona(z["ID"].toLongLong());
    // A row not sized yet has no short model (Null, or empty as a new
    // zone's row is made).
    if (!s.Valida() || s["ModelloBreve"].toString().isEmpty())
        return;
    cRTF& rtf = c.rtf;
    const auto v = [&](const char* campo) { return TestoValore(s[campo]); };
    const auto f = [&](const char* campo, int decimali) {
        return TestoFormato(s[campo], decimali);
    };
    // Builds an addition that sends a tab and then writes the text. testo is copied into the
    // closure because the lambda is stored in a std::function and called after tab returns.
    const auto tab = [&](const QString& testo) {
        return [&rtf, testo] {
            rtf.SendTab();
            ScriviTesto(rtf, testo, 10, false);
        };
    };
    // A Null type becomes -1, so it matches none of the cases 2, 3 and 4 below.
    const int tipo = s["TipoAndataRitorno"].isNull() ? -1 : s["TipoAndataRitorno"].toInt();
    const bool diverse = LunghezzeStrisceDiverse(d, s);
    const QString avviso = AvvisoPortata(c, s);
    const int t1 = PrimaTabulazione;

    rtf.SetSpace(0, 180);
    rtf.SetSpace(1, 100);
    ScriviTitolo(rtf, T(423), 10);
    Linea(rtf, {t1}, T(424), v("lblAndataRitorno"), false);
    Linea(rtf, {t1}, T(426), v("Modello"), false);
    Linea(rtf, {t1}, T(427), v("NLinee"), true, {}, [&] {
        if (tipo == 2)
            ScriviTesto(rtf, QStringLiteral(" (doppie)"), 10, false);
    });
    Linea(rtf, {t1, 3686, 3786}, T(658), v("ResaMl"), true, QStringLiteral("W/m"));
    Linea(rtf, {t1, 3686, 3786}, T(428), v("Resa"), true, QStringLiteral("W"));
    Linea(rtf, {t1, 3686, 3786}, T(429), v("Fabbisogno"), true, QStringLiteral("W"));
    // Type 4 uses other labels for the flow and drop lines. The flow line has a fourth tab stop
    // for the warning.
    Linea(rtf, {t1, 3686, 3786, 4686}, T(tipo == 4 ? 418 : 430), f("PortataLinea", 0), true,
          QStringLiteral("kg/h"), avviso.isEmpty() ? std::function<void()>() : tab(avviso));
    Linea(rtf, {t1, 3686, 3786}, T(425), f("ContH2O", 0), true, QStringLiteral("dm³"));
    Linea(rtf, {t1, 3686, 4686}, T(tipo == 4 ? 743 : 432), f("DpLinea", 0), true,
          QStringLiteral("daPa"), diverse ? tab(T(433)) : std::function<void()>());
    Linea(rtf, {t1, 3686, 4686}, T(434), f("InterasseLinee", 2), true, QStringLiteral("m"),
          tab(T(435)));
    // When the piece lengths differ, the piece table replaces the length line.
    if (diverse) {
        rtf.NewLine(true);
        StampaTabellaStrisce(rtf, d, s);
    } else {
        // A Null length gives an empty value. Type 3 lists the first line's pieces, such as "48
        // (12, 18, 18)", and is empty when that line has no drawn piece. Other types show
        // LunghezzaLinee.
        const QString lunghezza = s["LunghezzaLinee"].isNull() ? QString()
                                  : tipo == 3                  ? ElencoLunghezzeSerie(d, s)
                                                               : f("LunghezzaLinee", 0);
        Linea(rtf, {t1, 3686}, T(436), lunghezza, true, QStringLiteral("m"));
    }
    Linea(rtf, {t1, 3686, 4686}, T(441), f("Altezza CL", 0), true, QStringLiteral("m"));
}

} // namespace reports
