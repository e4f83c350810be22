#include "ProgettoFixture.h"

#include "app/TabellaStringhe.h"
#include "db/DataControl.h"
#include "db/ModelloTabella.h"
#include "project/EstensioneDimensionamento.h"
#include "project/GriglieProgetto.h"
#include "project/RegistroEstensioni.h"

#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>

using project::GriglieProgetto;
using project::mProgetto;

namespace
{

// The zone and strip dialogs: note what they were opened on.
struct DialoghiFinti : project::EstensioneDimensionamento {
    static inline QStringList chiamate;
    double MostraDatiZona(qint32 id, double totale) override
    {
        chiamate << QStringLiteral("zona %1 %2").arg(id).arg(totale);
        return totale + 100;
    }
    void MostraDatiCalidorane(qint32 id, bool definito, bool salvato) override
    {
        chiamate << QStringLiteral("calid %1 %2 %3").arg(id).arg(definito).arg(salvato);
    }
};

class Griglie : public ProgettoFixture
{
protected:
    void SetUp() override
    {
        ProgettoFixture::SetUp();
        DialoghiFinti::chiamate.clear();
        project::InstallaEstensione<project::EstensioneDimensionamento>(
            [](mProgetto&) { return std::make_unique<DialoghiFinti>(); });
        // The project with its drawing, as the tests open it again.
        Apri(false)->close();
    }
    void TearDown() override
    {
        project::DisinstallaEstensione<project::EstensioneDimensionamento>();
        ProgettoFixture::TearDown();
    }

    // Zones 1..n, each with its strip row (output, requirement, height).
    void Zone(const std::vector<std::array<double, 3>>& strisce)
    {
        db::Database d(FileLavoro());
        int n = 0;
        for (const auto& s : strisce) {
            ++n;
            d.Execute("INSERT INTO DatiZone (Zona, Descrizione, Fabbisogno, id_grafico) "
                      "VALUES (?, ?, ?, ?)",
                      {n, QString("Z-%1").arg(n), s[1], QString::number(100 + n)});
            const QVariant id = d.Valore("SELECT max(ID) FROM DatiZone");
            d.Execute("INSERT INTO DatiCalidorane (IDZona, id_grafico, Resa, \"Altezza CL\", "
                      "NLinee) VALUES (?, ?, ?, ?, 2)",
                      {id, QString::number(100 + n), s[0], s[2]});
        }
    }
    static QStringList ColonneVisibili(const QTableView* g)
    {
        QStringList r;
        const QHeaderView* h = g->horizontalHeader();
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            if (!g->isColumnHidden(c))
                r << g->model()->headerData(c, Qt::Horizontal).toString();
        }
        return r;
    }
};

} // namespace

// A cell edited in a grid is written into its row: in the zone table, and
// through the strip grid's join into the strip table.
TEST_F(Griglie, EditedCellIsStoredInItsRow)
{
    Zone({{1000, 900, 3}, {500, 900, 3}});
    auto p = Apri(true);
    struct Caso {
        QTableView* griglia;
        const char* campo;
        QVariant valore;
        const char* lettura;
    };
    const Caso casi[] = {
        {p->grdDatiZone(), "Descrizione", "Ufficio",
         "SELECT Descrizione FROM DatiZone WHERE Zona = 2"},
        {p->grdDatiZone(), "Temperatura", 18.5, "SELECT Temperatura FROM DatiZone WHERE Zona = 2"},
        {p->grdDatiCalid(), "NLinee", 6,
         "SELECT c.NLinee FROM DatiCalidorane c JOIN DatiZone z ON z.ID = c.IDZona WHERE z.Zona = "
         "2"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.campo);
        auto* m = qobject_cast<db::ModelloTabella*>(c.griglia->model());
        ASSERT_NE(m, nullptr);
        const QModelIndex cella = m->index(1, m->Colonna(c.campo));
        ASSERT_TRUE(m->flags(cella) & Qt::ItemIsEditable);
        ASSERT_TRUE(m->setData(cella, c.valore, Qt::EditRole));
        db::Database d(FileLavoro());
        EXPECT_EQ(d.Valore(c.lettura).toString(), c.valore.toString());
    }
}

