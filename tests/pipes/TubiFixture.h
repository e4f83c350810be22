#pragma once

#include "../canvas/CanvasFixture.h"
#include "pipes/ArchivioTubi.h"
#include "pipes/ComandiTubi.h"

#include <cmath>

// The canvas tests' project window, with the pipe subsystem installed too,
// shown on the pipe page with Unita 100 (centimetres). Strips are written
// into the strip graphic database as the strip layout leaves them: a
// CALIDORANA reference, its ATTACCO connections with their codes, and a
// LunghezzeStriscie row.
class TubiFixture : public CanvasFixture
{
protected:
    static constexpr double U = 100;

    void SetUp() override
    {
        pipes::InstallaTubi();
        CanvasFixture::SetUp();
        p->sdOptions_BtnClick(
            qint16(project::mProgetto::IndicePagina(project::Pagina::DisegnoTubi)));
        QApplication::processEvents();
        p->Unita = U;
        // Corners snap to whole drawing units; nodes are found where the
        // click is.
        p->PassoHSnap = p->PassoVSnap = 1 / U;
        p->StatoORTHO = false;
        Vista(-500, -500, 3500, 3500);
        PreparaStrisce();
    }
    void TearDown() override
    {
        CanvasFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneTubi>();
    }

    pipes::ComandiTubi& T() { return *pipes::ComandiTubi::Di(*p); }
    static platform::ScriptedResponder& Box() { return testsupport::Messaggi(); }
    // Texts of the message boxes shown so far.
    static QStringList Mostrati()
    {
        QStringList r;
        for (const auto& m : Box().Messaggi())
            r << m.testo;
        return r;
    }
    // The plant room placed with the pipe bar's first button.
    void PosizionaCentrale(double x, double y)
    {
        RispondiPick({{x, y}});
        T().tlbFunzioniTubi_BtnClick(0, QString());
    }

    // --- Strips ----------------------------------------------------------------
    // A connection of the strip graphic database at (x, y); returns its id.
    QString Attacco(double x, double y, const QString& codice)
    {
        engine::DrawingEngine& dbc = p->DBC();
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(p->NomeDBGraficoCALID);
        dbc.DbcLayerCorrente(QStringLiteral("0"));
        dbc.DbcInserisciBlocco(QString(), QStringLiteral("ATTACCO"), x, y, U, U, 0, QString());
        const QString id = dbc.DbcIDCorrente().trimmed();
        dbc.DbcScriviCampo(QStringLiteral("TEXT"), codice);
        dbc.DbcScriviCampo(QStringLiteral("ECOLOR"), QStringLiteral("6"));
        dbc.DbcSelezionaDatabase(QString());
        return id;
    }
    // A vertical strip 6 m long centred at (x, y) with connections c1 at its
    // lower end and c2 at its upper end (each "" for none), and its row.
    struct Striscia {
        QString id, attacco1, attacco2;
    };
    Striscia NuovaStriscia(double x, double y, const QString& c1, const QString& c2, int numero = 1)
    {
        engine::DrawingEngine& dbc = p->DBC();
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(p->NomeDBGraficoCALID);
        dbc.DbcLayerCorrente(QStringLiteral("0"));
        dbc.DbcInserisciBlocco(QString(), QStringLiteral("CALIDORANA"), x, y, 0.6 * U, 6 * U, 0,
                               QString());
        Striscia s;
        s.id = dbc.DbcIDCorrente().trimmed();
        dbc.DbcSelezionaDatabase(QString());
        if (!c1.isEmpty())
            s.attacco1 = Attacco(x, y - 3.05 * U, c1);
        if (!c2.isEmpty())
            s.attacco2 = Attacco(x, y + 3.05 * U, c2);
        db::Database d(FileLavoro());
        d.Execute(QStringLiteral("INSERT INTO LunghezzeStriscie (ID_Calidorane, ID_Zona, "
                                 "Lunghezza, id_graficoStriscia, id_graficoAttacco1, "
                                 "id_graficoAttacco2, NumeroStriscia, Tipo) VALUES (1, 1, 6, ?, "
                                 "?, ?, ?, 0)"),
                  {s.id, s.attacco1, s.attacco2, numero});
        return s;
    }
    // Overridden by tests that lay out strips of their own.
    virtual void PreparaStrisce() {}

    // --- A pipe drawn and stored directly ---------------------------------------
    QString Tubo(const QString& layer, qint16 tipologia, const QList<QPointF>& punti,
                 const pipes::NodoTubo& inizio, const pipes::NodoTubo& fine)
    {
        engine::DrawingEngine& dbc = p->DBC();
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(p->NomeDBGraficoMAIN);
        dbc.DbcLayerCorrente(layer);
        QString id;
        for (int i = 1; i < punti.size(); ++i) {
            dbc.DbcAggiungiLinea(id, punti[i - 1].x(), punti[i - 1].y(), punti[i].x(),
                                 punti[i].y());
            if (id.isEmpty())
                id = dbc.DbcIDCorrente().trimmed();
        }
        dbc.DbcSelezionaDatabase(QString());
        pipes::SalvaTubo(*p, id, tipologia, inizio, fine);
        return id;
    }
    static pipes::NodoTubo Libero() { return {"-1", "*", 1, 0, {}, 0, 0}; }

