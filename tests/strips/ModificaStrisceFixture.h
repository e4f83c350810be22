#pragma once

#include "StrisceFixture.h"
#include "app/NomiIniziali.h"
#include "app/TabellaStringhe.h"
#include "canvas/Canvas.h"
#include "canvas/Prompt.h"
#include "db/DataControl.h"
#include "engine/VistaDisegno.h"
#include "pipes/ArchivioTubi.h"
#include "pipes/ComandiTubi.h"
#include "strips/ModificaStrisce.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRectF>
#include <deque>
#include <optional>
#include <ostream>

// Readable points in test failures.
inline void PrintTo(const QPointF& p, std::ostream* os)
{
    *os << "(" << p.x() << ", " << p.y() << ")";
}

namespace provastrisce
{

// An expected connection point, or none in that place (N).
using Punto = std::optional<QPointF>;
inline Punto P(double x, double y)
{
    return QPointF(x, y);
}
inline const Punto N;

// One drawn strip piece: its row and its entities.
struct Pezzo {
    qint32 id = 0;
    QString striscia, testo;
    std::array<QString, 4> attacchi;
};

// A layout drawn in one zone; its first strip and the pipe laid from
// one of its connections.
struct Disegnato {
    qint32 calid = 0;
    std::vector<Pezzo> pezzi;
    QString tubo;
};

// A window shown on the strip data page with the real canvas, strip layout
// and pipe subsystems installed and Unita 100. Strips are laid out by the
// Draw command; mouse and key events go to the drawing's view in drawing
// units; the strip context menu is answered from a script.
class ModificaStrisceFixture : public StrisceFixture
{
protected:
    void SetUp() override
    {
        canvas::Prompt::AttesaRifiuto = 0;
        canvas::InstallaCanvas();
        pipes::InstallaTubi();
        canvas::Canvas::ImpostaAperturaPopup([this](QMenu& menu) { return ScegliPopup(menu); });
        StrisceFixture::SetUp();
        app::RiempiNomiIniziali();
        progetto->Unita = U;
        progetto->resize(1400, 900);
        progetto->show();
        progetto->sdOptions_BtnClick(
            qint16(project::mProgetto::IndicePagina(project::Pagina::DatiCalid)));
        QApplication::processEvents();
        // The move's points snap to whole drawing units, which survive the
        // trip through pixels; the stretch takes points as reported.
        progetto->StatoSnap = true;
        progetto->PassoHSnap = progetto->PassoVSnap = 1 / U;
        progetto->PrimoNodoSnapX = progetto->PrimoNodoSnapY = 0;
        Dbc().DbcImpostaVista(-100, -100, 1100, 1100);
    }
    void TearDown() override
    {
        StrisceFixture::TearDown();
        canvas::Canvas::ImpostaAperturaPopup(nullptr);
        project::DisinstallaEstensione<project::EstensioneTubi>();
        project::DisinstallaEstensione<project::EstensioneCanvas>();
    }

    qint16 Modo() const { return progetto->ModoComando; }
    static QString Prompt() { return canvas::Prompt::Testo(); }
    static QString Testo(int messaggio) { return app::CaricaTesto(messaggio); }
    static platform::ScriptedResponder& Box() { return testsupport::Messaggi(); }
    static QStringList Mostrati()
    {
        QStringList r;
        for (const auto& m : Box().Messaggi())
            r << m.testo;
        return r;
    }
    strips::ModificaStrisce& M() { return strips::Strisce::Di(*progetto)->Modifica(); }

