#pragma once

#include "sizing/ArchivioStrisce.h"
#include "sizing/RisultatoCalcolo.h"

#include <QString>

namespace db
{
class Database;
}

namespace sizing
{

// What the designer has typed or chosen in the strip dialog for one
// calculation.
struct InputStriscia {
    int variante = 0;                // 0 automatic, 1 lines given, 2 model given, 3 both given
    QString lunghezzaLinee{};        // line length as typed
    QString numeroLinee{};           // number of lines as typed
    QString modello{};               // model name in the interface language
    QString orientamento{};          // orientation text
    double altezzaInstallazione = 0; // the strip row's own installation height
};

// The project's settings a calculation needs.
struct ProgettoStriscia {
    double tempMandata = 0;
    double dt = 0;
    int tipoEsecuzione = 0;
};

// A calculation checked and computed, nothing written yet.
struct EsitoStriscia {
    int rifiuto = 0;           // message refusing the calculation (-1: none shown), 0 when computed
    int seguito = 0;           // message on the line after it (66 + 67 or 68)
    bool troppoVicine = false; // spacing not above the strip width: message 73
    int massimo = 0;           // with refusal 995: the most strips that fit
    RisultatoCalcolo risultato;
    QString modello;           // list text of the model
    QString modelloBreve;      // short name of the model
    double lunghezzaLinee = 0; // the typed length, stored with the results
    double resaMl = 0;         // output per metre of the lines actually sized
};

// The most strips of a width that fit side by side across a zone, each
// line `molteplicita` times (0 when a size is not positive).
int MassimoStrisce(double larghezzaZona, double molteplicita, double larghezzaStriscia);

// The four sizing variants of a strip row over the archive read once:
// every input is checked before anything is computed, and a refusal tells
// its message. A computed result is stored by Scrivi in one statement.
class DimensionamentoStriscia
{
public:
    explicit DimensionamentoStriscia(const ArchivioStrisce& archivio) : archivio_(archivio) {}

    // The Calculate command's checks (temperatures, zone requirement and
    // height) and the variant's, then the variant's calculation on the
    // strip row idCalid with its zone and sub-zones.
    EsitoStriscia Calcola(db::Database& progetto, qint32 idCalid, const InputStriscia& input,
                          const ProgettoStriscia& dati) const;

    // Stores a computed result in the strip row: the results rounded as the
    // dialog shows them, the model, the typed line length, DaRicalcolare 0.
    static void Scrivi(db::Database& progetto, qint32 idCalid, const EsitoStriscia& esito);

    // Calcola, then either the refusal's message (nothing written) or the
    // result stored (and message 73 when the lines are too close). True
    // when a result was stored.
    bool Esegui(db::Database& progetto, qint32 idCalid, const InputStriscia& input,
                const ProgettoStriscia& dati) const;

    // The refusal's message box (icon and title by message); nothing for a
    // computed result.
    static void MostraRifiuto(const EsitoStriscia& esito);

private:
    const ArchivioStrisce& archivio_;
};

} // namespace sizing
