/*
 * Tests opening a project window through the fixture's Apri, for a new project (false) and an
 * existing one (true). They check the general settings it writes or reads, the four graphic
 * databases it names and creates in the project folder, and how it rebuilds missing or incomplete
 * ones. The helpers read the databases back through their own DrawingEngine: Esiste checks a
 * database's files, LineeBlocco lists a block's lines, and the fixture's Sezione lists one
 * section's records as '|'-separated fields. Most tests first create a project with
 * Apri(false).reset(), then change its stored settings or files, then reopen it.
 */
#include "ProgettoFixture.h"

#include "platform/Errore.h"
#include "project/DatabaseGraficiProgetto.h"
#include "ui/buttonbar/sdBar.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMap>
#include <QRadioButton>

using project::mProgetto;

namespace
{

class AssegnaDatabaseName : public ProgettoFixture
{
};

// A graphic database counts as present only when both its .dbf data file and its .ndx index exist.
bool Esiste(const QString& nome)
{
    return QFile::exists(nome + ".dbf") && QFile::exists(nome + ".ndx");
}

// The lines of the block named `blocco` of a graphic database, each as
// "layer name|x1|y1|x2|y2".
QStringList LineeBlocco(const QString& nomeDB, const QString& blocco)
{
    // A separate engine reads the files directly, so the result does not depend on any open
    // window.
    engine::DrawingEngine dbc;
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(nomeDB);
    QMap<QString, QString> layer;
    QString id;
    // The first pass maps each layer id to its name. It walks the "L" records from the first one
    // found until the section changes or the file ends.
    for (dbc.DbcCerca("L"); !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION").trimmed() == "L";
         dbc.DbcAvanza(1))
        layer[dbc.DbcLeggiCampo("ID").trimmed()] = dbc.DbcLeggiCampo("DESCR").trimmed();
    // The second pass finds the block's id among the "N" names. When names repeat, the last match
    // wins; when nothing matches, id stays empty.
    for (dbc.DbcCerca("N"); !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION").trimmed() == "N";
         dbc.DbcAvanza(1))
        if (dbc.DbcLeggiCampo("DESCR").trimmed() == blocco)
            id = dbc.DbcLeggiCampo("ID").trimmed();
    QStringList r;
    // A block's contents are the records found under "B" plus its id, read while the ID field
    // still equals it. An empty id skips the loop, so an unknown block gives an empty list. Only
    // LINE entities are kept.
    for (dbc.DbcCerca("B" + id);
         !id.isEmpty() && !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("ID").trimmed() == id;
         dbc.DbcAvanza(1))
        if (dbc.DbcLeggiCampo("DESCR").trimmed() == "LINE")
            r << QStringList{layer.value(dbc.DbcLeggiCampo("LAYER").trimmed()),
                             dbc.DbcLeggiCampo("VX1").trimmed(), dbc.DbcLeggiCampo("VY1").trimmed(),
                             dbc.DbcLeggiCampo("VX2").trimmed(), dbc.DbcLeggiCampo("VY2").trimmed()}
                     .join('|');
    // Selecting an empty name deselects the database, as every test here does before its engine
    // goes away.
    dbc.DbcSelezionaDatabase(QString());
    // Sorting makes two databases holding the same lines in a different stored order compare
    // equal.
    r.sort();
    return r;
}

} // namespace

