/*
 * Base for the session tests that reach the pipe network. Before the base SetUp it installs pipes,
 * strips and the network, and after TearDown it uninstalls them. It sets the drawing unit to 100
 * with a snap step of 1/U, which is 0.01. Its helpers lay out the strip rows, collect the messages
 * shown and read the strip centres of a series from the strips drawing.
 */
#pragma once

#include "CanvasFixture.h"

#include "TestSupport.h"
#include "network/ReteProgetto.h"
#include "pipes/ComandiTubi.h"
#include "project/EstensioneStrisce.h"
#include "project/EstensioneTubi.h"
#include "strips/Strisce.h"

// The designer's sessions that reach the pipe network: strips, pipes and
// the network installed, drawing units of a centimetre.
class SessioneRetiFixture : public CanvasFixture
{
protected:
    static constexpr double U = 100;

    void SetUp() override
    {
        pipes::InstallaTubi();
        strips::InstallaStrisce();
        network::InstallaRete();
        CanvasFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
        p->Unita = U;
        p->PassoHSnap = p->PassoVSnap = 1 / U;
    }
    void TearDown() override
    {
        CanvasFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneStrisce>();
        project::DisinstallaEstensione<project::EstensioneTubi>();
        project::DisinstallaEstensione<project::EstensioneRete>();
    }

    // Every strip row laid out as it stands in DatiCalidorane.
    void DisponiStrisce()
    {
        std::vector<qint32> calid;
        {
            db::Database d(FileLavoro());
            db::Recordset righe(d, "SELECT ID FROM DatiCalidorane ORDER BY ID");
            for (; !righe.EOF_(); righe.MoveNext())
                calid.push_back(righe["ID"].Intero());
        }
        for (qint32 id : calid) {
            bool ingresso = true;
            p->Sottosistema<project::EstensioneStrisce>().DisegnaStrisce(id, U, ingresso, "0", 0);
        }
    }
    static QStringList Mostrati()
    {
        QStringList r;
        // The texts of every message shown so far, in the order they were shown.
        for (const auto& m : testsupport::Messaggi().Messaggi())
            r << m.testo;
        return r;
    }
    // The drawn strips' centres of the D-series zones, one per line.
    QList<QPointF> StrisceSerie()
    {
        QList<QPointF> r;
        db::Database d(FileLavoro());
        db::Recordset rs(d, "SELECT id_graficoStriscia FROM LunghezzeStriscie WHERE Tipo = 3 AND "
                            "Progr_DSerie = 0 ORDER BY ID");
        for (; !rs.EOF_(); rs.MoveNext()) {
            // The id is trimmed before it is looked up, and the centre is taken from the entity's
            // VX1 and VY1 in the strips drawing.
            const QString id = rs["id_graficoStriscia"].Testo().trimmed();
            r << QPointF(Campo(p->NomeDBGraficoCALID, id, "VX1").toDouble(),
                         Campo(p->NomeDBGraficoCALID, id, "VY1").toDouble());
        }
        return r;
    }
};
