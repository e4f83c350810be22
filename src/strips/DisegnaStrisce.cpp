/*
 * Runs the strip row commands that replace or remove a drawn layout, and writes the
 * LunghezzeStriscie rows of a new one. DisegnaStrisce reads the plan and the old layout through a
 * short-lived connection, shows any refusal and asks before replacing. Then, inside one
 * ModificaProgetto change, it deletes the old rows, draws, writes the new rows, recalculates
 * series types and deletes the old entities, and confirms the change last.
 * CancellaStrisceDisegnate runs the delete half on its own. Both call the window's callbacks only
 * after the change is confirmed.
 */
#include "strips/DisegnaStrisce.h"

#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "project/ModificaProgetto.h"
#include "strips/LayoutEsistente.h"
#include "strips/RicalcolaRese.h"

#include <array>

namespace strips
{

namespace
{

QString NomeLayerZona(db::Database& d, qint32 IDCalid)
{
    return d.Valore(QStringLiteral("SELECT id_grafico FROM DatiCalidorane WHERE ID = ?"), {IDCalid})
        .toString()
        .trimmed();
}

[[noreturn]] void Fallito(const platform::Errore& e)
{
    // The cause's error number is kept and its description is set into text 982, so callers see
    // one error type whatever failed.
    throw platform::Errore(e.Numero(), app::CaricaTesto(982).arg(e.Descrizione()));
}

} // namespace

const QString& IstruzioneRigaStriscia(int presenti)
{
    // The sixteen insert texts, one per subset of the four connection fields, are built once on
    // first use. The argument presenti must lie in 0..15.
    static const std::array<QString, 16> testi = [] {
        std::array<QString, 16> t;
        for (int presenti = 0; presenti < 16; ++presenti) {
            QStringList campi{"ID_Calidorane",
                              "ID_Zona",
                              "Lunghezza",
                              "id_graficoZona",
                              "id_graficoStriscia",
                              "Orientamento",
                              "Verso",
                              "Tipo",
                              "NumeroStriscia",
                              "NumeroStrisciaSuDisegno",
                              "id_graficoTesto",
                              "DPStriscia",
                              "ResaStriscia",
                              "LarghezzaStriscia",
                              "Progr_DSerie"};
            // Connection fields follow the fixed ones in order 1 to 4. For example, presenti 5
            // (bits 0 and 2) adds id_graficoAttacco1 and id_graficoAttacco3, giving 17 columns and
            // 17 placeholders.
            for (int a = 0; a < 4; ++a)
                if (presenti & (1 << a))
                    campi << QStringLiteral("id_graficoAttacco%1").arg(a + 1);
            t[size_t(presenti)] =
                QStringLiteral("INSERT INTO LunghezzeStriscie (%1) VALUES (%2)")
                    .arg(campi.join(QStringLiteral(", ")),
                         QStringList(campi.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        }
        return t;
    }();
    return testi[size_t(presenti)];
}

bool ConfermaCancellazione(const LayoutEsistente& esistente)
{
    if (esistente.Vuoto())
        return true;
    const QString testo = app::CaricaTesto(esistente.tubi.isEmpty() ? 85 : 84) +
                          QStringLiteral("\r") + app::CaricaTesto(86);
    return platform::MsgBox(testo, platform::Pulsanti::SiNo, platform::Icona::Domanda, QString(),
                            2) == platform::rSi;
}

void ScriviRigheStrisce(db::Database& dbLavoro, const PianoLayout& piano, const StrisceDisegnate& s)
{
    const ParametriStrisce& p = piano.parametri;
    const int n = s.Numero();
    const QVector<QString>* attacchi[] = {&s.IDAttacco1, &s.IDAttacco2, &s.IDAttacco3,
                                          &s.IDAttacco4};
    for (int i = 0; i < n; ++i) {
        // Slots that got no strip entity get no row.
        if (s.IDStriscia[i].isEmpty())
            continue;
        // The values follow the fixed column order of IstruzioneRigaStriscia. The length passes
        // through a one-decimal text, and each row stores the share Resa / s.Numero(), with
        // skipped slots counted in the divisor.
        QVariantList valori{piano.IDCalid,
                            piano.IDZona,
                            app::ValoreNumerico(app::Formatta(s.LunghezzeStrisce[i], 1)),
                            piano.IDGraficoZonaRiga,
                            s.IDStriscia[i],
                            p.CodiceOrientamento,
                            p.CodiceVerso,
                            p.TipoAttacco,
                            s.NumeriStriscia[i],
                            s.TestiNumero[i],
                            s.IDTesto[i].trimmed(),
                            piano.DpLinea,
                            piano.Resa / n,
                            p.Larghezza,
                            s.ProgressiviDSerie[i]};
        // A connection a strip lacks leaves its field as a new row has it.
        int presenti = 0;
        // Connection ids are appended in the same bit order that the statement's columns use, so
        // values and placeholders line up.
        for (int a = 0; a < 4; ++a)
            if (!(*attacchi[a])[i].isEmpty()) {
                presenti |= 1 << a;
                valori << (*attacchi[a])[i].trimmed();
            }
        dbLavoro.Execute(IstruzioneRigaStriscia(presenti), valori);
    }
}

bool DisegnaStrisce(ContestoStrisce& c, qint32 IDCalid, double unita, bool ingressoBassoSinistra,
                    const QString& attaccoIniziale, int coloreIniziale)
{
    PianoLayout piano;
    LayoutEsistente vecchio;
    {
        // The connection is scoped so it closes before any message box and before ModificaProgetto
        // opens the same file.
        db::Database d(c.fileLavoro);
        piano = PreparaLayout(d, *c.dbc, c.origine, IDCalid, unita, ingressoBassoSinistra,
                              attaccoIniziale, coloreIniziale);
        // The old layout is read only when the plan was accepted.
        if (piano.rifiuto.isEmpty())
            vecchio = LeggiLayoutEsistente(d, IDCalid);
    }
    if (!piano.rifiuto.isEmpty()) {
        platform::MsgBox(piano.rifiuto, platform::Pulsanti::OK, platform::Icona::Esclamazione,
                         app::CaricaTesto(70));
        return false;
    }
    if (!ConfermaCancellazione(vecchio))
        return false;
    const QString& nomeDBCalid = c.origine.nomeDBCalid;
    // The layer's entities are gathered before anything new is drawn on that layer, so the delete
    // list holds only the old layout's entities.
    if (!vecchio.Vuoto())
        vecchio.entitaZona = EntitaDelLayer(*c.dbc, nomeDBCalid, piano.parametri.IDGraficoZona);

    StrisceDisegnate nuovo;
    try {
        // The old layout's rows and entities, the new strips and their rows:
        // one change.
        project::ModificaProgetto modifica(c.fileLavoro);
        db::Database& dm = modifica.Db();
        CancellaRigheLayout(dm, vecchio);
        DisegnaStrisceZona(*c.dbc, piano.parametri, piano.box, nuovo);
        ScriviRigheStrisce(dm, piano, nuovo);
        const int tipo = piano.parametri.TipoAttacco;
        // Only D series (3) and B series (4) rows have their outputs recalculated, once the new
        // rows exist.
        if (tipo == 3 || tipo == 4)
            RicalcolaReseCalid(dm, c.origine.tenuto.get(), IDCalid, piano.IDZona, tipo, false);
        // The old entities go only after the new rows are written, so a failure earlier leaves
        // them drawn.
        CancellaEntitaLayout(*c.dbc, c.origine.nomeDBMain, nomeDBCalid, vecchio);
        modifica.Conferma();
    } catch (const platform::Errore& e) {
        Fallito(e);
    } catch (const std::exception& e) {
        // Any other standard exception becomes an internal error carrying its what() text, decoded
        // in the local 8-bit encoding.
        Fallito(
            platform::Errore(platform::codici::ErroreInterno, QString::fromLocal8Bit(e.what())));
    }
    // Reached only after the change was confirmed, because Fallito always throws.
    if (c.datiCambiati)
        c.datiCambiati(IDCalid, !vecchio.tubi.isEmpty());
    if (c.ridisegna)
        c.ridisegna();
    return true;
}

void CancellaStrisceDisegnate(ContestoStrisce& c, qint32 IDCalid)
{
    LayoutEsistente vecchio;
    QString layer;
    {
        db::Database d(c.fileLavoro);
        vecchio = LeggiLayoutEsistente(d, IDCalid);
        layer = NomeLayerZona(d, IDCalid);
    }
    // With nothing to remove, the function returns without opening a change or calling either
    // callback.
    if (vecchio.Vuoto())
        return;
    // The layer name comes from the strip row, since no plan is prepared for a delete.
    vecchio.entitaZona = EntitaDelLayer(*c.dbc, c.origine.nomeDBCalid, layer);
    {
        project::ModificaProgetto modifica(c.fileLavoro);
        CancellaRigheLayout(modifica.Db(), vecchio);
        CancellaEntitaLayout(*c.dbc, c.origine.nomeDBMain, c.origine.nomeDBCalid, vecchio);
        modifica.Conferma();
    }
    if (c.datiCambiati)
        c.datiCambiati(IDCalid, !vecchio.tubi.isEmpty());
    if (c.ridisegna)
        c.ridisegna();
}

} // namespace strips