TEST_F(AssegnaDatabaseName, NewProjectWritesTheWindowDefaultsAndTheDesignerLines)
{
    app::IMPOSTAZIONI.PROG1 = QStringLiteral("Studio Rossi");
    app::IMPOSTAZIONI.PROG2 = QString();
    auto p = Apri(false);
    EXPECT_EQ(Generale("Progettista1").toString(), "Studio Rossi");
    // An empty second designer line is stored as a single space rather than as an empty value.
    EXPECT_EQ(Generale("Progettista2").toString(), " ");
    // The defaults of a new project: a 100 x 100 drawing, grid step 2, snap step 1, text height
    // 0.2, and all origins and first nodes at 0.
    for (const auto& [campo, atteso] :
         std::initializer_list<std::pair<const char*, double>>{{"DimensioneDisegnoH", 100},
                                                               {"DimensioneDisegnoV", 100},
                                                               {"PassoHGrid", 2},
                                                               {"PassoVGrid", 2},
                                                               {"PassoHSnap", 1},
                                                               {"PassoVSnap", 1},
                                                               {"PosizioneXNodo", 0},
                                                               {"PosizioneYNodo", 0},
                                                               {"DimTestoCalid", 0.2},
                                                               {"DimTestoRete", 0.2},
                                                               {"PrimoNodoGrigliaX", 0},
                                                               {"PrimoNodoGrigliaY", 0},
                                                               {"PrimoNodoSnapX", 0},
                                                               {"PrimoNodoSnapY", 0}})
        EXPECT_DOUBLE_EQ(Generale(campo).toDouble(), atteso) << campo;
    // On a new window, background option 1 with no file name and the standard execution option are
    // the starting values.
    EXPECT_EQ(p->OpzioneSfondo, 1);
    EXPECT_TRUE(p->NomeFileSfondo.isEmpty());
    EXPECT_TRUE(p->optStandard()->isChecked());
    EXPECT_FALSE(p->optSpeciale()->isChecked());
}

TEST_F(AssegnaDatabaseName, NewProjectNamesAndCreatesTheFourGraphicDatabases)
{
    auto p = Apri(false);
    // The project folder is joined directly to fixed base names, so cartella carries its trailing
    // separator.
    EXPECT_EQ(p->NomeDBGraficoMAIN, cartella + "DBCMain");
    EXPECT_EQ(p->NomeDBGraficoAPP, cartella + "DBCAppoggio");
    EXPECT_EQ(p->NomeDBGraficoGRID, cartella + "DBCGrid");
    EXPECT_EQ(p->NomeDBGraficoCALID, cartella + "DBCCalid");
    for (const QString& nome :
         {p->NomeDBGraficoMAIN, p->NomeDBGraficoAPP, p->NomeDBGraficoGRID, p->NomeDBGraficoCALID})
        EXPECT_TRUE(Esiste(nome)) << nome.toStdString();
    // The main database is prepared and its block ids reach the window.
    EXPECT_TRUE(p->AreaDimensionata);
    EXPECT_FALSE(p->IDBloccoPilastro.isEmpty());
    EXPECT_EQ(p->IDBloccoPilastro, Generale("IDBloccoPilastro").toString());
    EXPECT_EQ(p->IDBloccoCentrale, Generale("IDBloccoCentrale").toString());
    EXPECT_FALSE(p->IDBloccoCalidorana.isEmpty());
    // The stored keys do not share the window fields' names: the Calidorana block is kept as
    // IDCalidStriscia, Attacco as IDBloccoStriscia and USP as IDBloccoAeroSoffittoBorean.
    EXPECT_EQ(p->IDBloccoCalidorana, Generale("IDCalidStriscia").toString());
    EXPECT_EQ(p->IDBloccoAttacco, Generale("IDBloccoStriscia").toString());
    EXPECT_EQ(p->IDBloccoUSP, Generale("IDBloccoAeroSoffittoBorean").toString());
}

