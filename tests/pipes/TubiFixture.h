#pragma once

#include "TestSupport.h"
#include "app/DatabaseProgetto.h"
#include "app/Impostazioni.h"
#include "app/NomiIniziali.h"
#include "app/RegistroLavori.h"
#include "app/TabellaStringhe.h"
#include "canvas/Canvas.h"
#include "canvas/Prompt.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "engine/VistaDisegno.h"
#include "pipes/ArchivioTubi.h"
#include "pipes/ComandiTubi.h"
#include "project/RegistroEstensioni.h"
#include "project/mProgetto.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <cmath>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

// A new project in a window of its own, on the pipe page, with the real
// canvas and pipe subsystems installed and Unita 100 (centimetres). Strips
// are written into the strip graphic database as the strip layout leaves
// them: a CALIDORANA reference, its ATTACCO connections with their codes,
// and a LunghezzeStriscie row. Mouse events go to the drawing's view in
// drawing coordinates; context menus, modal picks and message boxes are
// answered from scripts.
class TubiFixture : public testing::Test
{
protected:
    static constexpr double U = 100;

    void SetUp() override
    {
        app::IMPOSTAZIONI = app::Impostazioni{};
        app::CreaRegistro();
        app::RiempiNomiIniziali();
        project::mProgetto::DisponibilitaPostaElettronica = [] { return 0; };
        canvas::Prompt::AttesaRifiuto = 0;
        canvas::InstallaCanvas();
        pipes::InstallaTubi();
        canvas::Canvas::ImpostaAperturaPopup([this](QMenu& menu) { return ScegliPopup(menu); });
        cartella = testsupport::CartellaTemporanea() + QStringLiteral("/Prova/");
        QDir().mkpath(cartella);
        app::CreaMaster(FileLavoro());
        p = std::make_unique<project::mProgetto>();
        const int indice = app::TrovaIndiceLibero();
        app::RegistraLavoro(indice, p.get());
        p->SetNomeFileLavoro(FileLavoro());
        p->SetNomeDirLavoro(cartella);
        p->SetNomeFileLavoroTemp(FileLavoro());
        p->SetTag(QString::number(indice));
        p->AssegnaDatabaseName(false);
        p->resize(1400, 900);
        p->show();
        p->sdOptions_BtnClick(
            qint16(project::mProgetto::IndicePagina(project::Pagina::DisegnoTubi)));
        QApplication::processEvents();
        p->Unita = U;
        // Corners snap to whole drawing units, so that they survive the trip
        // through pixels exactly; the nodes are found where the click is.
        p->StatoSnap = true;
        p->PassoHSnap = p->PassoVSnap = 1 / U;
        p->PrimoNodoSnapX = p->PrimoNodoSnapY = 0;
        p->StatoORTHO = false;
        p->DBC().DbcImpostaVista(-500, -500, 3500, 3500);
        PreparaStrisce();
    }
    void TearDown() override
    {
        p.reset();
        canvas::Canvas::ImpostaAperturaPopup(nullptr);
        project::DisinstallaEstensione<project::EstensioneTubi>();
        project::DisinstallaEstensione<project::EstensioneCanvas>();
        app::IMPOSTAZIONI.LINGUA = 0;
    }

    QString FileLavoro() const { return cartella + QStringLiteral("PrjCalidorane.dat"); }
    canvas::Canvas& C() { return *canvas::Canvas::Di(*p); }
    pipes::ComandiTubi& T() { return *pipes::ComandiTubi::Di(*p); }
    engine::VistaDisegno* V() { return p->DBC().Vista(); }
    qint16 Modo() const { return p->ModoComando; }
    static QString Prompt() { return canvas::Prompt::Testo(); }
    static QString Testo(int messaggio) { return app::CaricaTesto(messaggio); }
    static platform::ScriptedResponder& Box() { return testsupport::Messaggi(); }
    // Texts of the message boxes shown so far.
    static QStringList Mostrati()
    {
        QStringList r;
        for (const auto& m : Box().Messaggi())
            r << m.testo;
        return r;
    }

