/*
 * Builds the warning shown after pipes are deleted. The constructor records what the network
 * reaches from the plant room, and Testo compares that record with a fresh one taken afterwards.
 * Pipes reached before but not after, other than the deleted ones, are the hanging ones. The
 * connections lost between the two records become drawing numbers read from the working database,
 * or one sentence each when no pipe hangs. Avvisa redraws the project and shows the text in a box
 * only when the text is not empty.
 */
#include "pipes/TubiSospesi.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "pipes/AttacchiScollegati.h"
#include "platform/MessageService.h"
#include "project/mProgetto.h"

namespace pipes
{

namespace
{

// How many pipes no longer reach the plant room: one, or a number of them.
constexpr int MsgUnTuboSospeso = 1100;
constexpr int MsgTubiSospesi = 1101;
constexpr int MsgNonRaggiunti = 831;

// r stays empty when the project has no EstensioneRete, or when rete->Raggiunti() does not
// complete and assign it.
std::optional<project::RaggiuntiDallaCentrale> Raggiunti(project::mProgetto& p)
{
    auto* rete = p.Estensione<project::EstensioneRete>();
    std::optional<project::RaggiuntiDallaCentrale> r;
    if (rete)
        app::IgnoraErrori([&] { r = rete->Raggiunti(); });
    return r;
}

// The drawing numbers of the strip pieces and door units with a connection
// among `attacchi`, each once, strips first in their order of storing.
QStringList Nomi(const QString& fileLavoro, const QSet<QString>& attacchi)
{
    db::Database dbLavoro(fileLavoro);
    QStringList nomi;
    // In each row, the first `connessioni` columns are connection ids and the column right after
    // them is the drawing number. The break takes a row once, at its first matching connection.
    const auto leggi = [&](const QString& sql, int connessioni) {
        db::Recordset rs(dbLavoro, sql);
        for (int r = 0; r < rs.RecordCount(); ++r)
            for (int c = 0; c < connessioni; ++c)
                if (attacchi.contains(rs.ValoreRiga(r, c).toString().trimmed())) {
                    nomi << rs.ValoreRiga(r, connessioni).toString().trimmed();
                    break;
                }
    };
    leggi(QStringLiteral("SELECT id_graficoAttacco1, id_graficoAttacco2, id_graficoAttacco3, "
                         "id_graficoAttacco4, NumeroStrisciaSuDisegno FROM LunghezzeStriscie "
                         "ORDER BY rowid"),
          4);
    leggi(QStringLiteral("SELECT id_graficoAttacco1, id_graficoAttacco2, "
                         "NumeroAerotermoSuDisegno FROM DatiUSP ORDER BY IDusp"),
          2);
    // A drawing number shared by several rows is kept once, at its first place.
    nomi.removeDuplicates();
    return nomi;
}

} // namespace

TubiSospesi::TubiSospesi(project::mProgetto& p) : p_(p), prima_(Raggiunti(p)) {}

QString TubiSospesi::Testo(const QStringList& cancellati, bool attacchi)
{
    if (!prima_ || prima_->tubi.isEmpty())
        return {};
    const std::optional<project::RaggiuntiDallaCentrale> dopo = Raggiunti(p_);
    if (!dopo)
        return {};
    // Example: before {A,B,C}, after {A}, cancellati {B}. B is dropped because it was deleted on
    // purpose, which leaves {C} as the one hanging pipe.
    QSet<QString> sospesi = prima_->tubi - dopo->tubi;
    for (const QString& id : cancellati)
        sospesi.remove(id.trimmed());
    if (sospesi.isEmpty()) {
        // Nothing hangs: the connections whose own pipe went, each told.
        if (!attacchi)
            return {};
        QStringList frasi;
        app::IgnoraErrori([&] {
            frasi = FrasiAttacchiScollegati(p_, prima_->attacchi - dopo->attacchi,
                                            Scollegamento::NonPiu);
        });
        return frasi.join(QChar(13));
    }
    // Exactly one hanging pipe uses the singular message. Any larger count is put into the plural
    // message.
    QString testo = sospesi.size() == 1 ? app::CaricaTesto(MsgUnTuboSospeso)
                                        : app::CaricaTesto(MsgTubiSospesi).arg(sospesi.size());
    QStringList nomi;
    app::IgnoraErrori([&] { nomi = Nomi(p_.NomeFileLavoro(), prima_->attacchi - dopo->attacchi); });
    if (!nomi.isEmpty())
        testo += QChar(13) + app::CaricaTesto(MsgNonRaggiunti).arg(nomi.join(QStringLiteral(", ")));
    return testo;
}

void TubiSospesi::Avvisa(const QStringList& cancellati, bool attacchi)
{
    const QString testo = Testo(cancellati, attacchi);
    if (testo.isEmpty())
        return;
    p_.RidisegnaTutto();
    platform::MsgBox(testo, platform::Pulsanti::OK, platform::Icona::Esclamazione);
}

} // namespace pipes