TEST_F(AssegnaDatabaseName, ScratchDatabaseHasItsLayersAndBlocks)
{
    auto p = Apri(false);
    const QStringList layer = Sezione(p->NomeDBGraficoAPP, "L");
    QStringList nomi;
    for (const QString& l : layer)
        nomi << l.section('|', 2, 2) + ":" + l.section('|', 3, 4);
    EXPECT_TRUE(nomi.contains("0:7|0")) << nomi.join(' ').toStdString();
    EXPECT_TRUE(nomi.contains("LINEA:1|0")) << nomi.join(' ').toStdString();
    EXPECT_TRUE(nomi.contains("CROCE:3|0"));
    EXPECT_TRUE(nomi.contains("LINEEAEROTERMI:7|1"));
    // Created in this order: increasing ids, layer "0" first.
    auto id = [&](const QString& nome) {
        // Returns a layer's id by name, or -1 when it is absent, so a missing layer fails the
        // ordering checks below.
        for (const QString& l : layer)
            if (l.section('|', 2, 2) == nome)
                return l.section('|', 0, 0).toInt();
        return -1;
    };
    EXPECT_EQ(id("0"), 0);
    EXPECT_LT(id("0"), id("LINEA"));
    EXPECT_LT(id("LINEA"), id("CROCE"));
    EXPECT_LT(id("CROCE"), id("LINEEAEROTERMI"));
    // Block contents lie on layer "0", the door unit's air lines on theirs.
    QMap<QString, int> perLayer;
    for (const QString& b : Sezione(p->NomeDBGraficoAPP, "B"))
        ++perLayer[b.section('|', 1, 1)];
    // 20 lines on layer "0" and 9 on LINEEAEROTERMI add up to the 29 block records counted below.
    EXPECT_EQ(perLayer, (QMap<QString, int>{{QString::number(id("0")), 20},
                                            {QString::number(id("LINEEAEROTERMI")), 9}}));

    QStringList blocchi;
    for (const QString& n : Sezione(p->NomeDBGraficoAPP, "N"))
        blocchi << n.section('|', 2, 2);
    // The block names are compared in stored order, which is the order they were made.
    EXPECT_EQ(blocchi, QStringList({"CENTRALE", "CALIDORANA", "AEROTERMOSB"}));
    // Four lines per square; the door unit's casing, wall and threshold
    // (12 lines) and its three air streams with their arrow heads (9).
    EXPECT_EQ(Sezione(p->NomeDBGraficoAPP, "B").size(), 4 + 4 + 12 + 9);
    // The scratch database starts with block definitions only and no placed entities.
    EXPECT_TRUE(Sezione(p->NomeDBGraficoAPP, "E").isEmpty());
    // The drag copy of a unit looks like the unit it moves.
    const QStringList copia = LineeBlocco(p->NomeDBGraficoAPP, "AEROTERMOSB");
    // 21 is the door unit's 12 casing lines plus its 9 air lines. Each line includes its layer
    // name, so the scratch copy must match the strip database's block line for line.
    EXPECT_EQ(copia.size(), 21);
    EXPECT_EQ(copia, LineeBlocco(p->NomeDBGraficoCALID, "AEROTERMOSB"));
}

TEST_F(AssegnaDatabaseName, DragCopiesOnLayerZeroStayOffTheFeedbackLayers)
{
    auto p = Apri(false);
    // The window's own engine is used, so the insert goes through the same engine state the window
    // works with.
    engine::DrawingEngine& dbc = p->DBC();
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(p->NomeDBGraficoAPP);
    dbc.DbcLayerCorrente("0");
    // The block is placed on layer "0", and its id is read right after insertion, before the next
    // entity changes the current id.
    dbc.DbcInserisciBlocco("", "CALIDORANA", 5, 5, 2, 1, 0, "");
    const QString copia = dbc.DbcIDCorrente().trimmed();
    dbc.DbcLayerCorrente("LINEA");
    dbc.DbcAggiungiLinea("a", 0, 0, 1, 1);
    dbc.DbcSelezionaDatabase(QString());
    QMap<QString, QString> layerDi;
    for (const QString& e : Sezione(p->NomeDBGraficoAPP, "E"))
        layerDi[e.section('|', 0, 0)] = e.section('|', 1, 1);
    QMap<QString, QString> nomeLayer;
    for (const QString& l : Sezione(p->NomeDBGraficoAPP, "L"))
        nomeLayer[l.section('|', 0, 0)] = l.section('|', 2, 2);
    // Each entity id is resolved to a layer id and then to a layer name. The block copy must land
    // on "0" and the line on LINEA.
    EXPECT_EQ(nomeLayer.value(layerDi.value(copia)), "0");
    EXPECT_EQ(nomeLayer.value(layerDi.value("a")), "LINEA");
}