    // --- Reading the stores --------------------------------------------------------
    // The rows of a pipe, "x1,y1-x2,y2" by OrdineSegmento.
    QStringList Segmenti(const QString& id)
    {
        db::Database d(FileLavoro());
        db::Recordset rs(d, "SELECT * FROM DatiTubi WHERE id_grafico = ? ORDER BY OrdineSegmento",
                         {id});
        QStringList r;
        for (; !rs.EOF_(); rs.MoveNext())
            r << QStringLiteral("%1,%2-%3,%4")
                     .arg(rs["VX1"].Reale())
                     .arg(rs["VY1"].Reale())
                     .arg(rs["VX2"].Reale())
                     .arg(rs["VY2"].Reale());
        return r;
    }
    // The nodes of a pipe's first row: "idI|dbI|tipoI>idF|dbF|tipoF".
    QString Nodi(const QString& id)
    {
        db::Database d(FileLavoro());
        db::Recordset rs(d, "SELECT * FROM DatiTubi WHERE id_grafico = ? ORDER BY OrdineSegmento",
                         {id});
        if (rs.EOF_())
            return {};
        return rs["id_graficoNodoI"].Testo() + "|" + rs["DBGraficoNodoI"].Testo() + "|" +
               rs["TipoNodoI"].Testo() + ">" + rs["id_graficoNodoF"].Testo() + "|" +
               rs["DBGraficoNodoF"].Testo() + "|" + rs["TipoNodoF"].Testo();
    }
    // The pipe ids of DatiTubi by pipe number.
    QStringList Tubi()
    {
        db::Database d(FileLavoro());
        db::Recordset rs(d, "SELECT DISTINCT id_grafico, OrdineTubo FROM DatiTubi ORDER BY "
                            "OrdineTubo");
        QStringList r;
        for (; !rs.EOF_(); rs.MoveNext())
            r << rs["id_grafico"].Testo();
        return r;
    }
    // The LINE records of an entity of a graphic database, "x1,y1-x2,y2".
    QStringList Linee(const QString& nomeDB, const QString& id)
    {
        engine::DrawingEngine& dbc = p->DBC();
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(nomeDB);
        QStringList r;
        for (dbc.DbcCerca("E" + id); !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == "E";
             dbc.DbcAvanza(1))
            if (dbc.DbcLeggiCampo("ID").trimmed() == id)
                r << QStringLiteral("%1,%2-%3,%4")
                         .arg(dbc.DbcLeggiCampo("VX1").toDouble())
                         .arg(dbc.DbcLeggiCampo("VY1").toDouble())
                         .arg(dbc.DbcLeggiCampo("VX2").toDouble())
                         .arg(dbc.DbcLeggiCampo("VY2").toDouble());
        dbc.DbcSelezionaDatabase(QString());
        return r;
    }
    // Ids of the LINE entities of the main graphic database on the pipe layers.
    QStringList LineeTubi()
    {
        engine::DrawingEngine& dbc = p->DBC();
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(p->NomeDBGraficoMAIN);
        QSet<QString> layer;
        for (dbc.DbcCerca("L"); !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == "L";
             dbc.DbcAvanza(1)) {
            const QString nome = dbc.DbcLeggiCampo("DESCR").trimmed();
            if (nome == "ANDATARITORNO" || nome == "ANDATA" || nome == "RITORNO" ||
                nome == "ABBINATI" || nome.endsWith("_DSERIE"))
                layer << dbc.DbcLeggiCampo("ID").trimmed();
        }
        QStringList r;
        for (dbc.DbcCerca("E"); !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == "E";
             dbc.DbcAvanza(1))
            if (dbc.DbcLeggiCampo("DESCR").trimmed() == "LINE" &&
                layer.contains(dbc.DbcLeggiCampo("LAYER").trimmed())) {
                const QString id = dbc.DbcLeggiCampo("ID").trimmed();
                if (!r.contains(id))
                    r << id;
            }
        dbc.DbcSelezionaDatabase(QString());
        return r;
    }
    // Where the rows and the drawn lines of the pipes disagree; empty when
    // every pipe has one row per line, in order, with the same ends.
    QString Discordanze()
    {
        QStringList r;
        QStringList disegnati = LineeTubi(), registrati = Tubi();
        std::sort(disegnati.begin(), disegnati.end());
        QStringList ordinati = registrati;
        std::sort(ordinati.begin(), ordinati.end());
        if (disegnati != ordinati)
            r << "drawn " + disegnati.join(',') + " stored " + ordinati.join(',');
        for (const QString& id : registrati)
            if (Segmenti(id) != Linee(p->NomeDBGraficoMAIN, id))
                r << id + ": rows " + Segmenti(id).join(' ') + " lines " +
                         Linee(p->NomeDBGraficoMAIN, id).join(' ');
        return r.join('\n');
    }
    // Makes every further pipe row fail once `dopo` rows exist (a full disk).
    void GuastoDopo(int dopo)
    {
        db::Database d(FileLavoro());
        d.Execute(QString("CREATE TRIGGER guasto BEFORE INSERT ON DatiTubi WHEN (SELECT COUNT(*) "
                          "FROM DatiTubi) >= %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                      .arg(dopo));
    }
    // Scratch entities under a key.
    int Temporanee(const QString& chiave) { return Linee(p->NomeDBGraficoAPP, chiave).size(); }
    QString CampoCentrale(const QString& id, const char* campo)
    {
        return Campo(p->NomeDBGraficoMAIN, id, QLatin1String(campo));
    }
    // The id of the plant room, "" when there is none.
    QString Centrale()
    {
        pipes::SimboloCentrale c;
        return pipes::LeggiCentrale(p->DBC(), p->NomeDBGraficoMAIN, QString(), c) ? c.id
                                                                                  : QString();
    }
};
