#include "project/DatabaseGraficiProgetto.h"

#include "app/GestioneErrori.h"
#include "app/modGenerale.h"
#include "engine/DatabaseGrafico.h"
#include "engine/DrawingEngine.h"
#include "platform/Errore.h"
#include "project/StatoProgetto.h"

#include <QDebug>
#include <QFileInfo>
#include <cmath>

namespace project
{

namespace
{

// Index of the snap node nearest to the origin: the distance in steps
// plus a half, to the nearest integer with ties to the even one.
double PassiDaOrigine(double nodo, double start, double passo)
{
    return std::nearbyint(std::abs(nodo - start) / passo + 0.5);
}

} // namespace

void NominaDatabaseGrafici(StatoProgetto& stato, const QString& cartella)
{
    stato.NomeDBGraficoMAIN = cartella + QLatin1String(NomeDBCMain);
    stato.NomeDBGraficoAPP = cartella + QLatin1String(NomeDBCAppoggio);
    stato.NomeDBGraficoGRID = cartella + QLatin1String(NomeDBCGrid);
    stato.NomeDBGraficoCALID = cartella + QLatin1String(NomeDBCCalid);
}

bool EsisteDatabaseGrafico(const QString& nome)
{
    return QFileInfo(nome + QStringLiteral(".dbf")).isFile() ||
           QFileInfo(nome + QStringLiteral(".DBF")).isFile();
}

bool HaLayer(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& layer)
{
    bool trovato = false;
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(nomeDB);
    for (dbc.DbcCerca(QStringLiteral("L"));
         !trovato && !dbc.DbcFineRecord() &&
         dbc.DbcLeggiCampo(QStringLiteral("SECTION")).trimmed() == QLatin1String("L");
         dbc.DbcAvanza(1))
        trovato = dbc.DbcLeggiCampo(QStringLiteral("DESCR")).trimmed() == layer.trimmed();
    dbc.DbcSelezionaDatabase(QString());
    return trovato;
}

bool DatabaseRiutilizzabile(engine::DrawingEngine& dbc, const QString& nome, const QString& layer)
{
    if (!EsisteDatabaseGrafico(nome) || engine::DatabaseGrafico::ForseIncompleto(nome))
        return false;
    try {
        return HaLayer(dbc, nome, layer);
    } catch (const platform::Errore& e) {
        // Damaged: made again rather than refusing the project.
        qWarning() << "DatabaseGraficiProgetto:" << e.Descrizione();
        app::IgnoraErrori([&] { dbc.DbcSelezionaDatabase(QString()); });
        return false;
    }
}

void CreaDatabaseGriglia(engine::DrawingEngine& dbc, const QString& nome, int tipoLinea)
{
    dbc.DbcPrepara(1);
    dbc.DbcCreaDatabase(nome, 50);
    dbc.DbcCreaLayer(QStringLiteral("0"), 3, tipoLinea);
    dbc.DbcCreaLayer(QLatin1String(LayerGriglia), 3, tipoLinea);
    dbc.DbcSelezionaDatabase(QString());
}

void AllineaOrigineGriglia(StatoProgetto& stato)
{
    const double nodoX = stato.PosizioneXNodo * stato.Unita;
    const double passoX = stato.PassoHSnap * stato.Unita;
    stato.PrimoNodoSnapX = nodoX - passoX * PassiDaOrigine(nodoX, stato.StartX, passoX);
    const double nodoY = stato.PosizioneYNodo * stato.Unita;
    const double passoY = stato.PassoVSnap * stato.Unita;
    stato.PrimoNodoSnapY = nodoY - passoY * PassiDaOrigine(nodoY, stato.StartY, passoY);
}

double PrimoNodoGriglia(double start, double nodo, double passo)
{
    // The remainder of the distance from the origin to the node, in steps,
    // read from the quotient's decimal text.
    const double distanza = nodo - start;
    const double resto = app::ParteDecimale(std::abs(distanza), passo);
    if (distanza >= 0 || resto == 0)
        return start + resto * passo;
    // A node before the origin: the lattice through the node still starts
    // within one step after the origin.
    return start + (1 - resto) * passo;
}

} // namespace project