TEST_F(AssegnaDatabaseName, AScratchDatabaseWithoutLayerZeroIsMadeAgainOnOpening)
{
    Apri(false).reset();
    // A scratch database as older projects have it: no layer "0".
    {
        engine::DrawingEngine dbc;
        dbc.DbcPrepara(1);
        // DbcCreaDatabase over the existing name leaves a scratch database with only the two
        // layers created next.
        dbc.DbcCreaDatabase(cartella + "DBCAppoggio", 50);
        dbc.DbcCreaLayer("LINEA", 1, 0);
        dbc.DbcCreaLayer("CROCE", 3, 0);
        dbc.DbcSelezionaDatabase(QString());
    }
    auto p = Apri(true);
    QStringList nomi;
    for (const QString& l : Sezione(p->NomeDBGraficoAPP, "L"))
        nomi << l.section('|', 2, 2);
    // The exact creation order, with "0" first, is what a freshly built scratch database has, as
    // the ordering checks above expect.
    EXPECT_EQ(nomi, QStringList({"0", "LINEA", "CROCE", "LINEEAEROTERMI"}));
    EXPECT_EQ(Sezione(p->NomeDBGraficoAPP, "N").size(), 3);
}

TEST_F(AssegnaDatabaseName, GridDatabaseHasLayerZeroAndTheGridLines)
{
    auto p = Apri(false);
    QStringList nomi;
    for (const QString& l : Sezione(p->NomeDBGraficoGRID, "L"))
        nomi << l.section('|', 2, 2);
    EXPECT_TRUE(nomi.contains("0"));
    // Area 100 x 100 from (0, 0), steps 2: 51 lines each way.
    EXPECT_EQ(Sezione(p->NomeDBGraficoGRID, "E").size(), 102);
}

TEST_F(AssegnaDatabaseName, BothPathsEndOnTheGeneralDataPage)
{
    for (const bool esistente : {false, true}) {
        auto p = Apri(esistente);
        EXPECT_EQ(p->PaginaCorrente, project::Pagina::DatiGenerali);
        EXPECT_TRUE(p->sdOptions()->Infossato(0));
        // isVisibleTo judges visibility relative to the window, so it works without showing the
        // window on screen.
        EXPECT_TRUE(p->frmAzioni(0)->isVisibleTo(p.get()));
        for (int i = 1; i < p->NumeroFrmAzioni(); ++i)
            EXPECT_FALSE(p->frmAzioni(i)->isVisibleTo(p.get()));
        EXPECT_FALSE(p->lblDatiGenerali()->text().isEmpty());
        // The window is released before the next pass reopens the same folder.
        p.reset();
    }
}

TEST_F(AssegnaDatabaseName, PageButtonsFollowTheStoredStates)
{
    Apri(false).reset();
    struct Caso {
        bool btn2, btn3, btn4, btn8;
    };
    // The stored flags StatoBtn2, 3, 4 and 8 drive bar buttons 1 to 4. Buttons 0, 5 and 6 stay
    // enabled in both cases.
    for (const Caso c : {Caso{false, false, false, false}, Caso{true, true, false, true}}) {
        ScriviGenerale("StatoBtn2", c.btn2);
        ScriviGenerale("StatoBtn3", c.btn3);
        ScriviGenerale("StatoBtn4", c.btn4);
        ScriviGenerale("StatoBtn8", c.btn8);
        auto p = Apri(true);
        const auto* barra = p->sdOptions();
        EXPECT_TRUE(barra->BottoneAbilitato(0));
        EXPECT_EQ(barra->BottoneAbilitato(1), c.btn2);
        EXPECT_EQ(barra->BottoneAbilitato(2), c.btn3);
        EXPECT_EQ(barra->BottoneAbilitato(3), c.btn4);
        EXPECT_EQ(barra->BottoneAbilitato(4), c.btn8);
        EXPECT_TRUE(barra->BottoneAbilitato(5));
        EXPECT_TRUE(barra->BottoneAbilitato(6));
    }
}

