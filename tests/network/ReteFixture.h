#pragma once

#include "../pipes/TubiFixture.h"
#include "DescriviAlbero.h"
#include "app/GestioneErrori.h"
#include "app/modGenerale.h"
#include "graphicdb/RecordGrafici.h"
#include "network/AnalisiRete.h"
#include "network/ReteProgetto.h"
#include "network/ValutazioneRete.h"
#include "pipes/SimboloCentrale.h"
#include "project/GriglieProgetto.h"
#include "ui/buttonbar/sdBarEX.h"
#include <QRadioButton>

// The pipe tests' project window with the network subsystem installed:
// a plant room, strips with their rows and pipes stored as the pipe
// commands store them, and readers of what an evaluation leaves.
class ReteFixture : public TubiFixture
{
protected:
    void SetUp() override
    {
        network::InstallaRete();
        TubiFixture::SetUp();
    }
    void TearDown() override
    {
        TubiFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneRete>();
    }

    network::ReteProgetto& R() { return *network::ReteProgetto::Di(*p); }

    // The plant room at (x, y); returns its connection point.
    QPointF Centrale(double x, double y)
    {
        PosizionaCentrale(x, y);
        pipes::SimboloCentrale c;
        pipes::LeggiCentrale(p->DBC(), p->NomeDBGraficoMAIN, QString(), c);
        idCentrale = c.id;
        double cx = 0, cy = 0;
        c.PuntoAttacco(cx, cy);
        return {cx, cy};
    }
    pipes::NodoTubo NodoCentrale() const
    {
        return {idCentrale, pipes::DBMain, pipes::TipoNodo::Centrale, 0, {}, 0, 0};
    }
    static pipes::NodoTubo NodoAttacco(const QString& id, qint16 tipo = pipes::TipoNodo::Striscia)
    {
        return {id, pipes::DBCalid, tipo, 0, {}, 0, 0};
    }

    // A strip row of the given connection type, flow per line and drop.
    void RigaCalidorana(int id, int tipo, double portataLinea)
    {
        db::Database d(FileLavoro());
        d.Execute("INSERT INTO DatiCalidorane (ID, IDZona, TipoAndataRitorno, PortataLinea) "
                  "VALUES (?, 1, ?, ?)",
                  {id, tipo, portataLinea});
    }
    // Numbers and drops of the strip pieces, by their connection 1.
    void DatiPezzo(const QString& attacco1, const QString& numero, double dp)
    {
        db::Database d(FileLavoro());
        d.Execute("UPDATE LunghezzeStriscie SET NumeroStrisciaSuDisegno = ?, DPStriscia = ? "
                  "WHERE id_graficoAttacco1 = ?",
                  {numero, dp, attacco1});
    }

    // The rows of DatiTubiCalcolo of a network type in writing order:
    // "IDUnivoco T<type> E<terminal> <Nodi> <length> <pipes> parent=<n>",
    // the pipes read from DatiIDGraficiTubi and the parent as the
    // position (1-based) of its row, 0 for a root.
    QStringList Righe(int tipoDiRete)
    {
        db::Database d(FileLavoro());
        db::Recordset rs(d, "SELECT * FROM DatiTubiCalcolo ORDER BY ID_Tratto");
        QList<qlonglong> ordine;
        QStringList r;
        for (; !rs.EOF_(); rs.MoveNext()) {
            ordine << rs["ID_Tratto"].Lungo();
            if (rs["TipoDiRete"].Intero() != tipoDiRete)
                continue;
            QStringList linee;
            db::Recordset g(d,
                            "SELECT id_grafico FROM DatiIDGraficiTubi WHERE ID_Tratto = ? "
                            "ORDER BY rowid",
                            {rs["ID_Tratto"].Lungo()});
            for (; !g.EOF_(); g.MoveNext())
                linee << g["id_grafico"].Testo();
            const qlonglong padre = rs["ID_TrattoPADRE"].Lungo();
            r << QStringLiteral("T%1 E%2 %3 L%4 %5 parent=%6")
                     .arg(rs["TipoDiRete"].Intero())
                     .arg(rs["TipoEstremo"].Intero())
                     .arg(rs["Nodi"].Testo())
                     .arg(rs["LunghezzaTot"].Reale())
                     .arg(linee.join('+'))
                     .arg(padre < 0 ? 0 : ordine.indexOf(padre) + 1);
        }
        return r;
    }
    int Conta(const QString& tabella)
    {
        db::Database d(FileLavoro());
        return d.Valore("SELECT COUNT(*) FROM " + tabella).toInt();
    }
    // The texts of a layer of the main drawing, "text@x,y" in key order.
    QStringList Numeri(const QString& layer)
    {
        engine::DrawingEngine& dbc = p->DBC();
        graphicdb::ApriDatabase(dbc, p->NomeDBGraficoMAIN);
        const QString idLayer = graphicdb::IdLayerPerNome(dbc, layer);
        QStringList r;
        for (dbc.DbcCerca("E"); graphicdb::InSezione(dbc, "E"); dbc.DbcAvanza(1))
            if (graphicdb::CampoTesto(dbc, "LAYER") == idLayer &&
                graphicdb::CampoTesto(dbc, "DESCR").startsWith("TEXT"))
                r << QStringLiteral("%1@%2,%3")
                         .arg(graphicdb::CampoTesto(dbc, "TEXT"))
                         .arg(graphicdb::CampoNumerico(dbc, "VX1"))
                         .arg(graphicdb::CampoNumerico(dbc, "VY1"));
        graphicdb::RilasciaDatabase(dbc);
        return r;
    }
    // Evaluate through the calculation bar, answering its question and
    // then as many boxes with OK.
    void Valuta(int risposta = platform::rSi, int messaggi = 2)
    {
        Box().Prevedi(risposta);
        for (int i = 0; i < messaggi; ++i)
            Box().Prevedi(platform::rOK);
        emit p->tlbCalcoli()->BtnClick(0, QString());
        QApplication::processEvents();
    }

    QString idCentrale;
};
