/*
 * Project window's strip extension: holds the project, a manufacturer archive kept open for the
 * window, and ModificaStrisce for the move and resize modes. Contesto packs the window's state and
 * callbacks for each command; the callbacks capture this, so a context must not outlive its
 * Strisce. Recalculation runs in its own transaction, the Draw command runs under error handling,
 * and menu items go to the edit modes or to the base class.
 */
#include "strips/Strisce.h"

#include "app/GestioneErrori.h"
#include "app/Impostazioni.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "project/CalcoloRete.h"
#include "project/EstensioneRete.h"
#include "project/RegistroEstensioni.h"
#include "project/mProgetto.h"
#include "sizing/ArchivioFinestra.h"
#include "strips/LayoutEsistente.h"
#include "strips/RicalcolaRese.h"

namespace strips
{

namespace
{

// Shows the strip row in the window's strip grid.
void MostraRiga(project::mProgetto& p, qint32 IDCalid)
{
    db::DataControl& calid = p.DataDatiCalid();
    // An unbound grid has nothing to show.
    if (calid.RecordSource().isEmpty())
        return;
    calid.Refresh();
    // After the refresh the grid's current row moves to IDCalid.
    if (calid.Aperto())
        calid.Rs().FindFirst(QStringLiteral("ID"), IDCalid);
}

} // namespace

Strisce::Strisce(project::mProgetto& progetto)
    : progetto_(progetto), archivio_(std::make_shared<sizing::ArchivioFinestra>())
{
}

Strisce::~Strisce() = default;

ContestoStrisce Strisce::Contesto()
{
    ContestoStrisce c;
    c.dbc = &progetto_.DBC();
    c.fileLavoro = progetto_.NomeFileLavoro();
    c.origine.nomeDBMain = progetto_.NomeDBGraficoMAIN;
    c.origine.nomeDBCalid = progetto_.NomeDBGraficoCALID;
    c.origine.archivio = app::IMPOSTAZIONI.ARCHIVIOTH;
    c.origine.lingua = app::IMPOSTAZIONI.LINGUA;
    c.origine.dimTestoCalid = progetto_.DimTestoCalid;
    c.origine.tenuto = archivio_;
    c.ridisegna = [this] { progetto_.RidisegnaTutto(); };
    // tubi true also resets the network calculation before the row is shown.
    c.datiCambiati = [this](qint32 IDCalid, bool tubi) {
        if (tubi)
            project::AzzeraCalcoloRete(progetto_);
        MostraRiga(progetto_, IDCalid);
    };
    return c;
}

void Strisce::RicalcolaRese(bool ChangeTipoCalc)
{
    db::DataControl& lunghezze = progetto_.dbDatiLunghezze();
    // With no current row nothing is recalculated.
    if (lunghezze.RecordSource().isEmpty() || !lunghezze.Aperto() || lunghezze.Rs().EOF_() ||
        lunghezze.Rs().BOF_())
        return;
    db::Recordset& rs = lunghezze.Rs();
    const int tipo = rs["Tipo"].Intero();
    const qint32 idZona = rs["ID_Zona"].Intero();
    const qint32 idCalid = rs["ID_Calidorane"].Intero();
    {
        db::Database d(progetto_.NomeFileLavoro());
        db::Transaction tx(d);
        // On false the transaction is left without Commit; RicalcolaReseCalid has written nothing
        // in that case.
        if (!RicalcolaReseCalid(d, archivio_.get(), idCalid, idZona, tipo, ChangeTipoCalc))
            return;
        tx.Commit();
    }
    // The block above closes the transaction and the database before the grid refreshes.
    MostraRiga(progetto_, idCalid);
}

bool Strisce::ConfermaCancellazione(qint32 IDCalid)
{
    db::Database d(progetto_.NomeFileLavoro());
    // Reads the existing layout through a database opened on the work file for this call.
    return strips::ConfermaCancellazione(LeggiLayoutEsistente(d, IDCalid));
}

void Strisce::CancellaStrisceDisegnate(qint32 IDCalid)
{
    ContestoStrisce c = Contesto();
    strips::CancellaStrisceDisegnate(c, IDCalid);
}

void Strisce::DisegnaStrisce(qint32 IDCalid, double Unita, bool& RispostaIngresso,
                             const QString& CodiceAttacco, qint16 ColoreAttacco)
{
    // A failure has left the drawing and the rows as they were: the error
    // box names it, and Retry runs the whole command again.
    app::ConGestioneErrori(QStringLiteral("DisegnaStrisce"), [&] {
        ContestoStrisce c = Contesto();
        strips::DisegnaStrisce(c, IDCalid, Unita, RispostaIngresso, CodiceAttacco, ColoreAttacco);
    });
}

void Strisce::Comando(const QString& voce)
{
    // Move and Modify length go to the edit modes; every other item goes to the base class.
    if (voce == QLatin1String("mnSpostaCalidorana"))
        modifica_.mnSpostaCalidorana_Click();
    else if (voce == QLatin1String("mnModificaCalidorana"))
        modifica_.mnModificaCalidorana_Click();
    else
        project::EstensioneStrisce::Comando(voce);
}

bool Strisce::SpostaCalidorana(double X, double Y)
{
    return modifica_.SpostaCalidorana(X, Y);
}

void Strisce::ControllaPuntoSuCalidorana(double X, double Y)
{
    modifica_.ControllaPuntoSuCalidorana(X, Y);
}

bool Strisce::RidimensionaCalidorana(double X, double Y)
{
    return modifica_.RidimensionaCalidorana(X, Y);
}

Strisce* Strisce::Di(project::mProgetto& progetto)
{
    // The cast gives nullptr when the installed strip extension is of another type.
    return dynamic_cast<Strisce*>(progetto.Estensione<project::EstensioneStrisce>());
}

void InstallaStrisce()
{
    // Registers a factory, so only windows made after this call get a Strisce.
    project::InstallaEstensione<project::EstensioneStrisce>(
        [](project::mProgetto& progetto) { return std::make_unique<Strisce>(progetto); });
}

} // namespace strips