// The requirement is red while the strips' output does not cover it; a
// height below zero is shown blank on yellow.
TEST_F(Griglie, StripCellStylesFollowOutputAndRequirement)
{
    Zone({{1000, 1000, 3}, {999, 1000, 3}, {2000, 1000, -1}});
    auto p = Apri(true);
    GriglieProgetto& g = p->Griglie();
    auto* m = p->DataDatiCalid().Modello();
    const int fab = m->Colonna("Fabbisogno");
    const int alt = m->Colonna("Altezza CL");
    const int resa = m->Colonna("Resa");
    struct Attesa {
        const char* fabbisogno;
        const char* altezza;
    };
    const Attesa attese[] = {{"Verde", ""}, {"rosso", ""}, {"Verde", "zero"}};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g.StileCella(p->grdDatiCalid(), r, fab), attese[r].fabbisogno);
        EXPECT_EQ(g.StileCella(p->grdDatiCalid(), r, alt), attese[r].altezza);
        EXPECT_EQ(g.StileCella(p->grdDatiCalid(), r, resa), "");
    }
}

// The filters of the calculation page: which network the pipe grid shows.
TEST_F(Griglie, PipeFiltersShowOneNetworkEach)
{
    {
        db::Database d(FileLavoro());
        int tratto = 0;
        for (int tipo : {2, 2, 3, 4, 5, 6, 6, 7})
            d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto, TipoDiRete, NomeTubo, DNTubo, "
                      "TuboImposto) VALUES (?, ?, 'Acciaio', 'DN 20', ?)",
                      {++tratto, tipo, tipo == 3});
    }
    auto p = Apri(true);
    GriglieProgetto& g = p->Griglie();
    struct Caso {
        int opzione;
        qint16 rete;
        bool andata, ritorno;
        int titolo;
        std::vector<int> tipi;
    };
    const Caso casi[] = {{1, 1, false, true, 271, {3}},
                         {0, 0, true, false, 270, {2, 2}},
                         {2, 2, false, false, 269, {4}},
                         {3, 3, false, false, 269, {5, 6, 6}},
                         {4, 4, false, false, 269, {7}}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.opzione);
        g.Opzione(c.opzione)->setChecked(true);
        EXPECT_EQ(p->ReteVisualizzata, c.rete);
        EXPECT_EQ(p->MostraNumeriAndata, c.andata);
        EXPECT_EQ(p->MostraNumeriRitorno, c.ritorno);
        EXPECT_EQ(g.lblDatiTubi()->text(), app::CaricaTesto(c.titolo));
        db::Recordset& rs = p->DataDatiTubazioni().Rs();
        std::vector<int> tipi;
        for (int r = 0; r < rs.RecordCount(); ++r)
            tipi.push_back(rs.ValoreRiga(r, rs.IndiceCampo("TipoDiRete")).toInt());
        EXPECT_EQ(tipi, c.tipi);
    }
    // A diameter imposed by hand is shown on light green, a sized one on yellow.
    g.Opzione(1)->setChecked(true);
    auto* m = p->DataDatiTubazioni().Modello();
    EXPECT_EQ(g.StileCella(p->grdDatiTubi(), 0, m->Colonna("DNTubo")), "Imposto");
    g.Opzione(0)->setChecked(true);
    EXPECT_EQ(g.StileCella(p->grdDatiTubi(), 0, m->Colonna("NomeTubo")), "Libero");
    EXPECT_EQ(g.StileCella(p->grdDatiTubi(), 0, m->Colonna("Portata")), "");
}

