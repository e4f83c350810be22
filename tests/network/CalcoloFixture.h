#pragma once

#include "TestSupport.h"
#include "app/DatabaseProgetto.h"
#include "app/Impostazioni.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "network/CalcolaRete.h"
#include "network/TrattiDalNodo.h"
#include "network/TrattoRete.h"

#include <QDir>
#include <QHash>
#include <gtest/gtest.h>
#include <memory>

// A project database with the five trees built by hand, their segment rows
// in DatiTubiCalcolo, and the strips and door units at their ends. The
// catalogue is four steel pipes (formula 1): 12.6, 16.1, 21.7 and 27.3 mm.
class CalcoloFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        app::IMPOSTAZIONI = app::Impostazioni{};
        static int numero = 0;
        cartella = testsupport::CartellaTemporanea() + QStringLiteral("/Rete%1/").arg(++numero);
        QDir().mkpath(cartella);
        app::CreaMaster(File());
        d = std::make_unique<db::Database>(File());
        for (auto& albero : reti)
            albero = std::make_shared<network::TrattiDalNodo>();
        d->Execute(QStringLiteral("INSERT INTO DatiZone (ID, Zona) VALUES (1, 1)"));
    }
    QString File() const { return cartella + QStringLiteral("PrjCalidorane.dat"); }

    static network::CatalogoTubi Acciaio()
    {
        return network::CatalogoTubi({{3, "Steel DN 10", "DN 10", 12.6, 17.2, 1},
                                      {7, "Steel DN 15", "DN 15", 16.1, 21.3, 1},
                                      {10, "Steel DN 20", "DN 20", 21.7, 26.9, 1},
                                      {13, "Steel DN 25", "DN 25", 27.3, 33.7, 1}});
    }

    // A segment of tree `albero` (network kind `rete`), with its row;
    // tipo -1 for an inner segment.
    // A link pipe's segment starts at `estremo` and its row names the
    // terminal at its far end, `estremoRiga`.
    network::TrattoRete& Tratto(network::TrattiDalNodo& lista, qint32 id, qint16 rete,
                                double lunghezza, qint16 tipo = -1,
                                const QString& estremo = QString(),
                                const QString& estremoRiga = QString())
    {
        network::TrattoRete& t = lista.Add();
        t.ID_Tratto = id;
        t.IDUnivoco = id;
        t.TipoDiTratto = rete;
        t.TrattoTerminale = tipo >= 0;
        t.TipoNodoCollegato = tipo;
        t.IDGraficoNodoEstremo = estremo;
        t.Lunghezza = lunghezza;
        t.NodoIniziale = id;
        t.NodoFinale = id + 100;
        d->Execute(
            QStringLiteral("INSERT INTO DatiTubiCalcolo (ID_Tratto, TipoDiRete, "
                           "TipoEstremo, IDEstremo, LunghezzaTot, CorrLunghezza, "
                           "AltreCurve, Nodi) VALUES (?, ?, ?, ?, ?, 0, 0, ?)"),
            {id, rete, tipo, estremoRiga.isEmpty() ? estremo : estremoRiga, lunghezza, t.Nodi()});
        return t;
    }

    // A strip row of connection type `tipo` with its line flow, and its
    // pieces (connections 1 to 4 and pressure drop), all of line `linea`.
    struct Pezzo {
        QString a1, a2, a3, a4;
        double dp;
    };
    void Striscia(int tipo, double portataLinea, const std::vector<Pezzo>& pezzi, int linea = 1)
    {
        d->Execute(QStringLiteral("INSERT INTO DatiCalidorane (IDZona, TipoAndataRitorno, "
                                  "PortataLinea) VALUES (1, ?, ?)"),
                   {tipo, portataLinea});
        const qint32 id = d->Valore(QStringLiteral("SELECT max(ID) FROM DatiCalidorane")).toInt();
        const int tipoPezzo = tipo == 3 || tipo == 4 ? tipo : (tipo == 2 ? 2 : 0);
        int progressivo = 0;
        for (const Pezzo& p : pezzi)
            d->Execute(
                QStringLiteral("INSERT INTO LunghezzeStriscie (ID_Calidorane, ID_Zona, "
                               "NumeroStriscia, Tipo, Progr_DSerie, DPStriscia, "
                               "id_graficoAttacco1, id_graficoAttacco2, "
                               "id_graficoAttacco3, id_graficoAttacco4, "
                               "id_graficoStriscia) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, linea, tipoPezzo, ++progressivo, p.dp, p.a1, p.a2, p.a3, p.a4,
                 QStringLiteral("S%1").arg(p.a1)});
    }
    void Unita(const QString& a1, const QString& a2, double portata, double dp)
    {
        d->Execute(QStringLiteral("INSERT INTO DatiUSP (ID_Zona, id_graficoAttacco1, "
                                  "id_graficoAttacco2, PortataUSP, DpUSP) VALUES (1, ?, ?, ?, ?)"),
                   {a1, a2, portata, dp});
    }

    // Calculate: the trees' results cleared, calculated and written.
    network::RisultatoCalcolo Calcola(bool completo = true, double j = 10)
    {
        for (auto& albero : reti)
            albero->AzzeraCalcoliPrecedenti(completo);
        const network::CodiceAttacco codice = [this](const QString& id) {
            return codici.value(id);
        };
        const network::RisultatoCalcolo r = network::CalcolaReti(*d, reti, Acciaio(), j, codice);
        network::ScriviCalcolo(*d, reti, r, codice);
        return r;
    }

    QVariant Campo(qint32 idTratto, const char* campo)
    {
        return d->Valore(QStringLiteral("SELECT %1 FROM DatiTubiCalcolo WHERE ID_Tratto = ?")
                             .arg(QLatin1String(campo)),
                         {idTratto});
    }
    QVariant Generale(const char* campo)
    {
        return d->Valore(QStringLiteral("SELECT %1 FROM DatiGenerali").arg(QLatin1String(campo)));
    }

    QString cartella;
    std::unique_ptr<db::Database> d;
    network::RetiAnalizzate reti;
    QHash<QString, QString> codici; // connection codes of the strip drawing
};
