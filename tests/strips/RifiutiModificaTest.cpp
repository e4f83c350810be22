/*
 * Checks that a refused, cancelled or failed move or stretch of a drawn strip leaves the drawing
 * databases, strip rows, row data and pipes exactly as before, shows just the expected messages,
 * returns the command mode to 0 and empties the scratch database. Each case draws its own strip,
 * pipe and neighbouring zone in a column offset along x, takes a snapshot with Istantanea after
 * any preparation, then runs its action and compares. Message boxes are answered from a script
 * queued before the action. Failures part-way are forced with SQLite triggers, and one case runs
 * in German against a supply too cold for the strips.
 */
#include "ModificaStrisceFixture.h"
#include "app/GestioneErrori.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"
#include "strips/StrisciaDisegnata.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <functional>

using namespace provastrisce;

namespace
{

// A same-side strip 6 m long at (50, 500) in a zone (0, 0)-(300, 1000),
// with a pipe on its first connection, and another zone beside it.
class RifiutiModifica : public ModificaStrisceFixture
{
protected:
    Disegnato PreparaCaso(QPointF o)
    {
        const Disegnato d = Prepara({0, VertInferiore, 2, 1, 6, 0.5, 1}, QRectF(0, 0, 300, 1000),
                                    {}, true, "0", 0, 0, o);
        // The neighbour spans x 400 to 700, so a point at o.x + 550 lies inside it and outside the
        // strip's zone.
        Zona(2, o.x() + 400, o.y(), o.x() + 700, o.y() + 1000);
        return d;
    }
};

// prima runs before the snapshot, so its changes are part of the state expected afterwards;
// messaggi gives the texts expected and how many scripted answers to queue.
struct Rifiuto {
    const char* nome;
    // Run before the state is taken (what happened to the project meanwhile).
    std::function<void(const Disegnato&, QPointF)> prima;
    std::function<void(QPointF)> azione;
    std::function<QStringList()> messaggi;
};

// A one-element list, comparable with Mostrati().
QStringList Messaggio(int n)
{
    return {app::CaricaTesto(n)};
}

} // namespace