// The zone dialog opens on the current zone and its total is stored; the
// strip dialog on the current strip row; with no rows nothing opens.
TEST_F(Griglie, DetailButtonsOpenTheDialogsOnTheCurrentRow)
{
    auto p = Apri(true);
    GriglieProgetto& g = p->Griglie();
    g.btnDettaglioZona_Click();
    g.btnDettaglioCalid_Click();
    EXPECT_TRUE(DialoghiFinti::chiamate.isEmpty());

    Zone({{1000, 900, 3}, {500, 900, 3}});
    ScriviGenerale("FabbisognoTotaleEdificio", 1800);
    p->DataDatiGenerali().Refresh();
    p->DataDatiZone().Refresh();
    p->DataDatiCalid().Refresh();
    p->DataDatiZone().ImpostaRigaCorrente(1);
    p->DataDatiCalid().ImpostaRigaCorrente(1);
    const qint64 idZona = p->DataDatiZone().Rs()["ID"].Lungo();
    const qint64 idCalid = p->DataDatiCalid().Rs()["ID"].Lungo();
    g.btnDettaglioZona_Click();
    g.btnDettaglioCalid_Click();
    EXPECT_EQ(DialoghiFinti::chiamate, QStringList({QString("zona %1 1800").arg(idZona),
                                                    QString("calid %1 0 0").arg(idCalid)}));
    EXPECT_DOUBLE_EQ(Generale("FabbisognoTotaleEdificio").toDouble(), 1900);
}

// The grids show their columns in order, with captions in the language
// of the window.
TEST_F(Griglie, ColumnsAndCaptionsFollowTheLanguage)
{
    Zone({{1000, 900, 3}});
    auto p = Apri(true);
    app::IMPOSTAZIONI.LINGUA = 1000;
    p->CambiaLingua();
    EXPECT_EQ(ColonneVisibili(p->grdDatiZone()),
              QStringList({"Zone", "Description", "Cross section surface  [m²]", "Zone height [m]",
                           "Temp. [°C]", "Thermal load [W]"}));
    EXPECT_EQ(ColonneVisibili(p->grdDatiCalid()),
              QStringList({"Zone", "Description", "Model", "Type", "Nr. of strips", "Length [m]",
                           "Panels height [m]", "Output [W]", "Thermal load [W]"}));
    EXPECT_EQ(ColonneVisibili(p->grdDatiTubi()),
              QStringList({"Junctions", "Length", "Correction", "Bends", "Description", "DN",
                           "Water Flow", "V", "Bal. P. Drop", "RP P. Drop", "Piping P. Drop",
                           "Beyond P. Drop"}));
    EXPECT_EQ(p->Griglie().lblDatiZone()->text(), "Zone data");
    // Reading the rows again keeps the layout.
    p->DataDatiZone().Refresh();
    EXPECT_EQ(ColonneVisibili(p->grdDatiZone()).size(), 6);
}

namespace
{

class GriglieDisegno : public ProgettoFixture
{
protected:
    QString DescrizioneZona(const mProgetto& p, const QString& id) const
    {
        for (const QString& e : Sezione(p.NomeDBGraficoMAIN, "E"))
            if (e.section('|', 0, 0) == id)
                return e.section('|', 2, 2);
        return QString();
    }
    static QStringList Evidenziati(mProgetto& p)
    {
        QStringList r;
        for (const auto& e : p.DBC().StatoDellaVista().evidenziati)
            r << e.id;
        return r;
    }
};

} // namespace

// On the data pages the zone of the current grid row is marked on the
// drawing, and only that one.
TEST_F(GriglieDisegno, CurrentRowMarksItsZone)
{
    auto p = Apri(false);
    QString id[2];
    for (int i = 0; i < 2; ++i) {
        double x = 10.0 * i, y = 0;
        p->AgganciaPuntoAlLocale(x, y);
        double x2 = x + 10, y2 = 10;
        ASSERT_TRUE(p->CreaZonaDaPoligono(x2, y2, id[i], "o", "t"));
    }
    p->sdOptions_BtnClick(2);
    p->DataDatiZone().ImpostaRigaCorrente(1);
    EXPECT_EQ(DescrizioneZona(*p, id[1]), "POLYGON   1");
    EXPECT_EQ(DescrizioneZona(*p, id[0]), "POLYGON   7");
    EXPECT_EQ(p->IDZonaEvidenziata, id[1]);

    p->sdOptions_BtnClick(3);
    p->DataDatiCalid().ImpostaRigaCorrente(1);
    p->DataDatiCalid().ImpostaRigaCorrente(0);
    EXPECT_EQ(DescrizioneZona(*p, id[0]), "POLYGON   1");
    EXPECT_EQ(DescrizioneZona(*p, id[1]), "POLYGON   7");
    EXPECT_EQ(p->IDZonaEvidenziata, id[0]);

    // The drawing page gives every zone its own style; rows change nothing.
    p->sdOptions_BtnClick(1);
    p->DataDatiZone().ImpostaRigaCorrente(1);
    EXPECT_EQ(DescrizioneZona(*p, id[0]), "POLYGON   1");
    EXPECT_EQ(DescrizioneZona(*p, id[1]), "POLYGON   1");
}