TEST_F(AssegnaDatabaseName, ReopeningANewProjectGivesTheSameWindowValues)
{
    // The master's defaults, the window's and what a reopening reads agree.
    auto nuovo = Apri(false);
    // The window's StatoProgetto values are copied before the window is destroyed, so they can be
    // compared with the reopened one.
    const project::StatoProgetto a = *nuovo;
    nuovo.reset();
    auto riaperto = Apri(true);
    const project::StatoProgetto& b = *riaperto;
    EXPECT_EQ(a.Unita, b.Unita);
    EXPECT_EQ(a.StartX, b.StartX);
    EXPECT_EQ(a.StartY, b.StartY);
    EXPECT_EQ(a.DimensioneDisegnoH, b.DimensioneDisegnoH);
    EXPECT_EQ(a.DimensioneDisegnoV, b.DimensioneDisegnoV);
    EXPECT_EQ(a.OpzioneSfondo, b.OpzioneSfondo);
    // The prepared flag is stored by the first drawing page, not before: an
    // unvisited new project prepares its (still empty) main database again.
    EXPECT_TRUE(a.AreaDimensionata);
    EXPECT_FALSE(b.AreaDimensionata);
    EXPECT_EQ(a.PassoHGrid, b.PassoHGrid);
    EXPECT_EQ(a.PassoVGrid, b.PassoVGrid);
    EXPECT_EQ(a.PassoHSnap, b.PassoHSnap);
    EXPECT_EQ(a.PassoVSnap, b.PassoVSnap);
    EXPECT_EQ(a.PrimoNodoGrigliaX, b.PrimoNodoGrigliaX);
    EXPECT_EQ(a.PrimoNodoSnapY, b.PrimoNodoSnapY);
    EXPECT_EQ(a.DimTestoCalid, b.DimTestoCalid);
    EXPECT_EQ(a.DimTestoRete, b.DimTestoRete);
    EXPECT_EQ(a.DpLineareTubi, b.DpLineareTubi);
    EXPECT_EQ(a.StatoGriglia, b.StatoGriglia);
    EXPECT_EQ(a.IDBloccoPilastro, b.IDBloccoPilastro);
    EXPECT_EQ(a.IDBloccoCalidorana, b.IDBloccoCalidorana);
    EXPECT_EQ(a.IDLineaBordo, b.IDLineaBordo);
}

TEST_F(AssegnaDatabaseName, ExistingProjectReadsTheStoredSettings)
{
    Apri(false).reset();
    ScriviGenerale("Unita", 100.0);
    ScriviGenerale("StartX", -250.0);
    ScriviGenerale("PassoHGrid", 0.5);
    ScriviGenerale("PosizioneXNodo", 3.2);
    // Stored first nodes are taken as they are, even when they disagree.
    ScriviGenerale("PrimoNodoGrigliaX", 17.0);
    ScriviGenerale("PrimoNodoSnapX", 9.0);
    ScriviGenerale("DpLineareTubi", 12.5);
    ScriviGenerale("StatoSnap", true);
    // A null text setting opens as an empty id, whereas a null numeric one throws, as a later test
    // shows.
    ScriviGenerale("IDLineaBordo", QVariant());
    auto p = Apri(true);
    EXPECT_EQ(p->Unita, 100);
    EXPECT_EQ(p->StartX, -250);
    EXPECT_EQ(p->PassoHGrid, 0.5);
    EXPECT_EQ(p->PosizioneXNodo, 3.2);
    EXPECT_EQ(p->PrimoNodoGrigliaX, 17);
    EXPECT_EQ(p->PrimoNodoSnapX, 9);
    EXPECT_EQ(p->DpLineareTubi, 12.5);
    EXPECT_TRUE(p->StatoSnap);
    // StatoGriglia is not written here, so it keeps the false value the new project stored.
    EXPECT_FALSE(p->StatoGriglia);
    EXPECT_TRUE(p->IDLineaBordo.isEmpty());
}

TEST_F(AssegnaDatabaseName, BackgroundFileIsReadOnlyForAPlan)
{
    Apri(false).reset();
    ScriviGenerale("NomeFileSfondo", QStringLiteral("/piante/piano.bmp"));
    // The same stored file name is returned only for option 2; option 1 gives an empty name.
    for (const auto& [opzione, atteso] :
         {std::pair{1, QString()}, std::pair{2, QStringLiteral("/piante/piano.bmp")}}) {
        ScriviGenerale("OpzioneSfondo", opzione);
        auto p = Apri(true);
        EXPECT_EQ(p->OpzioneSfondo, opzione);
        EXPECT_EQ(p->GetNomeFileSfondo(), atteso);
    }
}

