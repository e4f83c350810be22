/*
 * Implements the window's sizing extension by opening the zone and strip dialogs on the window's
 * data. The zone call is forwarded with the working file, the zone data control and the window as
 * parent. The strip call first builds ProgettoStrisce: the strip data control, the execution type
 * from the general data, the strip extension, an adapter that defines sub-zones through the
 * canvas, and a callback that deletes sub-zone lines and redraws. It then sets the dialog up and
 * runs it. InstallaDimensionamento registers a factory that makes one instance per window.
 */
#include "sizing/Dimensionamento.h"

#include "db/DataControl.h"
#include "db/Recordset.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"
#include "project/EstensioneCanvas.h"
#include "project/EstensioneStrisce.h"
#include "project/RegistroEstensioni.h"
#include "project/mProgetto.h"
#include "sizing/DettaglioZona.h"
#include "sizing/mDatiCalidorane.h"

namespace sizing
{

double Dimensionamento::MostraDatiZona(qint32 IDZona, double FabbisognoTotale)
{
    return sizing::MostraDatiZona(
        {progetto_.NomeFileLavoro(), &progetto_.DataDatiZone(), &progetto_}, IDZona,
        FabbisognoTotale);
}

namespace
{

// The sub-zone definition on the drawing, through the window's canvas.
class SottozoneDelProgetto : public ProgettoSottozone
{
public:
    // Created on the stack in MostraDatiCalidorane, so the dialog's pointer to it is valid only
    // while that call runs.
    explicit SottozoneDelProgetto(project::mProgetto& p) : progetto_(p) {}
    bool DefinisciSottozone(qint32 IDZona, qint32 IDCalid, const QString& IDGraficoZona,
                            qint16 Orientamento) override
    {
        return progetto_.Sottosistema<project::EstensioneCanvas>("DefinisciSottozone")
            .DefinisciSottozone(IDZona, IDCalid, IDGraficoZona, Orientamento);
    }

private:
    project::mProgetto& progetto_;
};

// Null general data read as zero, so an unset supply temperature reaches the dialog as 0.
double Numero(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

std::function<void(mDatiCalidorane&)>& EsecuzioneDatiCalidorane()
{
    static std::function<void(mDatiCalidorane&)> e;
    return e;
}

} // namespace

void ImpostaEsecuzioneDatiCalidorane(std::function<void(mDatiCalidorane&)> e)
{
    EsecuzioneDatiCalidorane() = std::move(e);
}

void Dimensionamento::MostraDatiCalidorane(qint32 IDCalid, bool DefinitoSottozone,
                                           bool SalvatoSottozone)
{
    db::DataControl& generali = progetto_.DataDatiGenerali();
    SottozoneDelProgetto sottozone(progetto_);
    ProgettoStrisce p;
    p.dataDatiCalid = &progetto_.DataDatiCalid();
    // The conversion to int truncates, so 1.7 would give 1.
    p.tipoEsecuzione = int(Numero(generali.Rs()[QStringLiteral("TipoEsecuzione")].Valore()));
    p.strisce = progetto_.Estensione<project::EstensioneStrisce>();
    p.sottozone = &sottozone;
    // Each listed entity is deleted from the main graphic database, followed by a single redraw
    // after all of them.
    p.cancellaLineeSottozone = [this](const QStringList& ids) {
        for (const QString& id : ids)
            graphicdb::CancellaEntita(progetto_.DBC(), progetto_.NomeDBGraficoMAIN, id);
        progetto_.RidisegnaTutto();
    };
    mDatiCalidorane dialogo(&progetto_);
    dialogo.SetProgetto(p);
    dialogo.SetUnita(progetto_.Unita);
    dialogo.SetNomeProgetto(progetto_.NomeFileLavoro());
    dialogo.SetTempMandata(Numero(generali.Rs()[QStringLiteral("TMandata")].Valore()));
    dialogo.SetDT(Numero(generali.Rs()[QStringLiteral("DT")].Valore()));
    dialogo.SetSalvatoSottozone(SalvatoSottozone);
    dialogo.SetIDCalid(IDCalid);
    dialogo.SetDefinitoSottozone(DefinitoSottozone);
    if (EsecuzioneDatiCalidorane())
        EsecuzioneDatiCalidorane()(dialogo);
    else
        dialogo.exec();
}

void InstallaDimensionamento()
{
    // Each window made after this call gets its own Dimensionamento, holding a reference to that
    // window.
    project::InstallaEstensione<project::EstensioneDimensionamento>(
        [](project::mProgetto& progetto) { return std::make_unique<Dimensionamento>(progetto); });
}

} // namespace sizing
