/*
 * Builds the sentences that tell the designer which strip-drawing connections have lost a pipe or
 * never had one. It reads the strip pieces and door units that own those connections from the
 * project database and picks each message by timing, owner and side.
 */
#include "pipes/AttacchiScollegati.h"

#include "app/TabellaStringhe.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "pipes/ControllaTipoAttacco.h"
#include "project/mProgetto.h"

namespace pipes
{

namespace
{

// Messages by when, owner and side: the first of six for "no longer" (strip
// supply, return, other connection; then door unit's), six more for "not".
constexpr int MsgPrimoScollegato = 1103;

// Returns 0 for a supply code, 1 for a return code, and 2 for any other or empty code. The result
// is added to the message number to pick the side.
int Lato(const QString& codice)
{
    static const QStringList andata = {"A", "DSA", "USPA"}, ritorno = {"R", "DSR", "USPR"};
    if (andata.contains(codice))
        return 0;
    if (ritorno.contains(codice))
        return 1;
    return 2;
}

} // namespace

QStringList FrasiAttacchiScollegati(project::mProgetto& p, const QSet<QString>& attacchi,
                                    Scollegamento quando, int massimo)
{
    QStringList frasi;
    if (attacchi.isEmpty())
        return frasi;
    // Message number = base + owner (0 for a strip piece, 3 for a door unit) + side. Example: a
    // door unit's return code USPR with NonPiu gives 1103 + 3 + 1 = 1107.
    const int base = MsgPrimoScollegato + (quando == Scollegamento::Mai ? 6 : 0);
    db::Database dbLavoro(p.NomeFileLavoro());
    bool altri = false;
    const auto leggi = [&](const QString& sql, int connessioni, int proprietario) {
        db::Recordset rs(dbLavoro, sql);
        // Columns 0 to connessioni-1 hold connection ids, and column connessioni holds the drawing
        // number. A connection listed in several rows gives a sentence for each.
        for (int r = 0; r < rs.RecordCount(); ++r)
            for (int c = 0; c < connessioni; ++c) {
                const QString id = rs.ValoreRiga(r, c).toString().trimmed();
                const QString numero = rs.ValoreRiga(r, connessioni).toString().trimmed();
                if (id.isEmpty() || numero.isEmpty() || !attacchi.contains(id))
                    continue;
                // Past massimo, matches only set the flag, so the list holds at most massimo
                // sentences plus the closing line.
                if (frasi.size() >= massimo) {
                    altri = true;
                    continue;
                }
                const QString codice = ControllaTipoAttacco(p.DBC(), p.NomeDirLavoro(), id);
                frasi << app::CaricaTesto(base + proprietario + Lato(codice)).arg(numero);
            }
    };
    leggi(QStringLiteral("SELECT id_graficoAttacco1, id_graficoAttacco2, id_graficoAttacco3, "
                         "id_graficoAttacco4, NumeroStrisciaSuDisegno FROM LunghezzeStriscie "
                         "ORDER BY rowid"),
          4, 0);
    leggi(QStringLiteral("SELECT id_graficoAttacco1, id_graficoAttacco2, "
                         "NumeroAerotermoSuDisegno FROM DatiUSP ORDER BY IDusp"),
          2, 3);
    if (altri)
        frasi << QStringLiteral("…");
    return frasi;
}

} // namespace pipes
