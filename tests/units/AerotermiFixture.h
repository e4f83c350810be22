/*
 * Builds a door-unit test window on top of the pipe fixture and answers the modal model choice
 * from a script. SetUp installs the units extension, runs the base setup, points the archive
 * setting at the sample archive, draws a room and two zones on the zone page, sets the general
 * data, switches to the unit page and starts a zero-interval timer. Each timer tick looks for a
 * visible mSceltaUSP, records what it shows in aperte and answers it with the next entry of
 * scelte. A test must queue its answers with Rispondi or Inserisci before it triggers the command,
 * because the answers are consumed inside the dialog's modal loop. The remaining helpers read
 * DatiUSP rows, fields of strip-database entities and text snapshots of drawings and tables, which
 * a test compares before and after a command.
 */
#pragma once

#include "../pipes/TubiFixture.h"
#include "TestSupport.h"
#include "app/Impostazioni.h"
#include "db/ModelloTabella.h"
#include "ui/buttonbar/sdBarEX.h"
#include "units/Aerotermi.h"
#include "units/mSceltaUSP.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <optional>

namespace provausp
{

// What the model choice showed when it opened.
struct Aperta {
    QString modello;   // the current row's model
    // Read from the two material options: 2 if option 1 is checked, 1 if option 0 is, and 0 if
    // neither is.
    int materiale = 0; // the material option set (1 steel, 2 copper)
    // The model column of every grid row, in grid order.
    QStringList modelli;
    // The OK button's text when the dialog opened.
    QString ok;
};

// How the model choice is answered: the model chosen by name (empty: the
// current row), the material option (0: as it is), confirmed or closed.
struct Scelta {
    // Picked by the text in the model column.
    QString modello;
    // 1 or 2 checks option 0 or 1; 0 touches neither.
    int materiale = 0;
    // False cancels the dialog instead of confirming it.
    bool conferma = true;
};

// The pipe tests' window (Unita 100, the real canvas and pipes) with the
// door units installed, on the door-unit page, over the sample archive. A
// building of two zones: zone 1 from (0, 0) to (1000, 800), zone 2 from
// (1000, 0) to (2000, 800), drawing units. The model choice is answered
// from a script while it waits in its modal loop.
class AerotermiFixture : public TubiFixture
{
protected:
    void SetUp() override
    {
        // Installed before the base setup and removed after the base teardown, so the extension
        // exists for the base fixture's whole life.
        units::InstallaAerotermi();
        TubiFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
        // The zones are drawn on the zone-drawing page before the test moves to the unit page.
        p->sdOptions_BtnClick(
            qint16(project::mProgetto::IndicePagina(project::Pagina::DisegnoZone)));
        QApplication::processEvents();
        // The room outline is 2000 by 800, split at x 1000 into the two zones.
        DisegnaLocale({{0, 0}, {2000, 0}, {2000, 800}, {0, 800}});
        EXPECT_TRUE(DisegnaZona(0, 0, 1000, 800));
        EXPECT_TRUE(DisegnaZona(1000, 0, 2000, 800));
        // Supply temperature 80 with a difference of 20, and every zone at 15.
        Generali(80, 20);
        Valore("UPDATE DatiZone SET Temperatura = 15");
        p->sdOptions_BtnClick(
            qint16(project::mProgetto::IndicePagina(project::Pagina::DisegnoUSP)));
        QApplication::processEvents();
        // The view leaves 200 units around the building on every side.
        Vista(-200, -200, 2200, 1000);
        // An interval of 0 makes the timer fire each time the event loop runs, including inside
        // the dialog's modal loop.
        dialoghi = std::make_unique<QTimer>();
        dialoghi->setInterval(0);
        QObject::connect(dialoghi.get(), &QTimer::timeout, [this] { RispondiScelta(); });
        dialoghi->start();
    }
    void TearDown() override
    {
        // Stopped before the base teardown, so no answer fires while the window is destroyed.
        dialoghi.reset();
        TubiFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneUSP>();
    }

    units::Aerotermi& A() { return *units::Aerotermi::Di(*p); }