    // --- Mouse ----------------------------------------------------------------
    QPointF Pixel(double x, double y)
    {
        return p->DBC().StatoDellaVista().Trasformazione(V()->size()).map(QPointF(x, y));
    }
    void Invia(QEvent::Type tipo, double x, double y, Qt::MouseButton b, Qt::MouseButtons bb)
    {
        const QPointF pos = Pixel(x, y);
        QMouseEvent e(tipo, pos, V()->mapToGlobal(pos), b, bb, Qt::NoModifier);
        QApplication::sendEvent(V(), &e);
    }
    void Muovi(double x, double y) { Invia(QEvent::MouseMove, x, y, Qt::NoButton, {}); }
    void Clic(double x, double y, Qt::MouseButton b = Qt::LeftButton)
    {
        Invia(QEvent::MouseButtonPress, x, y, b, b);
        Invia(QEvent::MouseButtonRelease, x, y, b, Qt::NoButton);
    }
    void Punta(double x, double y)
    {
        Muovi(x, y);
        Clic(x, y);
    }
    void Destro(double x, double y) { Clic(x, y, Qt::RightButton); }

    // --- Context menus: the item to choose next ("" dismisses) ----------------
    void Scegli(const QString& voce) { voci.push_back(voce); }
    QAction* ScegliPopup(QMenu& menu)
    {
        menuAperti << menu.objectName();
        if (voci.empty())
            return nullptr;
        const QString voce = voci.front();
        voci.pop_front();
        for (QAction* a : menu.actions())
            if (a->objectName() == voce) {
                a->trigger();
                return a;
            }
        return nullptr;
    }

    // --- Modal picks: one answer given while the pick waits --------------------
    void RispondiPick(double x, double y, bool esc = false)
    {
        risposta = {x, y, esc};
        timer = std::make_unique<QTimer>();
        timer->setInterval(0);
        QObject::connect(timer.get(), &QTimer::timeout, [this] {
            if (!p || !V() || !V()->InScelta())
                return;
            timer->stop();
            if (risposta.esc) {
                QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(V(), &k);
            } else {
                Invia(QEvent::MouseButtonPress, risposta.x, risposta.y, Qt::LeftButton,
                      Qt::LeftButton);
            }
        });
        timer->start();
    }
    // The plant room placed with the pipe bar's first button.
    void PosizionaCentrale(double x, double y)
    {
        RispondiPick(x, y);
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
    QVariant Valore(const QString& sql, const QVariantList& valori = {})
    {
        db::Database d(FileLavoro());
        return d.Valore(sql, valori);
    }
    int Conta(const QString& tabella) { return Valore("SELECT COUNT(*) FROM " + tabella).toInt(); }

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
    // Scratch entities under a key.
    int Temporanee(const QString& chiave) { return Linee(p->NomeDBGraficoAPP, chiave).size(); }
    QString CampoDi(const QString& nomeDB, const QString& id, const char* campo)
    {
        engine::DrawingEngine& dbc = p->DBC();
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(nomeDB);
        QString v;
        dbc.DbcCerca("E" + id);
        if (dbc.DbcTrovato() && dbc.DbcLeggiCampo("ID").trimmed() == id)
            v = dbc.DbcLeggiCampo(QLatin1String(campo)).trimmed();
        dbc.DbcSelezionaDatabase(QString());
        return v;
    }
    QString CampoCentrale(const QString& id, const char* campo)
    {
        return CampoDi(p->NomeDBGraficoMAIN, id, campo);
    }
    // The id of the plant room, "" when there is none.
    QString Centrale()
    {
        pipes::SimboloCentrale c;
        return pipes::LeggiCentrale(p->DBC(), p->NomeDBGraficoMAIN, QString(), c) ? c.id
                                                                                  : QString();
    }

    QString cartella;
    std::unique_ptr<project::mProgetto> p;
    std::deque<QString> voci;
    QStringList menuAperti;
    struct {
        double x = 0, y = 0;
        bool esc = false;
    } risposta;
    std::unique_ptr<QTimer> timer;
};