TEST_F(AssegnaDatabaseName, ExecutionTypeSelectsItsOption)
{
    Apri(false).reset();
    struct Caso {
        QVariant tipo;
        bool standard, speciale;
    };
    // Only types 0 and 1 check an option. Type 2 and a null value leave both options unchecked.
    for (const Caso& c : {Caso{0, true, false}, Caso{1, false, true}, Caso{2, false, false},
                          Caso{QVariant(), false, false}}) {
        ScriviGenerale("TipoEsecuzione", c.tipo);
        auto p = Apri(true);
        EXPECT_EQ(p->optStandard()->isChecked(), c.standard) << c.tipo.toString().toStdString();
        EXPECT_EQ(p->optSpeciale()->isChecked(), c.speciale);
    }
}

TEST_F(AssegnaDatabaseName, NullNumericSettingReachesTheCaller)
{
    Apri(false).reset();
    ScriviGenerale("Unita", QVariant());
    // The failure surfaces as platform::Errore thrown out of the opening itself.
    EXPECT_THROW(Apri(true), platform::Errore);
}

TEST_F(AssegnaDatabaseName, MissingGraphicDatabasesAreMadeAgainOnOpening)
{
    Apri(false).reset();
    // DBCMain is left in place; only the scratch, grid and strip databases lose both their files.
    for (const char* base : {"DBCAppoggio", "DBCGrid", "DBCCalid"}) {
        QFile::remove(cartella + base + ".dbf");
        QFile::remove(cartella + base + ".ndx");
    }
    auto p = Apri(true);
    EXPECT_TRUE(Esiste(p->NomeDBGraficoAPP));
    EXPECT_TRUE(Esiste(p->NomeDBGraficoGRID));
    EXPECT_TRUE(Esiste(p->NomeDBGraficoCALID));
    EXPECT_EQ(Sezione(p->NomeDBGraficoAPP, "N").size(), 3);
    EXPECT_EQ(Sezione(p->NomeDBGraficoGRID, "E").size(), 102);
    EXPECT_FALSE(p->IDBloccoCalidorana.isEmpty());
}

// A strip drawing left without its set-up (an interrupted new project of an
// earlier version, or damage): the opening gives it its layers, blocks and
// text style again; a designer's entity in it stays, and the block ids the
// project stores are the drawing's.
TEST_F(AssegnaDatabaseName, AStripDrawingWithoutItsSetUpGetsItAgainOnOpening)
{
    for (const bool conEntita : {false, true}) {
        SCOPED_TRACE(conEntita ? "with an entity" : "empty");
        Apri(false).reset();
        // This is the four-line square of CALIDORANA as a new project draws it, kept as the
        // reference for after the repair.
        const QStringList quadrato = LineeBlocco(cartella + "DBCCalid", "CALIDORANA");
        ASSERT_EQ(quadrato.size(), 4);
        {
            engine::DrawingEngine dbc;
            dbc.DbcPrepara(1);
            // The strip database is created anew with no layers or blocks, optionally with one
            // designer line, and its stored block id is cleared.
            dbc.DbcCreaDatabase(cartella + "DBCCalid", 50);
            if (conEntita)
                dbc.DbcAggiungiLinea(QStringLiteral("E"), 1, 2, 3, 4);
            dbc.DbcSelezionaDatabase(QString());
        }
        ScriviGenerale("IDCalidStriscia", QString());
        auto p = Apri(true);
        // The repair happens silently, with no box shown.
        EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
        EXPECT_EQ(LineeBlocco(p->NomeDBGraficoCALID, "CALIDORANA"), quadrato);
        // This passes when at least one of ATTACCO and AEROTERMOSB has lines.
        EXPECT_FALSE(LineeBlocco(p->NomeDBGraficoCALID, "ATTACCO").isEmpty() &&
                     LineeBlocco(p->NomeDBGraficoCALID, "AEROTERMOSB").isEmpty());
        EXPECT_EQ(Sezione(p->NomeDBGraficoCALID, "E").size(), conEntita ? 1 : 0);
        for (const char* layer : {"NUMERICALIDORANE", "LINEEAEROTERMI"})
            EXPECT_TRUE(project::HaLayer(p->DBC(), p->NomeDBGraficoCALID, layer)) << layer;
        EXPECT_FALSE(p->IDBloccoCalidorana.isEmpty());
        EXPECT_EQ(Generale("IDCalidStriscia").toString(), p->IDBloccoCalidorana);
        p.reset();
        // Set up once: a second opening changes nothing.
        const auto prima = Sezione(cartella + "DBCCalid", "N");
        Apri(true).reset();
        EXPECT_EQ(Sezione(cartella + "DBCCalid", "N"), prima);
    }
}