    void Generali(double tMandata, double dt)
    {
        Valore("UPDATE DatiGenerali SET TMandata = ?, DT = ?", {tMandata, dt});
        // Refreshed only when the window's recordset is open, so it shows the new values.
        if (p->DataDatiGenerali().Aperto())
            p->DataDatiGenerali().Refresh();
    }

    // --- The model choice ----------------------------------------------------------
    void Rispondi(std::initializer_list<Scelta> s) { scelte.insert(scelte.end(), s); }
    // Returns the first visible model choice owned by the window, or null when there is no window
    // or no open choice.
    units::mSceltaUSP* SceltaAperta()
    {
        if (!p)
            return nullptr;
        for (auto* d : p->findChildren<units::mSceltaUSP*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Finds the row whose cell under the column headed Testo(725) equals the model, or -1 when
    // none does.
    static int Riga(units::mSceltaUSP& d, const QString& modello)
    {
        const QAbstractItemModel* m = d.Griglia()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->headerData(c, Qt::Horizontal).toString() == Testo(725) &&
                    m->index(r, c).data().toString() == modello)
                    return r;
        return -1;
    }
    // Gives the cell under that column, or an empty string when no column has the header.
    static QString Corrente(units::mSceltaUSP& d, int riga)
    {
        const QAbstractItemModel* m = d.Griglia()->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == Testo(725))
                return m->index(riga, c).data().toString();
        return {};
    }
    // Runs on every tick and returns at once when no choice is open.
    void RispondiScelta()
    {
        units::mSceltaUSP* d = SceltaAperta();
        if (!d)
            return;
        Aperta a;
        const int corrente = d->Griglia()->currentIndex().row();
        a.modello = corrente >= 0 ? Corrente(*d, corrente) : QString();
        a.materiale = d->OpzioneMateriale(1)->isChecked()   ? 2
                      : d->OpzioneMateriale(0)->isChecked() ? 1
                                                            : 0;
        for (int r = 0; r < d->Griglia()->model()->rowCount(); ++r)
            a.modelli << Corrente(*d, r);
        a.ok = d->PulsanteOK()->text();
        aperte.push_back(a);
        // A test may set shot to inspect the dialog before it is answered.
        if (shot)
            shot(*d);
        if (scelte.empty()) {
            // With no answer left the dialog is cancelled, so a choice the test did not expect
            // never blocks the modal loop.
            d->cmdAnnulla_Click();
            return;
        }
        const Scelta s = scelte.front();
        scelte.pop_front();
        if (!s.modello.isEmpty()) {
            const int r = Riga(*d, s.modello);
            // A missing model name fails the check and names the model in the message.
            EXPECT_GE(r, 0) << s.modello.toStdString();
            d->Griglia()->setCurrentIndex(d->Griglia()->model()->index(r, 1));
        }
        if (s.materiale)
            d->OpzioneMateriale(s.materiale - 1)->setChecked(true);
        if (s.conferma)
            d->PulsanteOK()->click();
        else
            d->cmdAnnulla_Click();
    }

    // Places units with the bar's Insert DCU: the model by name, then the
    // picks, then the choice closed.
    void Inserisci(const QString& modello, std::initializer_list<Risposta> picks, int materiale = 0)
    {
        // The answer is queued before the command runs, so it is waiting when the dialog opens.
        Rispondi({{modello, materiale, true}});
        RispondiPick(picks);
        // Emitting BtnClick(0) with an empty key on the unit bar runs the Insert DCU command as if
        // the button were pressed.
        emit p->tlbFunzioniUSP()->BtnClick(0, QString());
    }