// On the calculation page the lines of the current segment are
// highlighted; a segment without lines highlights nothing and the last
// highlighted one is remembered.
TEST_F(GriglieDisegno, CurrentPipeSegmentIsHighlighted)
{
    Apri(false)->close();
    {
        db::Database d(FileLavoro());
        for (int tratto : {1, 2, 3})
            d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto, TipoDiRete) VALUES (?, 2)",
                      {tratto});
        d.Execute("INSERT INTO DatiIDGraficiTubi (ID_Tratto, id_grafico) VALUES "
                  "(1, 'L1'), (1, 'L2'), (3, 'L3')");
    }
    auto p = Apri(true);
    p->sdOptions_BtnClick(6);
    EXPECT_EQ(Evidenziati(*p), QStringList({"L1", "L2"}));
    EXPECT_EQ(p->TrattoEvidenziato, 1);
    p->DataDatiTubazioni().ImpostaRigaCorrente(1);
    EXPECT_TRUE(Evidenziati(*p).isEmpty());
    EXPECT_EQ(p->TrattoEvidenziato, 1);
    p->DataDatiTubazioni().ImpostaRigaCorrente(2);
    EXPECT_EQ(Evidenziati(*p), QStringList({"L3"}));
    EXPECT_EQ(p->TrattoEvidenziato, 3);
    // Off the calculation page a row change highlights nothing.
    p->sdOptions_BtnClick(5);
    p->DataDatiTubazioni().ImpostaRigaCorrente(0);
    EXPECT_EQ(p->TrattoEvidenziato, 3);
}

// A length cell opened and left as it was shown keeps its stored value
// whole; a length typed in the language's sign is stored.
TEST_F(Griglie, ALengthCellLeftAsShownKeepsItsValueWhole)
{
    const double lunghezza = 8.0678938356164;
    {
        db::Database d(FileLavoro());
        d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto, TipoDiRete, NomeTubo, DNTubo, "
                  "LunghezzaTot) VALUES (1, 2, 'Acciaio', 'DN 20', ?)",
                  {lunghezza});
    }
    auto p = Apri(true);
    QTableView* g = p->grdDatiTubi();
    auto* m = qobject_cast<db::ModelloTabella*>(g->model());
    ASSERT_NE(m, nullptr);
    const QModelIndex cella = m->index(0, m->Colonna("LunghezzaTot"));
    QAbstractItemDelegate* delegato = g->itemDelegateForIndex(cella);
    ASSERT_NE(delegato, nullptr);
    const auto letta = [&] {
        return db::Database(FileLavoro())
            .Valore("SELECT LunghezzaTot FROM DatiTubiCalcolo")
            .toDouble();
    };
    std::unique_ptr<QWidget> editor(delegato->createEditor(g->viewport(), {}, cella));
    auto* riga = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(riga, nullptr);
    delegato->setEditorData(riga, cella);
    EXPECT_EQ(riga->text(), "8,067893836");
    delegato->setModelData(riga, m, cella);
    EXPECT_EQ(letta(), lunghezza);
    riga->setText("9,5");
    delegato->setModelData(riga, m, cella);
    EXPECT_EQ(letta(), 9.5);
}