TEST_F(AssegnaDatabaseName, MissingMainDatabaseIsPreparedAgainByTheFirstDrawingPage)
{
    Apri(false).reset();
    QFile::remove(cartella + "DBCMain.dbf");
    QFile::remove(cartella + "DBCMain.ndx");
    // The stored flag claims the main database is prepared, although its files are gone.
    ScriviGenerale("AreaDimensionata", true);
    // One OK is queued for the box that reports the missing file.
    testsupport::Messaggi().Prevedi(platform::rOK);
    auto p = Apri(true);
    // Reported before anything is made again.
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi()[0].testo.contains(cartella + "DBCMain.dbf"))
        << testsupport::Messaggi().Messaggi()[0].testo.toStdString();
    EXPECT_FALSE(p->AreaDimensionata);
    // Button 1 opens the first drawing page, which prepares the missing main database. Afterwards
    // its files and layers exist and the flag is set.
    p->sdOptions_BtnClick(1);
    EXPECT_TRUE(Esiste(p->NomeDBGraficoMAIN));
    EXPECT_TRUE(p->AreaDimensionata);
    EXPECT_FALSE(Sezione(p->NomeDBGraficoMAIN, "L").isEmpty());
}

TEST_F(AssegnaDatabaseName, ADamagedMainDatabaseIsNeverMadeAgainEmpty)
{
    Apri(false).reset();
    // The header counts one record less than the file holds.
    QFile f(cartella + "DBCMain.dbf");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray dbf = f.readAll();
    // Byte 4 is the low byte of the dBASE header's record count, so lowering it makes the header
    // count one record fewer.
    dbf[4] = char(dbf[4] - 1);
    f.seek(0);
    f.write(dbf);
    f.close();
    // With the flag false, only the damage check stops the opening from treating the main database
    // as unprepared.
    ScriviGenerale("AreaDimensionata", false);
    // Told once, at the opening.
    testsupport::Messaggi().Prevedi(platform::rOK);
    auto p = Apri(true);
    // The damaged file is marked as prepared at opening, so the drawing page leaves it alone and
    // its bytes stay unchanged.
    EXPECT_TRUE(p->AreaDimensionata);
    // The drawing page does not prepare it again.
    p->sdOptions_BtnClick(1);
    EXPECT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), dbf);
}

TEST_F(AssegnaDatabaseName, DrawingIsNeverRecreatedEmptyWhenTheStoredFlagIsLost)
{
    Apri(false).reset();
    {
        engine::DrawingEngine dbc;
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(cartella + "DBCMain");
        // A line is drawn on layer LOCALE so that the main database holds a real drawing.
        dbc.DbcLayerCorrente("LOCALE");
        dbc.DbcAggiungiLinea(QString(), 0, 0, 10, 0);
        dbc.DbcSelezionaDatabase(QString());
    }
    // A cancelled background search stored the flag as False.
    ScriviGenerale("AreaDimensionata", false);
    auto p = Apri(true);
    // The existing drawing makes the opening set the flag despite the stored false.
    EXPECT_TRUE(p->AreaDimensionata);
    p->sdOptions_BtnClick(1);
    EXPECT_FALSE(Sezione(p->NomeDBGraficoMAIN, "E").isEmpty());
    bool linea = false;
    // Field 2 of an entity record holds its type; at least one LINE must still be there.
    for (const QString& e : Sezione(p->NomeDBGraficoMAIN, "E"))
        linea = linea || e.section('|', 2, 2) == "LINE";
    EXPECT_TRUE(linea);
}
