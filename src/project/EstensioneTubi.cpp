/*
 * Fallback bodies of the pipe drawing and connection interface: each member raises
 * EstensioneMancante naming itself. So the canvas, strip editing and network that call these
 * procedures get a failure rather than a default answer.
 */
#include "project/EstensioneTubi.h"

namespace project
{

QString EstensioneTubi::Nome()
{
    return QStringLiteral("Pipe drawing and connection");
}

void EstensioneTubi::tlbFunzioniTubi_BtnClick(qint16, const QString&)
{
    Manca("tlbFunzioniTubi_BtnClick");
}

// Throws rather than returning an empty code, which would mean no connection entity.
QString EstensioneTubi::ControllaTipoAttacco(const QString&)
{
    Manca("ControllaTipoAttacco");
}

bool EstensioneTubi::AcquisisciNodoTubo(double&, double&)
{
    Manca("AcquisisciNodoTubo");
}

// The count Numero is not written before the throw; the same holds for the automatic connections
// below.
void EstensioneTubi::CollegamentoMultiploGrClick(double, double, double, double, int&)
{
    Manca("CollegamentoMultiploGrClick");
}

void EstensioneTubi::CancellazioneMultiplaGrClick(double, double, double, double)
{
    Manca("CancellazioneMultiplaGrClick");
}

void EstensioneTubi::CollegaAutoDSerieGrClick(const QString&, int&)
{
    Manca("CollegaAutoDSerieGrClick");
}

void EstensioneTubi::CollegaAutoBSerieGrClick(const QString&, int&)
{
    Manca("CollegaAutoBSerieGrClick");
}

void EstensioneTubi::CollegaAutoBAbbinatiGrClick(const QString&, int&)
{
    Manca("CollegaAutoBAbbinatiGrClick");
}

bool EstensioneTubi::EsisteTuboAlNodo(const QString&, const QString&)
{
    Manca("EsisteTuboAlNodo");
}

void EstensioneTubi::AggiornaTuboAlNodo(const QString&, const QString&, double, double, double,
                                        double)
{
    Manca("AggiornaTuboAlNodo");
}

void EstensioneTubi::CancellaTubiAlNodo(const QString&, const QString&)
{
    Manca("CancellaTubiAlNodo");
}

} // namespace project