    // --- Mouse and keys -----------------------------------------------------------
    engine::VistaDisegno* V() { return Dbc().Vista(); }
    QPointF Pixel(double x, double y)
    {
        return Dbc().StatoDellaVista().Trasformazione(V()->size()).map(QPointF(x, y));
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
    void Esc()
    {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(V(), &k);
    }

    // --- The strip context menu ----------------------------------------------------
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
    // The command of the context menu of the strip under (x, y).
    void Comando(double x, double y, const char* voce)
    {
        voci.push_back(QString::fromLatin1(voce));
        Destro(x, y);
    }
    // Starts the move of the strip under (x, y).
    void Sposta(double x, double y) { Comando(x, y, "mnSpostaCalidorana"); }
    // Starts the stretch of the strip under (x, y) and picks the end at (ex, ey).
    void Stira(double x, double y, double ex, double ey)
    {
        Comando(x, y, "mnModificaCalidorana");
        Clic(ex, ey);
    }

    // --- Strips and pipes -------------------------------------------------------------
    // The drawn strips of a strip row in ID order.
    std::vector<Pezzo> Pezzi(qint32 idCalid)
    {
        std::vector<Pezzo> r;
        db::Database d(File());
        db::Recordset rs(d,
                         QStringLiteral("SELECT * FROM LunghezzeStriscie WHERE ID_Calidorane = ? "
                                        "ORDER BY ID"),
                         {idCalid});
        for (; !rs.EOF_(); rs.MoveNext()) {
            Pezzo p;
            p.id = rs["ID"].Intero();
            p.striscia = rs["id_graficoStriscia"].Testo().trimmed();
            p.testo = rs["id_graficoTesto"].Testo().trimmed();
            for (int k = 0; k < 4; ++k)
                p.attacchi[size_t(k)] =
                    rs[QStringLiteral("id_graficoAttacco%1").arg(k + 1)].Testo().trimmed();
            r.push_back(p);
        }
        return r;
    }
    // A supply pipe from a strip connection straight to a free point.
    QString TuboDa(const QString& attacco, double x2, double y2)
    {
        const Entita a = Calid(attacco);
        engine::DrawingEngine& dbc = Dbc();
        graphicdb::ApriDatabase(dbc, progetto->NomeDBGraficoMAIN);
        dbc.DbcLayerCorrente(QStringLiteral("ANDATA"));
        dbc.DbcAggiungiLinea(QString(), a.x, a.y, x2, y2);
        const QString id = dbc.DbcIDCorrente().trimmed();
        graphicdb::RilasciaDatabase(dbc);
        pipes::NodoTubo inizio{attacco, pipes::DBCalid, pipes::TipoNodo::Striscia, 0, {}, 0, 0};
        pipes::NodoTubo fine{"-1", pipes::DBLibero, pipes::TipoNodo::Libero, 0, {}, 0, 0};
        pipes::SalvaTubo(*progetto, id, 2, inizio, fine);
        return id;
    }
    // The pipe's drawn line and its row: "x1,y1-x2,y2|x1,y1-x2,y2".
    QString Tubo(const QString& id)
    {
        QString linea, riga;
        engine::DrawingEngine& dbc = Dbc();
        graphicdb::ApriDatabase(dbc, progetto->NomeDBGraficoMAIN);
        if (graphicdb::CercaEntitaEsatta(dbc, id))
            linea = QStringLiteral("%1,%2-%3,%4")
                        .arg(graphicdb::CampoNumerico(dbc, "VX1"))
                        .arg(graphicdb::CampoNumerico(dbc, "VY1"))
                        .arg(graphicdb::CampoNumerico(dbc, "VX2"))
                        .arg(graphicdb::CampoNumerico(dbc, "VY2"));
        graphicdb::RilasciaDatabase(dbc);
        db::Database d(File());
        db::Recordset rs(d, QStringLiteral("SELECT * FROM DatiTubi WHERE id_grafico = ?"), {id});
        if (!rs.EOF_())
            riga = QStringLiteral("%1,%2-%3,%4")
                       .arg(rs["VX1"].Reale())
                       .arg(rs["VY1"].Reale())
                       .arg(rs["VX2"].Reale())
                       .arg(rs["VY2"].Reale());
        return linea + "|" + riga;
    }
    // Cases share one project: each is drawn `o` away from the others, with
    // the view on it.
    Disegnato Prepara(const RigaStriscia& riga, const QRectF& zona,
                      std::vector<std::pair<double, double>> sottozone, bool ingresso,
                      const char* codice, int colore, int attaccoConTubo, QPointF o = {})
    {
        Disegnato d;
        Dbc().DbcImpostaVista(o.x() - 100, o.y() - 100, o.x() + 1100, o.y() + 1100);
        const QRectF r = zona.translated(o);
        const qint32 z = Zona(1, r.left(), r.top(), r.right(), r.bottom());
        if (!sottozone.empty()) {
            db::Database db(File());
            int k = 1;
            for (const auto& [lunghezza, calid] : sottozone)
                db.Execute("INSERT INTO DatiSottozone (IDZona, Progressivo, Lunghezza, "
                           "LunghezzaCalid) VALUES (?, ?, ?, ?)",
                           {z, k++, lunghezza, calid});
        }
        d.calid = Striscia(z, riga);
        Disegna(d.calid, ingresso, QString::fromLatin1(codice), qint16(colore));
        d.pezzi = Pezzi(d.calid);
        if (!d.pezzi.empty() && attaccoConTubo >= 0)
            d.tubo = TuboDa(d.pezzi[0].attacchi[size_t(attaccoConTubo)], o.x() - 90, o.y() - 90);
        return d;
    }

    // The whole state a refused edit must leave as it was.
    QString Istantanea()
    {
        return QStringList{Elenco(progetto->NomeDBGraficoCALID).join('\n'),
                           Elenco(progetto->NomeDBGraficoMAIN).join('\n'),
                           Righe("LunghezzeStriscie").join('\n'),
                           Righe("DatiCalidorane").join('\n'), Righe("DatiTubi").join('\n')}
            .join("\n--\n");
    }
    // Entities of the scratch database.
    int Temporanee() { return Elenco(progetto->NomeDBGraficoAPP).size(); }

    std::deque<QString> voci;
    QStringList menuAperti;
};

} // namespace provastrisce
