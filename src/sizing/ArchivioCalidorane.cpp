/*
 * Reads strip models from the manufacturer database, opened read-only. Modelli reads every
 * Calidorane row in rowid order. ModelloPerNome joins ComboModelli and matches the name in one
 * language column, chosen by ColonnaLingua. Both read rows through LettoreModello, which converts
 * each field and turns a Null, non-numeric or out-of-range value into an Errore naming the model
 * and the field.
 */
#include "sizing/ArchivioCalidorane.h"

#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/Errori.h"
#include "db/Recordset.h"
#include "platform/Errore.h"

#include <QRegularExpression>

#include <cmath>

namespace sizing
{
namespace
{

using platform::Errore;

// Indexed by language offset / 1000: 3000 gives "[3000]".
const char* const colonneLingua[] = {"[0]",    "[1000]", "[2000]", "[3000]", "[4000]",
                                     "[5000]", "[6000]", "[7000]", "[8000]", "[9000]"};

// Both queries use this field list, so LettoreModello finds every field it reads.
const char* const campiModello =
    "Calidorane.ID, Calidorane.Modello, Calidorane.Larghezza, Calidorane.C1, Calidorane.N1, "
    "Calidorane.C2, Calidorane.N2, Calidorane.Ntubi, Calidorane.KdpCollD, Calidorane.KdpCollB, "
    "Calidorane.Espdp, Calidorane.ContH2O_ST, Calidorane.ContH2O_SP, Calidorane.ContH2O_Coll";

// A whole text that ValoreNumerico reads as a number: blanks anywhere, a
// comma or a point as the decimal sign, an exponent with "E" or "D", or a
// "&H"/"&O" integer.
bool TestoNumerico(QString testo)
{
    static const QRegularExpression blanchi(QStringLiteral("[ \\t\\r\\n]"));
    static const QRegularExpression numero(
        QStringLiteral("^([+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eEdD][+-]?\\d+)?"
                       "|&[hH][0-9a-fA-F]+|&[oO][0-7]+)$"));
    // remove works on the by-value copy, so " 1 ,5 " is tested as "1,5" and matches.
    return numero.match(testo.remove(blanchi)).hasMatch();
}

// The model on the current row of a recordset.
class LettoreModello
{
public:
    explicit LettoreModello(const db::Recordset& rs) : rs_(rs) {}

    // Fields are read one at a time; the first that fails throws, and no model is returned.
    DatiModello Leggi() const
    {
        DatiModello m;
        m.Modello = rs_["Modello"].Testo();
        m.ID = Intero("ID");
        m.Larghezza = Numero("Larghezza");
        m.C1 = Numero("C1");
        m.N1 = Numero("N1");
        m.C2 = Numero("C2");
        m.N2 = Numero("N2");
        m.Ntubi = Intero("Ntubi");
        m.KdpCollD = Numero("KdpCollD");
        m.KdpCollB = Numero("KdpCollB");
        m.Espdp = Numero("Espdp");
        m.ContH2O_ST = Numero("ContH2O_ST");
        m.ContH2O_SP = Numero("ContH2O_SP");
        m.ContH2O_Coll = Numero("ContH2O_Coll");
        return m;
    }

private:
    // What is wrong (empty, out of range, not a number) is the number's own text.
    Errore Difetto(int numero, const char* campo) const
    {
        return Errore(numero,
                      app::CaricaTesto(882).arg(QLatin1String(campo), rs_["Modello"].Testo()));
    }

    // A stored number, or a text holding one (N1 and N2 have always been
    // read as text, with a comma or a point).
    double Numero(const char* campo) const
    {
        const QVariant v = rs_[QLatin1String(campo)].Valore();
        if (v.isNull())
            throw Difetto(platform::codici::UsoNonValidoDiNull, campo);
        double numero = 0;
        bool ok = true;
        // Text is tested against the pattern before conversion: text that does not match becomes a
        // type mismatch. A throw from ValoreNumerico becomes an overflow.
        if (v.typeId() == QMetaType::QString) {
            ok = TestoNumerico(v.toString());
            try {
                if (ok)
                    numero = app::ValoreNumerico(v.toString());
            } catch (const Errore&) {
                throw Difetto(platform::codici::Overflow, campo);
            }
        } else {
            // Other stored types convert directly; a failed conversion leaves ok false, which
            // gives a type mismatch.
            numero = v.toDouble(&ok);
        }
        if (!ok)
            throw Difetto(platform::codici::TipoNonCorrispondente, campo);
        // Infinity and NaN count as overflow.
        if (!std::isfinite(numero))
            throw Difetto(platform::codici::Overflow, campo);
        return numero;
    }

    // A whole number of 16 bits, half to even.
    int Intero(const char* campo) const
    {
        const double numero = Numero(campo);
        try {
            // A CInt failure is reported as an overflow of that field.
            return app::CInt(numero);
        } catch (const Errore&) {
            throw Difetto(platform::codici::Overflow, campo);
        }
    }

    // Refers to the caller's recordset, which must outlive the reader; each Leggi reads whatever
    // row is current.
    const db::Recordset& rs_;
};

} // namespace

QString ColonnaLingua(int lingua)
{
    // Only 0 to 9000 in steps of 1000 pass; 2500 or -1000 throws.
    if (lingua < 0 || lingua > 9000 || lingua % 1000 != 0)
        throw Errore(platform::codici::ChiamataNonValida,
                     QStringLiteral("Lingua %1 non valida").arg(lingua));
    return QLatin1String(colonneLingua[lingua / 1000]);
}

ArchivioCalidorane::ArchivioCalidorane(const QString& percorso)
    : db_(percorso, db::Apertura::SolaLettura)
{
}

std::vector<DatiModello> ArchivioCalidorane::Modelli()
{
    db::Recordset rs(db_, QStringLiteral("SELECT %1 FROM Calidorane ORDER BY Calidorane.rowid")
                              .arg(QLatin1String(campiModello)));
    std::vector<DatiModello> modelli;
    // RecordCount is used only to size the reservation.
    modelli.reserve(rs.RecordCount());
    const LettoreModello lettore(rs);
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
        modelli.push_back(lettore.Leggi());
    return modelli;
}

std::optional<DatiModello> ArchivioCalidorane::ModelloPerNome(const QString& nome, int lingua)
{
    // The column name enters the SQL text only after ColonnaLingua has checked it; the name being
    // searched is bound. With rowid order and LIMIT 1, the first stored match is returned when
    // several rows share the name.
    db::Recordset rs(db_,
                     QStringLiteral("SELECT %1 FROM ComboModelli INNER JOIN Calidorane "
                                    "ON ComboModelli.ID = Calidorane.IDComboModelli "
                                    "WHERE ComboModelli.%2 = ? COLLATE NOCASE "
                                    "ORDER BY Calidorane.rowid LIMIT 1")
                         .arg(QLatin1String(campiModello), ColonnaLingua(lingua)),
                     {nome});
    if (rs.EOF_())
        return std::nullopt;
    return LettoreModello(rs).Leggi();
}

DatiModello ArchivioCalidorane::Modello(const QString& nome, int lingua)
{
    std::optional<DatiModello> m = ModelloPerNome(nome, lingua);
    if (!m)
        throw Errore(db::codici::NessunRecordCorrente,
                     app::CaricaTesto(825) // "The model «%1» is not in the archive"
                         .arg(nome));
    return *m;
}

} // namespace sizing
