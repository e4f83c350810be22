#include "engine/ModificaGrafica.h"

#include "engine/DatabaseGrafico.h"
#include "engine/GiornaleRipristino.h"
#include "engine/ScritturaFile.h"
#include "platform/Errore.h"
#include "platform/TestiMessaggi.h"

#include <QDebug>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace engine
{

namespace
{
ModificaGrafica* aperta = nullptr;
} // namespace

ModificaGrafica::ModificaGrafica()
{
    if (aperta)
        esterna_ = aperta;
    else
        aperta = this;
}

ModificaGrafica::~ModificaGrafica()
{
    if (!finita_)
        Annulla();
}

ModificaGrafica* ModificaGrafica::Aperta()
{
    return aperta;
}

bool ModificaGrafica::Vuota() const
{
    return uniti_.empty();
}

void ModificaGrafica::Unisci(std::shared_ptr<DatabaseGrafico> db)
{
    // A database made anew takes the place of the copy of its file that
    // joined before: only the new one is written.
    for (auto& u : uniti_)
        if (u->FileDbf() == db->FileDbf()) {
            u->inModifica_ = false;
            u->scartato_ = true; // never written over the new one
            u = std::move(db);
            return;
        }
    uniti_.push_back(std::move(db));
}

void ModificaGrafica::Prepara(uint64_t segno)
{
    if (Interna())
        return;
    if (fallita_)
        throw platform::Errore(platform::codici::ErroreInterno,
                               platform::TestoMessaggio(
                                   857, "A part of the change failed: the whole change is undone"));
    for (const auto& db : uniti_)
        if (db->Rilascia(segno))
            giornali_.push_back(db->FileDbf());
}

bool ModificaGrafica::Chiudi() noexcept
{
    if (Interna()) {
        finita_ = true;
        return true;
    }
    bool tutti = true;
    QSet<QString> cartelle;
    for (const QString& file : giornali_) {
        try {
            ScritturaFile::Rimuovi(GiornaleRipristino::Percorso(file));
            cartelle.insert(QFileInfo(file).absolutePath());
        } catch (const platform::Errore& e) {
            tutti = false;
            qWarning() << "ModificaGrafica:" << e.Descrizione();
        }
    }
    // A removal that a power cut could undo would bring the roll-back back.
    for (const QString& cartella : cartelle) {
        try {
            ScritturaFile::SincronizzaNomi(cartella);
        } catch (const platform::Errore& e) {
            qWarning() << "ModificaGrafica:" << e.Descrizione();
        }
    }
    Termina();
    return tutti;
}

void ModificaGrafica::Annulla() noexcept
{
    if (Interna()) {
        esterna_->fallita_ = true;
        finita_ = true;
        return;
    }
    for (const QString& file : giornali_) {
        try {
            GiornaleRipristino::Annulla(file);
        } catch (const platform::Errore& e) {
            // Settled again by Ricarica, or at the next opening.
            qWarning() << "ModificaGrafica:" << e.Descrizione();
        }
    }
    // The journals this change wrote are undone even when the store that
    // decides is out of reach (its own commit cut short on a full disk).
    for (const auto& db : uniti_)
        db->Ricarica(std::find(giornali_.begin(), giornali_.end(), db->FileDbf()) !=
                     giornali_.end());
    Termina();
}

void ModificaGrafica::Termina() noexcept
{
    for (const auto& db : uniti_)
        db->inModifica_ = false;
    uniti_.clear();
    giornali_.clear();
    finita_ = true;
    if (aperta == this)
        aperta = nullptr;
}

} // namespace engine