    // --- Reading the stores ------------------------------------------------------------
    struct Unita {
        qint32 IDusp = 0, IDZona = 0, modello = 0;
        QString usp, mandata, ritorno, testo, zona, nome, numeroSuDisegno;
        int numero = 0, tipoTubi = 0;
        double portata = 0, dp = 0, resa = 0, contH2O = 0, aria = 0;
    };
    std::vector<Unita> Unita()
    {
        // Written as struct Unita because the method named Unita hides the type name.
        std::vector<struct Unita> r;
        db::Database d(FileLavoro());
        // Ordered by IDusp, so units appear in the order they were created.
        db::Recordset rs(d, "SELECT * FROM DatiUSP ORDER BY IDusp");
        for (; !rs.EOF_(); rs.MoveNext()) {
            struct Unita u;
            u.IDusp = rs["IDusp"].Intero();
            u.IDZona = rs["ID_Zona"].Intero();
            u.modello = rs["IDAerotermo"].Intero();
            u.usp = rs["id_graficoUSP"].Testo();
            u.mandata = rs["id_graficoAttacco1"].Testo();
            u.ritorno = rs["id_graficoAttacco2"].Testo();
            u.testo = rs["id_graficoTesto"].Testo();
            u.zona = rs["id_graficoZona"].Testo();
            u.nome = rs["NomeAerotermo"].Testo();
            u.numeroSuDisegno = rs["NumeroAerotermoSuDisegno"].Testo();
            u.numero = rs["NumeroAerotermo"].Intero();
            u.tipoTubi = rs["TipoTubi"].Intero();
            u.portata = rs["PortataUSP"].Reale();
            u.dp = rs["DpUSP"].Reale();
            u.resa = rs["ResaUSP"].Reale();
            u.contH2O = rs["ContH2O"].Reale();
            u.aria = rs["PortataAriaUSP"].Reale();
            r.push_back(u);
        }
        return r;
    }
    // An entity of the strip database: "x,y" of its insertion point.
    QString Punto(const QString& id)
    {
        // The VX1 and VY1 fields of the entity, read as doubles.
        return QStringLiteral("%1,%2")
            .arg(Campo(p->NomeDBGraficoCALID, id, "VX1").toDouble())
            .arg(Campo(p->NomeDBGraficoCALID, id, "VY1").toDouble());
    }
    QString CampoCalid(const QString& id, const char* campo)
    {
        return Campo(p->NomeDBGraficoCALID, id, QLatin1String(campo));
    }
    // The popup item on the unit under (x, y).
    void Popup(double x, double y, const char* voce)
    {
        Scegli(QLatin1String(voce));
        Destro(x, y);
    }
    // Everything a refused or failed command must leave as it was.
    QString Istantanea()
    {
        // Both graphic databases and both tables joined into one string, so a single comparison
        // covers them all.
        return QStringList{Disegno(p->NomeDBGraficoCALID), Disegno(p->NomeDBGraficoMAIN),
                           Righe("DatiUSP"), Righe("DatiTubi")}
            .join("\n--\n");
    }
    // Every entity record of a graphic database with its fields.
    QString Disegno(const QString& nomeDB)
    {
        engine::DrawingEngine& dbc = p->DBC();
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(nomeDB);
        QStringList r;
        // Starts at the first record of section E and stops at the end of the records or at the
        // first record of another section.
        for (dbc.DbcCerca("E"); !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == "E";
             dbc.DbcAvanza(1)) {
            QStringList c;
            for (const char* campo : {"ID", "DESCR", "LAYER", "VX1", "VY1", "VX2", "VY2", "RAD",
                                      "TEXT", "ECOLOR", "ELINE"})
                c << dbc.DbcLeggiCampo(campo).trimmed();
            r << c.join('|');
        }
        // The database selection is cleared afterwards.
        dbc.DbcSelezionaDatabase(QString());
        // Sorted, so record order in the database cannot change the comparison.
        r.sort();
        return r.join('\n');
    }
    QString Righe(const QString& tabella)
    {
        db::Database d(FileLavoro());
        // With no ORDER BY the rows come in the order the database returns them.
        db::Recordset rs(d, "SELECT * FROM " + tabella);
        QStringList r;
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList c;
            for (int i = 0; i < rs.FieldCount(); ++i)
                c << rs[i].Testo();
            r << c.join('|');
        }
        return r.join('\n');
    }

    // Consumed from the front, one answer per opening of the choice.
    std::deque<Scelta> scelte;
    // Gets one entry for every choice seen, whether it was confirmed or cancelled.
    std::vector<Aperta> aperte;
    std::function<void(units::mSceltaUSP&)> shot;
    std::unique_ptr<QTimer> dialoghi;
};

} // namespace provausp