TEST_F(RifiutiModifica, EachRefusalLeavesDrawingRowsAndPipesAsTheyWere)
{
    auto nessuno = [](const Disegnato&, QPointF) {};
    auto sposta = [this](QPointF o) { Sposta(o.x() + 50, o.y() + 500); };
    // The 6 m strip at Unita 100 spans y 200 to 800 around its centre at 500; this picks the end
    // at 200.
    auto stira = [this](QPointF o) { Stira(o.x() + 50, o.y() + 500, o.x() + 50, o.y() + 200); };
    const std::vector<Rifiuto> casi = {
        {"move out of every zone", nessuno,
         [&](QPointF o) {
             sposta(o);
             // x -50 lies left of the zone, which starts at 0.
             Punta(o.x() - 50, o.y() + 500);
         },
         [] { return Messaggio(341); }},
        {"move into another zone", nessuno,
         [&](QPointF o) {
             sposta(o);
             Punta(o.x() + 550, o.y() + 500);
         },
         [] { return Messaggio(341); }},
        {"move onto the zone's edge", nessuno,
         [&](QPointF o) {
             sposta(o);
             // x 300 is exactly the zone's right edge, and is refused like a point outside.
             Punta(o.x() + 300, o.y() + 500);
         },
         [] { return Messaggio(341); }},
        {"stretch out of the zone", nessuno,
         [&](QPointF o) {
             stira(o);
             // y -150 is above the zone's top at 0.
             Punta(o.x() + 50, o.y() - 150);
         },
         [] { return Messaggio(342); }},
        {"stretch into another zone", nessuno,
         [&](QPointF o) {
             stira(o);
             Punta(o.x() + 550, o.y() + 100);
         },
         [] { return Messaggio(342); }},
        {"stretch to nothing", nessuno,
         [&](QPointF o) {
             stira(o);
             // y 760 is 40 units, 0.4 m, short of the far end at 800.
             Punta(o.x() + 50, o.y() + 760);
         },
         [] { return Messaggio(71); }},
        {"stretch past the far end", nessuno,
         [&](QPointF o) {
             stira(o);
             // y 990 lies beyond the far end at 800 though still inside the zone.
             Punta(o.x() + 50, o.y() + 990);
         },
         [] { return Messaggio(71); }},
        {"Esc while moving", nessuno,
         [&](QPointF o) {
             sposta(o);
             Muovi(o.x() + 120, o.y() + 700);
             // Cancelling shows no message.
             Esc();
         },
         [] { return QStringList(); }},
        {"right click while moving", nessuno,
         [&](QPointF o) {
             sposta(o);
             Muovi(o.x() + 120, o.y() + 700);
             Destro(o.x() + 120, o.y() + 700);
         },
         [] { return QStringList(); }},
        {"Esc while stretching", nessuno,
         [&](QPointF o) {
             stira(o);
             Muovi(o.x() + 50, o.y() + 60);
             Esc();
         },
         [] { return QStringList(); }},
        {"right click while stretching", nessuno,
         [&](QPointF o) {
             stira(o);
             Muovi(o.x() + 50, o.y() + 60);
             Destro(o.x() + 50, o.y() + 60);
         },
         [] { return QStringList(); }},
        {"right click before an end is picked", nessuno,
         [&](QPointF o) {
             Comando(o.x() + 50, o.y() + 500, "mnModificaCalidorana");
             // The right click comes while the end is still to be picked.
             Destro(o.x() + 50, o.y() + 500);
         },
         [] { return QStringList(); }},
        {"the strip's row gone while moving",
         [&](const Disegnato& d, QPointF o) {
             sposta(o);
             db::Database db(File());
             // The row goes after the move has started, so the final click finds no row.
             db.Execute("DELETE FROM LunghezzeStriscie WHERE ID = ?", {d.pezzi[0].id});
         },
         [&](QPointF o) { Punta(o.x() + 120, o.y() + 700); },
         [] { return QStringList{strips::TestoStrisciaSenzaRiga()}; }},
        {"the strip gone from the drawing while stretching",
         [&](const Disegnato& d, QPointF o) {
             stira(o);
             // The strip entity goes from the drawing while the stretch waits for its click.
             graphicdb::CancellaEntita(Dbc(), progetto->NomeDBGraficoCALID, d.pezzi[0].striscia);
             Dbc().DbcSelezionaDatabase(QString());
         },
         [&](QPointF o) { Clic(o.x() + 50, o.y() + 60); },
         [] { return QStringList{strips::TestoStrisciaNonDisegnata()}; }},
        {"a move with no strip picked",
         [&](const Disegnato&, QPointF) {
             // With no strip selected the command shows nothing and leaves the mode at 0.
             canvas::Canvas::Di(*progetto)->Stato().IDCalidoranaSelezionata.clear();
         },
         [&](QPointF) { Strisce().Comando("mnSpostaCalidorana"); }, [] { return QStringList(); }},
        {"a strip of no known orientation",
         [&](const Disegnato& d, QPointF o) {
             sposta(o);
             db::Database db(File());
             db.Execute("UPDATE LunghezzeStriscie SET Orientamento = 0 WHERE ID = ?",
                        {d.pezzi[0].id});
         },
         [&](QPointF o) { Punta(o.x() + 120, o.y() + 700); }, [] { return QStringList(); }},
        {"a move started on a strip without a row",
         [&](const Disegnato& d, QPointF) {
             // The selection names a real strip while the grid's source matches no row, so the
             // move is refused when it starts.
             canvas::Canvas::Di(*progetto)->Stato().IDCalidoranaSelezionata = d.pezzi[0].striscia;
             db::DataControl& lunghezze = progetto->dbDatiLunghezze();
             lunghezze.SetRecordSource("SELECT * FROM LunghezzeStriscie WHERE ID = ?", {-1});
             lunghezze.Refresh();
         },
         [&](QPointF) { Strisce().Comando("mnSpostaCalidorana"); },
         [] { return QStringList{strips::TestoStrisciaSenzaRiga()}; }},
    };
    for (size_t i = 0; i < casi.size(); ++i) {
        const Rifiuto& c = casi[i];
        SCOPED_TRACE(c.nome);
        // Cases lie 1000 units apart, clear of each other's zones, which reach o.x + 700, and of
        // each pipe's free end at o.x - 90.
        const QPointF o(1000.0 * double(i), 0);
        const Disegnato d = PreparaCaso(o);
        ASSERT_EQ(d.pezzi.size(), 2u);
        c.prima(d, o);
        const QString stato = Istantanea();
        Box().Azzera();
        // One OK answer per expected message, so every box shown is answered.
        for (qsizetype k = 0; k < c.messaggi().size(); ++k)
            Box().Prevedi(platform::rOK);
        c.azione(o);
        EXPECT_EQ(Mostrati(), c.messaggi());
        EXPECT_EQ(Modo(), 0);
        EXPECT_EQ(Temporanee(), 0);
        // The snapshot covers both drawing databases, the strip rows, the row data and the pipes.
        EXPECT_EQ(Istantanea(), stato);
    }
}

