/*
 * A gtest fixture that opens a fresh project window with the canvas installed and drives its
 * drawing view with synthetic mouse and key events, placed in drawing units through Pixel. Context
 * menus go to ScegliPopup, which consumes names queued by Scegli. Modal picks are answered by a
 * zero-interval timer that takes queued Risposta values only while the view reports a pick in
 * progress. Readers go straight to the window's graphic databases and to the project file. The
 * drawing helpers build the outline and zones that most tests start from.
 */
#pragma once

#include "TestSupport.h"
#include "app/DatabaseProgetto.h"
#include "app/Impostazioni.h"
#include "app/NomiIniziali.h"
#include "app/RegistroLavori.h"
#include "app/TabellaStringhe.h"
#include "canvas/Canvas.h"
#include "canvas/Prompt.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "engine/VistaDisegno.h"
#include "project/RegistroEstensioni.h"
#include "project/mProgetto.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

// A new project in a window of its own, shown on the building-and-zones
// page with the real canvas installed, driven by mouse and key events
// sent to the drawing's view in drawing coordinates. Context menus and
// modal picks are answered from scripts.
class CanvasFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // Global settings and registries are reset before any window exists, so state from an
        // earlier test cannot leak into this one.
        app::IMPOSTAZIONI = app::Impostazioni{};
        app::CreaRegistro();
        app::RiempiNomiIniziali();
        project::mProgetto::DisponibilitaPostaElettronica = [] { return 0; };
        canvas::Prompt::AttesaRifiuto = 0;
        canvas::InstallaCanvas();
        // Every canvas popup is routed to ScegliPopup instead of being shown.
        canvas::Canvas::ImpostaAperturaPopup([this](QMenu& menu) { return ScegliPopup(menu); });
        cartella = testsupport::CartellaTemporanea() + QStringLiteral("/Prova/");
        QDir().mkpath(cartella);
        app::CreaMaster(FileLavoro());
        ApriFinestra();
    }
    void TearDown() override
    {
        // The window is destroyed before the popup hook and the extension it uses are removed.
        p.reset();
        canvas::Canvas::ImpostaAperturaPopup(nullptr);
        project::DisinstallaEstensione<project::EstensioneCanvas>();
        app::IMPOSTAZIONI.LINGUA = 0;
    }

    void ApriFinestra(bool esistente = false)
    {
        p = std::make_unique<project::mProgetto>();
        // The window is registered under a free index, and that index becomes its tag.
        const int indice = app::TrovaIndiceLibero();
        app::RegistraLavoro(indice, p.get());
        p->SetNomeFileLavoro(FileLavoro());
        p->SetNomeDirLavoro(cartella);
        // The work file doubles as the temporary file, so the tests and the window read and write
        // one file.
        p->SetNomeFileLavoroTemp(FileLavoro());
        p->SetTag(QString::number(indice));
        p->AssegnaDatabaseName(esistente);
        p->resize(1400, 900);
        p->show();
        p->sdOptions_BtnClick(1);
        // Lets the events queued by show and the page switch run before the view is configured.
        QApplication::processEvents();
        // Snap to whole drawing units, so that points survive the trip
        // through pixels exactly.
        p->StatoSnap = true;
        p->PassoHSnap = p->PassoVSnap = 1;
        p->PrimoNodoSnapX = p->PrimoNodoSnapY = 0;
        // A view from -20 to 140 on both axes, which frames the building drawings the tests use.
        Vista(-20, -20, 140, 140);
    }

    QString FileLavoro() const { return cartella + QStringLiteral("PrjCalidorane.dat"); }
    canvas::Canvas& C() { return *canvas::Canvas::Di(*p); }
    engine::VistaDisegno* V() { return p->DBC().Vista(); }
    qint16 Modo() const { return p->ModoComando; }
    static QString Prompt() { return canvas::Prompt::Testo(); }
    static QString Testo(int messaggio) { return app::CaricaTesto(messaggio); }

    void Vista(double x1, double y1, double x2, double y2)
    {
        p->DBC().DbcImpostaVista(x1, y1, x2, y2);
    }
    QPointF Pixel(double x, double y)
    {
        // Maps drawing coordinates to widget pixels with the current view state for the widget's
        // present size. It therefore depends on the last Vista call and on the window size.
        return p->DBC().StatoDellaVista().Trasformazione(V()->size()).map(QPointF(x, y));
    }
    void Invia(QEvent::Type tipo, double x, double y, Qt::MouseButton b, Qt::MouseButtons bb)
    {
        const QPointF pos = Pixel(x, y);
        // The global position is derived from the local one so that both agree.
        QMouseEvent e(tipo, pos, V()->mapToGlobal(pos), b, bb, Qt::NoModifier);
        QApplication::sendEvent(V(), &e);
    }
    void Muovi(double x, double y) { Invia(QEvent::MouseMove, x, y, Qt::NoButton, {}); }
    void Clic(double x, double y, Qt::MouseButton b = Qt::LeftButton)
    {
        Invia(QEvent::MouseButtonPress, x, y, b, b);
        // On the release the button is reported and no buttons are held.
        Invia(QEvent::MouseButtonRelease, x, y, b, Qt::NoButton);
    }
    // A move to the point, then a left click there.
    void Punta(double x, double y)
    {
        Muovi(x, y);
        Clic(x, y);
    }
    void Destro(double x, double y) { Clic(x, y, Qt::RightButton); }

    // --- Context menus: the item to choose next ("" dismisses the menu) ---
    void Scegli(const QString& voce) { voci.push_back(voce); }
    // Logs the menu's name and the comma-joined names of its visible, non-separator actions, even
    // when nothing is chosen. An empty queue dismisses the menu with nullptr. Otherwise one queued
    // name is consumed and the first visible action with that name is triggered. A name that
    // matches none dismisses the menu and is still used up.
    QAction* ScegliPopup(QMenu& menu)
    {
        menuAperti << menu.objectName();
        QStringList visibili;
        for (QAction* a : menu.actions())
            if (a->isVisible() && !a->isSeparator())
                visibili << a->objectName();
        vociVisibili << visibili.join(',');
        if (voci.empty())
            return nullptr;
        const QString voce = voci.front();
        voci.pop_front();
        for (QAction* a : menu.actions())
            if (a->objectName() == voce && a->isVisible()) {
                a->trigger();
                return a;
            }
        return nullptr;
    }

    // --- Modal picks: the answers in order, given while a pick waits ------
    struct Risposta {
        double x = 0, y = 0;
        int tasto = 0; // 0: a left click at x, y; Qt::Key_Escape; -2: right click
    };
    // Appends the answers and creates the timer on the first call. Its interval is 0, so it ticks
    // on every pass of the event loop, including inside a modal pick.
    void RispondiPick(std::initializer_list<Risposta> r)
    {
        risposte.insert(risposte.end(), r);
        if (!timer) {
            timer = std::make_unique<QTimer>();
            timer->setInterval(0);
            QObject::connect(timer.get(), &QTimer::timeout, [this] { RispondiSeInAttesa(); });
        }
        timer->start();
    }
    void RispondiSeInAttesa()
    {
        // Ticks are skipped while no pick waits, so queued answers stay until a pick starts, in
        // order.
        if (!p || !V() || !V()->InScelta() || risposte.empty())
            return;
        const Risposta r = risposte.front();
        risposte.pop_front();
        ++pickRisposti;
        if (r.tasto == Qt::Key_Escape) {
            QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(V(), &k);
        } else {
            const Qt::MouseButton b = r.tasto == -2 ? Qt::RightButton : Qt::LeftButton;
            // A click answer sends only the press; no release follows.
            Invia(QEvent::MouseButtonPress, r.x, r.y, b, b);
        }
        if (risposte.empty())
            timer->stop();
    }

    // --- Reading the stores -------------------------------------------------
    // Entity records "id|layer|descr" of a graphic database (all, or those
    // of one layer id), read through the window's engine, which keeps its
    // databases open.
    QStringList EntitaDi(const QString& nomeDB, const QString& layer = {})
    {
        engine::DrawingEngine& dbc = p->DBC();
        QStringList r;
        // Seeks the "E" section and reads records until its end or until SECTION changes. The
        // database selection is cleared afterwards so that the engine's own selection is not left
        // changed.
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(nomeDB);
        for (dbc.DbcCerca("E"); !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == "E";
             dbc.DbcAvanza(1)) {
            const QString l = dbc.DbcLeggiCampo("LAYER").trimmed();
            if (layer.isEmpty() || l == layer)
                r << dbc.DbcLeggiCampo("ID").trimmed() + "|" + l + "|" +
                         dbc.DbcLeggiCampo("DESCR").trimmed();
        }
        dbc.DbcSelezionaDatabase(QString());
        return r;
    }
    QStringList EntitaMain(const QString& layer = {})
    {
        return EntitaDi(p->NomeDBGraficoMAIN, layer);
    }
    static QString Id(const QString& riga) { return riga.section('|', 0, 0); }
    // One field of the first record of an entity.
    QString Campo(const QString& nomeDB, const QString& id, const QString& campo)
    {
        engine::DrawingEngine& dbc = p->DBC();
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(nomeDB);
        QString v;
        // Returns the first field whose ID matches within the E section, or an empty string when
        // no record matches.
        for (dbc.DbcCerca("E" + id); !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == "E";
             dbc.DbcAvanza(1))
            if (dbc.DbcLeggiCampo("ID").trimmed() == id) {
                v = dbc.DbcLeggiCampo(campo).trimmed();
                break;
            }
        dbc.DbcSelezionaDatabase(QString());
        return v;
    }
    // The vertices "x,y" of a polygon.
    QStringList Vertici(const QString& nomeDB, const QString& id)
    {
        engine::DrawingEngine& dbc = p->DBC();
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(nomeDB);
        QStringList r;
        // Collects every P record with the id. QString::number drops trailing zeros, so 10.0 reads
        // "10,0"-free as "10".
        for (dbc.DbcCerca("P" + id); !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == "P";
             dbc.DbcAvanza(1))
            if (dbc.DbcLeggiCampo("ID").trimmed() == id)
                r << QString::number(dbc.DbcLeggiCampo("VX1").toDouble()) + "," +
                         QString::number(dbc.DbcLeggiCampo("VY1").toDouble());
        dbc.DbcSelezionaDatabase(QString());
        return r;
    }
    QVariant Valore(const QString& sql, const QVariantList& valori = {})
    {
        // A new connection for each query, so every read sees what the window has committed.
        db::Database d(FileLavoro());
        return d.Valore(sql, valori);
    }
    int Conta(const QString& tabella) { return Valore("SELECT COUNT(*) FROM " + tabella).toInt(); }

    // --- Drawing helpers -----------------------------------------------------
    // The outline through the corners, closed from its menu.
    void DisegnaLocale(const QList<QPointF>& angoli)
    {
        C().Comando("mnDisegnaLocale");
        for (const QPointF& a : angoli)
            Punta(a.x(), a.y());
        Scegli("mnChiudiLocale");
        Destro(angoli.last().x(), angoli.last().y());
    }
    // A zone from corner to corner; true when it was registered. A refused
    // one is left with a right click.
    bool DisegnaZona(double x1, double y1, double x2, double y2)
    {
        // The zone counts as registered only when the table gains exactly one row.
        const int prima = Conta("DatiZone");
        C().Comando("mnCreaZona");
        Punta(x1, y1);
        Punta(x2, y2);
        // After a refused rectangle the command stays in mode 6, as the double-click test shows,
        // and a right click leaves it.
        if (Modo() == 6)
            Destro(x2, y2);
        return Conta("DatiZone") == prima + 1;
    }

    QString cartella;
    std::unique_ptr<project::mProgetto> p;
    // Queued popup choices; menuAperti and vociVisibili log every menu opened.
    std::deque<QString> voci;
    QStringList menuAperti, vociVisibili;
    std::deque<Risposta> risposte;
    std::unique_ptr<QTimer> timer;
    // Counts answered picks.
    int pickRisposti = 0;
};
