/*
 * Writes the pressure-loss section of the technical report. It opens with three data lines: the
 * pump's flow, its head as the sum of the supply and return fields, and the water content. Then it
 * writes one table per group of network types, built from DatiTubiCalcolo. A group with no
 * segments writes neither its title nor its table. The whole section is skipped when
 * DatiTubiCalcolo is empty, and each table sits inside its own Section(0)/Section(1) pair.
 */
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/Database.h"
#include "reports/ContestoRelazione.h"
#include "reports/ScrittoriRelazione.h"
#include "reports/rtf/TabellaRtf.h"
#include "reports/rtf/cRTF.h"
#include "reports/technical/SezioniTecniche.h"

namespace reports
{
namespace
{

QString T(int messaggio)
{
    return app::CaricaTesto(messaggio);
}

// Segments of the given network types that agree in reference, pipe,
// diameter, velocity and flow make one row (velocity and flow compared to
// their printed precision and a little more).
RigheRelazione TrattiRete(db::Database& dbLavoro, int tipo1, int tipo2)
{
    // The two placeholders are bound to tipo1 and tipo2, so passing the same type twice selects
    // that type alone. Grouping rounds velocity to 4 decimals and flow to 3, one more than they
    // are printed with (2 and 0). Max then picks a single value from values that are already equal
    // to that precision.
    return RigheRelazione(
        dbLavoro,
        QStringLiteral(
            "SELECT Sum(LunghezzaTot) AS SommaLunghTot, Sum(CorrLunghezza) AS SommaCorrLungh, "
            "Sum(CurveCalcolate) AS SommaCurveCalc, Sum(AltreCurve) AS SommaAltreCurve, "
            "Sum(DPTubo) AS SommaDPTubo, Sum(DPValle) AS SommaDPValle, Sum(DPBil) AS SommaDPBil, "
            "Sum(DPCalid) AS SommaDPCalid, Max(Velocita) AS Velocita, Max(Portata) AS Portata, "
            "Nodi, NomeTubo, DNTubo FROM DatiTubiCalcolo WHERE TipoDiRete IN (?, ?) "
            "GROUP BY Nodi, NomeTubo, DNTubo, Round(Velocita, 4), Round(Portata, 3) "
            "ORDER BY Nodi, NomeTubo, DNTubo, Round(Velocita, 4), Round(Portata, 3)"),
        {tipo1, tipo2});
}

// The sum of two fields; Null only when both are Null.
QVariant Somma(const RigheRelazione& r, int riga, const char* a, const char* b)
{
    const QVariant x = r.Valore(riga, a), y = r.Valore(riga, b);
    // Example: a length of 12.5 with a Null correction gives 12.5, because Null converts to 0. Two
    // Nulls stay Null and reach TestoFormato as such.
    if (x.isNull() && y.isNull())
        return {};
    return x.toDouble() + y.toDouble();
}

void ScriviTabellaRete(ContestoRelazione& c, int tipo1, int tipo2, int titolo)
{
    const RigheRelazione r = TrattiRete(c.dbLavoro, tipo1, tipo2);
    // With no matching segments, nothing is written, not even the title.
    if (r.Conteggio() < 1)
        return;
    cRTF& rtf = c.rtf;
    rtf.SetSpace(0, 140);
    rtf.SetSpace(1, 60);
    ScriviTitolo(rtf, T(titolo), 11);
    // A negative decimali prints the value as it stands through TestoValore; otherwise it is
    // formatted with that many decimals. The returned lambdas hold r by reference, so the table
    // has to be written while r is still alive, as it is here.
    const auto campo = [&](const char* nome, int decimali) {
        return [&r, nome, decimali](int k) {
            return decimali < 0 ? TestoValore(r.Valore(k, nome))
                                : TestoFormato(r.Valore(k, nome), decimali);
        };
    };
    // The column widths add up to 100: ten columns of 8 and one of 20 for the pipe name.
    TabellaRtf t{
        {{8, T(597), campo("Nodi", -1)},
         {8, T(600),
          [&](int k) { return TestoFormato(Somma(r, k, "SommaLunghTot", "SommaCorrLungh"), 2); }},
         {8, T(601),
          [&](int k) { return TestoFormato(Somma(r, k, "SommaCurveCalc", "SommaAltreCurve"), 2); }},
         {8, T(602), campo("DNTubo", -1)},
         {20, T(596), campo("NomeTubo", -1)},
         {8, T(598), campo("Portata", 0)},
         {8, T(603), campo("Velocita", 2)},
         {8, T(599), campo("SommaDPBil", 0)},
         {8, T(604), campo("SommaDPCalid", 0)},
         {8, T(605), campo("SommaDPTubo", 0)},
         {8, T(606), campo("SommaDPValle", 0)}},
        r.Conteggio()};
    rtf.SetSpace(1, 60);
    rtf.Section(0);
    ScriviTabella(rtf, t);
    rtf.Section(1);
}

// One data line: label, value in bold, unit.
void LineaDati(cRTF& rtf, qint16 prima, int etichetta, double valore, const char* unita)
{
    // prima is the space before the line: 200 for the first data line and 60 for the ones after
    // it.
    rtf.SetSpace(0, prima);
    rtf.SetSpace(1, 60);
    // Label, value and unit are separated by tab stops at 2054 and 2986 twips. The value is
    // printed with no decimals.
    Tabulazioni(rtf, {2054, 2986});
    ScriviFrammenti(rtf,
                    {{T(etichetta)}, {app::Formatta(valore, 0), true}, {QString::fromUtf8(unita)}});
    rtf.NewLine(true);
}

double Numero(const QVariant& v)
{
    // A Null field counts as 0, so a missing pump value still prints a line.
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

bool EsistonoTratti(db::Database& dbLavoro)
{
    return dbLavoro.Valore(QStringLiteral("SELECT Count(*) FROM DatiTubiCalcolo")).toInt() > 0;
}

void ScriviDettaglioPerdite(ContestoRelazione& c)
{
    if (!EsistonoTratti(c.dbLavoro))
        return;
    cRTF& rtf = c.rtf;
    rtf.Section(0);
    ScriviTitolo(rtf, T(417), 12, Allinea::Centro);
    LineaDati(rtf, 200, 418, Numero(c.Generale("PortataPompa")), "kg/h");
    LineaDati(rtf, 60, 419,
              Numero(c.Generale("PrevalenzaPompa_A")) + Numero(c.Generale("PrevalenzaPompa_R")),
              "daPa");
    // contenutoAcqua is optional; when none is set, the line shows 0.
    LineaDati(rtf, 60, 663, c.contenutoAcqua ? c.contenutoAcqua() : 0.0, "dm³");
    // Each call is a separate table. Types 5 and 6 share one table, and the tables for 4, 5–6 and
    // 7 all use title 422.
    ScriviTabellaRete(c, 2, 2, 420);
    ScriviTabellaRete(c, 3, 3, 421);
    ScriviTabellaRete(c, 4, 4, 422);
    ScriviTabellaRete(c, 5, 6, 422);
    ScriviTabellaRete(c, 7, 7, 422);
    rtf.Section(1);
}

} // namespace reports