TEST_F(RifiutiModifica, AFailurePartWayPutsEverythingBack)
{
    const struct {
        const char* nome;
        const char* tabella;
        bool stiramento;
    } casi[] = {
        {"the pipe cannot follow a move", "DatiTubi", false},
        {"the pipe cannot follow a stretch", "DatiTubi", true},
        {"the output cannot be stored", "DatiCalidorane", true},
        {"the length cannot be stored", "LunghezzeStriscie", true},
    };
    for (size_t i = 0; i < std::size(casi); ++i) {
        const auto& c = casi[i];
        SCOPED_TRACE(c.nome);
        const QPointF o(1000.0 * double(i), 0);
        PreparaCaso(o);
        {
            db::Database db(File());
            // The trigger aborts any UPDATE on the chosen table with its own text, which must
            // reach the error box.
            db.Execute(QStringLiteral("CREATE TRIGGER blocco BEFORE UPDATE ON %1 BEGIN SELECT "
                                      "RAISE(ABORT, 'scrittura bloccata'); END")
                           .arg(QLatin1String(c.tabella)));
        }
        const QString stato = Istantanea();
        Box().Azzera();
        // The error box is answered with Ignore.
        Box().Prevedi(app::Ignora);
        if (c.stiramento) {
            Stira(o.x() + 50, o.y() + 500, o.x() + 50, o.y() + 200);
            Punta(o.x() + 50, o.y() + 60);
        } else {
            Sposta(o.x() + 50, o.y() + 500);
            Punta(o.x() + 120, o.y() + 700);
        }
        ASSERT_EQ(Mostrati().size(), 1);
        EXPECT_TRUE(Mostrati()[0].contains("scrittura bloccata")) << Mostrati()[0].toStdString();
        EXPECT_EQ(Modo(), 0);
        EXPECT_EQ(Temporanee(), 0);
        EXPECT_EQ(Istantanea(), stato);
        db::Database db(File());
        // Dropping the trigger lets the next case write to the table.
        db.Execute(QStringLiteral("DROP TRIGGER blocco"));
    }
}

// Strips drawn for an 80 °C supply, the supply then lowered to 20 °C and a
// strip stretched in German: the calculation's cause is told in German, the
// mean difference with a German decimal sign, and the strip stays as it
// was. With KV_FOTO set, the desktop's own box is shown and photographed.
TEST_F(RifiutiModifica, AStretchTheSupplyCannotFeedIsRefusedInGerman)
{
    PreparaCaso(QPointF(0, 0));
    app::IMPOSTAZIONI.LINGUA = 3000;
    progetto->CambiaLingua();
    progetto->ConvertiLavoroPerLingua(0, 3000);
    {
        db::Database db(File());
        // The supply drops below what the zone needs once the drawn strips exist.
        db.Execute("UPDATE DatiGenerali SET TMandata = 20.5");
    }
    const auto valore = [this](const char* sql) {
        return db::Database(File()).Valore(sql).toDouble();
    };
    // The mean difference is supply minus half the drop minus the first zone's temperature: with a
    // drop of 10 and a zone at 18, 20.5 - 5 - 18 = -2.5.
    const double dT = 20.5 - valore("SELECT DT FROM DatiGenerali") / 2 -
                      valore("SELECT Temperatura FROM DatiZone ORDER BY ID LIMIT 1");
    ASSERT_LT(dT, 0);
    // The expected cause uses a comma as the decimal sign, as in -2,5.
    const QString causa = app::CaricaTesto(1014).arg(QString::number(dT).replace('.', ','));
    const QString stato = Istantanea();
    Box().Azzera();
    Box().Prevedi(app::Ignora);
    const QString foto = qEnvironmentVariable("KV_FOTO");
    std::shared_ptr<platform::MessageResponder> risponditore;
    if (!foto.isEmpty()) {
        app::InstallaTestiPulsanti();                       // as the main window does
        // The scripted responder is set aside and kept so it can be restored after the stretch.
        risponditore = platform::ImpostaResponder(nullptr); // the desktop's box
        // The timer fires once the modal box is open, saves its picture and presses the button
        // whose text is the Ignore text.
        QTimer::singleShot(300, [foto] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QApplication::processEvents();
            box->grab().save(foto + "/errore-calcolo-strisce-de.png");
            for (QAbstractButton* b : box->buttons())
                if (b->text() == platform::TestoPulsante(platform::rIgnora))
                    b->click();
        });
    }
    Stira(50, 500, 50, 200);
    Punta(50, 60);
    // With the desktop box there is no scripted record to check, so only the mode and state are
    // compared.
    if (risponditore)
        platform::ImpostaResponder(risponditore);
    else {
        ASSERT_EQ(Box().Messaggi().size(), 1);
        const QString testo = Box().Messaggi()[0].testo;
        EXPECT_EQ(Box().Messaggi()[0].titolo,
                  app::TitoloMostraErrore(platform::codici::ChiamataNonValida));
        EXPECT_TRUE(testo.contains(causa)) << testo.toStdString();
        // None of these Italian or English words may appear in the German text.
        for (const char* straniera : {"Calcolo", "strisce", "Strip", "calculation", "differenza"})
            EXPECT_FALSE(testo.contains(straniera)) << straniera;
    }
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Istantanea(), stato);
}
