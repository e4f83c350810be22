#pragma once

#include "TestSupport.h"
#include "TubiFixture.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"
#include "project/EstensioneStrisce.h"
#include "strips/Strisce.h"

#include <vector>

// The pipe tests' window with the strip layout installed too: zones are
// drawn and given a strip row, which the strip dialog's Draw command lays
// out as it would for the designer (connections, codes and rows).
class StrisceTubiFixture : public TubiFixture
{
protected:
    // Orientation texts of the sample archive (Italian, language offset 0).
    static inline const QString OrizzSinistro = QStringLiteral("Orizzontale - Attacco sinistro");
    static inline const QString OrizzDestro = QStringLiteral("Orizzontale - Attacco destro");
    static inline const QString VertSuperiore = QStringLiteral("Verticale - Attacco superiore");
    static inline const QString VertInferiore = QStringLiteral("Verticale - Attacco inferiore");

    void SetUp() override
    {
        strips::InstallaStrisce();
        TubiFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
    }
    void TearDown() override
    {
        TubiFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneStrisce>();
    }

    // A strip row as the strip dialog leaves it after sizing.
    struct Riga {
        int tipo = 0;
        QString orientamento;
        double nLinee = 1;
        int valoreY = 1;
        double lunghezza = 6;
    };

    // A zone rectangle (drawing units) with its row, a strip row and its
    // sub-zones (length, strip length in metres), laid out; returns the
    // strip row's id.
    qint32 ZonaDisegnata(double x1, double y1, double x2, double y2, const Riga& r,
                         const std::vector<std::pair<double, double>>& sottozone = {})
    {
        const QString id = graphicdb::DisegnaZona(p->DBC(), p->NomeDBGraficoMAIN,
                                                  p->NomeDBGraficoAPP, x1, y1, x2, y2)
                               .trimmed();
        p->DBC().DbcSelezionaDatabase(QString());
        db::Database d(FileLavoro());
        d.Execute(
            "INSERT INTO DatiZone (Zona, id_grafico, Temperatura, Fabbisogno) VALUES ((SELECT "
            "COUNT(*) + 1 FROM DatiZone), ?, 18, 3000)",
            {id});
        const int zona = d.Valore("SELECT MAX(ID) FROM DatiZone").toInt();
        int k = 1;
        for (const auto& [lunghezza, calid] : sottozone)
            d.Execute("INSERT INTO DatiSottozone (IDZona, Progressivo, Lunghezza, LunghezzaCalid) "
                      "VALUES (?, ?, ?, ?)",
                      {zona, k++, lunghezza, calid});
        d.Execute("INSERT INTO DatiCalidorane (IDZona, id_grafico, Modello, ModelloBreve, "
                  "LarghezzaStriscia, NLinee, LunghezzaLinee, Orientamento, TipoAndataRitorno, "
                  "ValoreY, TipoDiCalcolo, Resa, DpLinea, InterasseLinee) VALUES (?, ?, "
                  "'Striscia radiante KV 300', 'KV3', 0.3, ?, ?, ?, ?, ?, 1, 1200, 250, 1)",
                  {zona, id, r.nLinee, r.lunghezza, r.orientamento, r.tipo, r.valoreY});
        const qint32 calid = d.Valore("SELECT MAX(ID) FROM DatiCalidorane").toInt();
        bool ingresso = true;
        p->Sottosistema<project::EstensioneStrisce>().DisegnaStrisce(calid, U, ingresso, "0", 0);
        return calid;
    }

    // The drawn strips of a strip row, in row order.
    struct StrisciaDisegnata {
        QString id;
        QString attacchi[5]; // 1 to 4
        int numero = 0, progressivo = 0;
        double x = 0, y = 0; // centre
    };
    std::vector<StrisciaDisegnata> Strisce(qint32 calid)
    {
        std::vector<StrisciaDisegnata> r;
        db::Database d(FileLavoro());
        db::Recordset rs(d, "SELECT * FROM LunghezzeStriscie WHERE ID_Calidorane = ? ORDER BY ID",
                         {calid});
        for (; !rs.EOF_(); rs.MoveNext()) {
            StrisciaDisegnata s;
            s.id = rs["id_graficoStriscia"].Testo().trimmed();
            for (int k = 1; k <= 4; ++k)
                s.attacchi[k] = rs[QString("id_graficoAttacco%1").arg(k)].Testo().trimmed();
            s.numero = rs["NumeroStriscia"].Intero();
            s.progressivo = rs["Progr_DSerie"].Intero();
            s.x = Campo(p->NomeDBGraficoCALID, s.id, "VX1").toDouble();
            s.y = Campo(p->NomeDBGraficoCALID, s.id, "VY1").toDouble();
            r.push_back(s);
        }
        return r;
    }
    QString Codice(const QString& attacco) { return Campo(p->NomeDBGraficoCALID, attacco, "TEXT"); }
    QPointF Punto(const QString& attacco)
    {
        return {Campo(p->NomeDBGraficoCALID, attacco, "VX1").toDouble(),
                Campo(p->NomeDBGraficoCALID, attacco, "VY1").toDouble()};
    }

    // One pipe row (first segment) as read back.
    struct RigaTubo {
        QString id, nodoI, dbI, nodoF, dbF;
        int tipologia = 0, tipoI = -1, tipoF = -1, ordine = 0;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    std::vector<RigaTubo> RigheTubi(const QString& where = "1 = 1", const QVariantList& v = {})
    {
        std::vector<RigaTubo> r;
        db::Database d(FileLavoro());
        db::Recordset rs(
            d, "SELECT * FROM DatiTubi WHERE " + where + " ORDER BY OrdineTubo, OrdineSegmento", v);
        for (; !rs.EOF_(); rs.MoveNext())
            r.push_back({rs["id_grafico"].Testo(), rs["id_graficoNodoI"].Testo(),
                         rs["DBGraficoNodoI"].Testo(), rs["id_graficoNodoF"].Testo(),
                         rs["DBGraficoNodoF"].Testo(), rs["Tipologia"].Intero(),
                         rs["TipoNodoI"].Intero(), rs["TipoNodoF"].Intero(),
                         rs["OrdineTubo"].Intero(), rs["VX1"].Reale(), rs["VY1"].Reale(),
                         rs["VX2"].Reale(), rs["VY2"].Reale()});
        return r;
    }
    // The name of the layer of an entity of the main graphic database.
    QString LayerDi(const QString& id)
    {
        const QString idLayer = Campo(p->NomeDBGraficoMAIN, id, "LAYER");
        engine::DrawingEngine& dbc = p->DBC();
        graphicdb::ApriDatabase(dbc, p->NomeDBGraficoMAIN);
        QString nome;
        for (dbc.DbcCerca("L"); graphicdb::InSezione(dbc, "L"); dbc.DbcAvanza(1))
            if (graphicdb::CampoTesto(dbc, "ID") == idLayer)
                nome = graphicdb::CampoTesto(dbc, "DESCR");
        graphicdb::RilasciaDatabase(dbc);
        return nome;
    }
};
