/*
 * Tests the simplified heat-loss calculation of the zone dialog. Two free functions are checked
 * first against hand-computed numbers; the fixture class then types element rows through the
 * grid's model as a user would, runs the page's calculate button and reads the stored element
 * losses from ZoneCalcSemplificato and the zone totals from DatiZone. Other tests cover refused
 * cells, confirmed deletion, a structure missing from the archive, the width of list texts in each
 * language and the decimal sign of the air-change list. Messages are captured by
 * testsupport::Messaggi, whose answer each test sets beforehand with Prevedi.
 */
#include "Colonne.h"
#include "ZonaFixture.h"

#include "app/TabellaStringhe.h"
#include "sizing/CalcoloSemplificato.h"
#include "sizing/ElenchiArchivio.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using sizing::mDatiZona;

// The loss is coefficient × transmittance × area × temperature difference, rounded to whole watts
// with halves away from zero: 0.5 gives 1, 2.4 gives 2, 2.5 gives 3, and 1.15 × 5.8 × 12.5 × 25 =
// 2084.375 gives 2084.
TEST(CalcoloSemplificato, ElementLossIsRoundedToWholeWattsHalfAwayFromZero)
{
    struct Caso {
        double coeff, u, sup, dt, atteso;
    };
    const Caso casi[] = {{1, 0.25, 2, 1, 1},          {1, 1, 2.4, 1, 2},
                         {1, 1, 2.5, 1, 3},           {1.2, 0.45, 100, 20, 1080},
                         {1.15, 5.8, 12.5, 25, 2084}, {1, 0, 10, 20, 0}};
    for (const Caso& c : casi)
        EXPECT_DOUBLE_EQ(sizing::PerditaElemento(c.coeff, c.u, c.sup, c.dt), c.atteso)
            << c.coeff << " " << c.u << " " << c.sup << " " << c.dt;
    // 0.35 × 50 × 3 × 0.5 × 20 = 525; the room cases below use the same factor, such as 0.35 × 200
    // × 6 × 1 × 25 = 10500.
    EXPECT_DOUBLE_EQ(sizing::Ventilazione(50, 3, 0.5, 20), 525);
}

class CalcoloSemplificatoTest : public ZonaFixture
{
protected:
    struct Elemento {
        const char* struttura;
        // Exposure, area and difference are also kept as typed text, so commas and empty cells go
        // through the grid's own parsing.
        const char* trasmittanza; // typed after the structure; nullptr keeps the archive's
        const char* esposizione;
        const char* sup;
        const char* dt;
    };

    // Adds a row through the page's button and types its cells in the
    // grid's model, in the order the designer would.
    static void Scrivi(mDatiZona& d, const Elemento& e)
    {
        // The button appends the new row, so it is the last row of the model.
        d.cmdAggiungiElemento_Click();
        auto* m = d.grdCalcoloSemplificato->model();
        const int riga = m->rowCount() - 1;
        // Looks up the column by the recordset's field name, relying on the grid's model having
        // the recordset's column order.
        auto cella = [&](const char* campo, const char* testo) {
            int colonna = -1;
            for (int c = 0; c < m->columnCount(); ++c)
                if (d.dbCalcSemplificato().Rs().FieldName(c) == campo)
                    colonna = c;
            ASSERT_GE(colonna, 0) << campo;
            EXPECT_TRUE(m->setData(m->index(riga, colonna), QString::fromUtf8(testo))) << testo;
        };
        // The structure goes in first because picking it fills the archive's transmittance; a
        // typed transmittance afterwards replaces that value.
        cella("Struttura", e.struttura);
        if (e.trasmittanza)
            cella("Trasmittanza", e.trasmittanza);
        cella("Sup", e.sup);
        cella("DT", e.dt);
        cella("CoefEsposizione", e.esposizione);
    }

    // The loss stored on each element row of the zone, in the recordset's order.
    QList<double> Perdite(qint32 zona) const
    {
        db::Database d(file);
        db::Recordset rs(d, "SELECT Fabbisogno FROM ZoneCalcSemplificato WHERE IDZona = ?", {zona});
        QList<double> l;
        for (; !rs.EOF_(); rs.MoveNext())
            l << rs["Fabbisogno"].Valore().toDouble();
        return l;
    }
};

TEST_F(CalcoloSemplificatoTest, RoomsAgainstHandComputedLosses)
{
    struct Stanza {
        const char* nome;
        std::vector<Elemento> elementi;
        const char *s, *h, *ricambi, *dt;
        QList<double> perdite;
        double ventilazione, totale;
    };
    const Stanza stanze[] = {
        {"hall",
         {{"Insulated masonry", nullptr, "North", "100", "20"},
          {"Double glazing", nullptr, "South", "10", "20"}},
         "50",
         "3",
         "0.5",
         "20",
         {1080, 560},
         525,
         2165},
        {"store with a typed transmittance and no ventilation",
         {{"Insulated roof", "0,25", "Horizontal / not exposed", "2", "1"}},
         "",
         "",
         "",
         "",
         {1},
         0,
         1},
        {"workshop",
         {{"Uninsulated metal sheet", nullptr, "East", "12,5", "25"},
          {"Floor on ground", nullptr, "horizontal / NOT exposed", "200", "10"}},
         "200",
         "6",
         "1",
         "25",
         {2084, 1200},
         10500,
         13784},
    };
    // Each room begins from a new master file; the dialog and its data are released before the
    // file is removed.
    for (const Stanza& st : stanze) {
        SCOPED_TRACE(st.nome);
        dialogo.reset();
        dataZone.reset();
        QFile::remove(file);
        app::CreaMaster(file);
        const qint32 z1 = AggiungiZona({1, 100, 4, 1, 0});
        mDatiZona& d = Apri(z1);
        // The fourth option shows page 3, yet the zone's stored calculation type becomes 4.
        d.OptCalcOption[3]->click();
        EXPECT_EQ(d.PaginaMostrata(), 3);
        for (const Elemento& e : st.elementi)
            Scrivi(d, e);
        d.txtSPianta->setText(st.s);
        d.txtAltezza->setText(st.h);
        d.cmbRicambi->setEditText(st.ricambi);
        d.txtDT->setText(st.dt);
        d.cmdAggiornaSemplificato->click();
        // The totals add up: 1080 + 560 + 525 = 2165 and 2084 + 1200 + 10500 = 13784; the store's
        // empty ventilation fields give 0.
        EXPECT_EQ(Perdite(z1), st.perdite);
        EXPECT_DOUBLE_EQ(Numero(z1, "QTotaleZonaCS"), st.ventilazione);
        EXPECT_DOUBLE_EQ(Numero(z1, "Fabbisogno"), st.totale);
        EXPECT_EQ(Numero(z1, "TipoDiCalcolo"), 4);
        EXPECT_EQ(d.lblFabbisognoCS->text(), QString::number(st.totale));
        // An empty Testi() means no message was shown.
        EXPECT_EQ(Testi(), QString());
    }
}

TEST_F(CalcoloSemplificatoTest, PickingAStructureFillsItsTransmittanceAndATypedOneReplacesIt)
{
    const qint32 z1 = AggiungiZona({1, 100, 4, 4, 0});
    mDatiZona& d = Apri(z1);
    // Only the structure is typed, so the row keeps the archive's 5.7.
    Scrivi(d, {"Single glazing", nullptr, "", "", ""});
    db::Database db(file);
    EXPECT_DOUBLE_EQ(
        db.Valore("SELECT Trasmittanza FROM ZoneCalcSemplificato WHERE IDZona = ?", {z1})
            .toDouble(),
        5.7);
    Scrivi(d, {"Single glazing", "4,9", "West", "1", "10"});
    // The first row has no area or difference, so its loss is 0.
    EXPECT_EQ(Perdite(z1), (QList<double>{0, 54})); // 1.1 x 4.9 x 1 x 10 = 53.9
}

TEST_F(CalcoloSemplificatoTest, CalculateWithoutElementsWritesNothing)
{
    // The zone starts with a requirement of 321 and, below, a ventilation loss of 77; with no
    // element rows, calculate shows text 514 without an icon and leaves both unchanged.
    const qint32 z1 = AggiungiZona({1, 100, 4, 4, 321});
    db::Database(file).Execute("UPDATE DatiZone SET QTotaleZonaCS = 77");
    mDatiZona& d = Apri(z1);
    d.txtSPianta->setText("50");
    testsupport::Messaggi().Prevedi(platform::rOK);
    d.cmdAggiornaSemplificato_Click();
    ASSERT_EQ(NumeroMessaggi(), 1);
    EXPECT_EQ(testsupport::Messaggi().Messaggi()[0].testo, app::CaricaTesto(514));
    EXPECT_EQ(testsupport::Messaggi().Messaggi()[0].icona, platform::Icona::Nessuna);
    EXPECT_DOUBLE_EQ(Numero(z1, "Fabbisogno"), 321);
    EXPECT_DOUBLE_EQ(Numero(z1, "QTotaleZonaCS"), 77);
}

TEST_F(CalcoloSemplificatoTest, ARowNeverComputedCountsZero)
{
    const qint32 z1 = AggiungiZona({1, 100, 4, 4, 0});
    // The first row has no exposure and no stored loss; the second stores 300.
    AggiungiElemento(z1, "Insulated roof", 0.35, QVariant(), 100, 20, QVariant());
    AggiungiElemento(z1, "Insulated roof", 0.35, "South", 10, 10, 300);
    mDatiZona& d = Apri(z1);
    d.txtSPianta->setText("10");
    d.txtAltezza->setText("2");
    d.cmbRicambi->setEditText("1");
    d.txtDT->setText("10");
    d.cmdAggiornaSemplificato_Click();
    // 0.35 × 10 × 2 × 1 × 10 = 70, and 70 + 300 = 370, so the row never computed adds nothing to
    // the total.
    EXPECT_DOUBLE_EQ(Numero(z1, "QTotaleZonaCS"), 70);
    EXPECT_DOUBLE_EQ(Numero(z1, "Fabbisogno"), 370);
}

TEST_F(CalcoloSemplificatoTest, StructureMissingFromTheArchiveStopsCalculate)
{
    const qint32 z1 = AggiungiZona({1, 100, 4, 4, 55});
    // A structure name the archive does not list stops the calculation with one message that
    // starts with text 903 and names the structure column and the missing name; both totals keep
    // their earlier values.
    AggiungiElemento(z1, "Marble of a lost catalogue", 1, "South", 10, 10, 100);
    db::Database(file).Execute("UPDATE DatiZone SET QTotaleZonaCS = 77");
    mDatiZona& d = Apri(z1);
    testsupport::Messaggi().Prevedi(platform::rOK);
    d.cmdAggiornaSemplificato_Click();
    ASSERT_EQ(NumeroMessaggi(), 1);
    EXPECT_TRUE(Testi().startsWith(app::CaricaTesto(903)));
    EXPECT_TRUE(Testi().contains(sizing::NomeCampo(108)));
    EXPECT_TRUE(Testi().contains("Marble of a lost catalogue"));
    EXPECT_DOUBLE_EQ(Numero(z1, "Fabbisogno"), 55);
    EXPECT_DOUBLE_EQ(Numero(z1, "QTotaleZonaCS"), 77);
}

TEST_F(CalcoloSemplificatoTest, BadCellsAreRefusedNamingTheColumn)
{
    struct Caso {
        const char* campo;
        int didascalia;
        const char* testo;
    };
    // Each bad text is paired with the caption number of its column, which the refusal message
    // must contain along with the text itself.
    const Caso casi[] = {{"Sup", 112, "abc"},
                         {"Sup", 112, "-4"},
                         {"DT", 113, "1e9"},
                         {"Trasmittanza", 110, "500"},
                         {"Struttura", 108, "Straw hut"},
                         {"CoefEsposizione", 111, "Up"}};
    const qint32 z1 = AggiungiZona({1, 100, 4, 4, 0});
    AggiungiElemento(z1, "Insulated roof", 0.35, "South", 10, 10, 35);
    mDatiZona& d = Apri(z1);
    auto* m = d.grdCalcoloSemplificato->model();
    for (const Caso& c : casi) {
        // Messages are cleared before each case so that exactly one is counted for it.
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        const int colonna = d.dbCalcSemplificato().Rs().IndiceCampo(c.campo);
        EXPECT_FALSE(m->setData(m->index(0, colonna), QString(c.testo))) << c.testo;
        ASSERT_EQ(NumeroMessaggi(), 1) << c.testo;
        EXPECT_TRUE(Testi().contains(sizing::NomeCampo(c.didascalia))) << Testi().toStdString();
        EXPECT_TRUE(Testi().contains(c.testo)) << c.testo;
    }
    // After every refusal the row is unchanged: its loss stays 35 and its stored structure, area
    // and difference read back as before.
    EXPECT_EQ(Perdite(z1), QList<double>{35});
    db::Database db(file);
    EXPECT_EQ(db.Valore("SELECT Struttura || '/' || Sup || '/' || DT FROM ZoneCalcSemplificato")
                  .toString(),
              "Insulated roof/10.0/10.0");
}

TEST_F(CalcoloSemplificatoTest, DeletingARowAsksFirst)
{
    const qint32 z1 = AggiungiZona({1, 100, 4, 4, 0});
    AggiungiElemento(z1, "Insulated roof", 0.35, "South", 10, 10, 35);
    AggiungiElemento(z1, "Insulated roof", 0.35, "South", 20, 10, 70);
    mDatiZona& d = Apri(z1);
    // Row 0 is the 10 m² element with a loss of 35.
    d.grdCalcoloSemplificato->setCurrentIndex(d.grdCalcoloSemplificato->model()->index(0, 1));
    // Answering No keeps both rows; the second attempt, answered Yes, removes row 0 and leaves
    // only the 70 W element.
    testsupport::Messaggi().Prevedi(platform::rNo);
    d.cmdEliminaElemento_Click();
    EXPECT_EQ(ContaElementi(z1), 2);
    testsupport::Messaggi().Prevedi(platform::rSi);
    d.cmdEliminaElemento_Click();
    EXPECT_EQ(Perdite(z1), QList<double>{70});
    ASSERT_EQ(NumeroMessaggi(), 2);
    // The second message, the confirmed one, is checked for its text, title and Yes/No buttons.
    const auto& m = testsupport::Messaggi().Messaggi()[1];
    EXPECT_EQ(m.testo, app::CaricaTesto(120));
    EXPECT_EQ(m.titolo, app::CaricaTesto(121));
    EXPECT_EQ(m.pulsanti, platform::Pulsanti::SiNo);
}

// The element grid shows the longest structure and exposure of the archive
// whole, in all ten languages.
TEST_F(CalcoloSemplificatoTest, TheLongestListTextsAreShownWholeInEveryLanguage)
{
    // Keeps the first description of greatest length; it is returned as UTF-8 because Elemento
    // holds char pointers and Scrivi reads them with fromUtf8.
    const auto piuLungo = [](const std::vector<sizing::VoceElenco>& elenco) {
        QString t;
        for (const auto& v : elenco)
            if (v.descr.size() > t.size())
                t = v.descr;
        return t.toUtf8();
    };
    for (int lingua = 0; lingua <= 9000; lingua += 1000) {
        SCOPED_TRACE(lingua);
        app::IMPOSTAZIONI.LINGUA = lingua;
        const sizing::ElenchiArchivio elenchi(app::IMPOSTAZIONI.ARCHIVIOTH, lingua);
        const QByteArray struttura = piuLungo(elenchi.Strutture());
        const QByteArray esposizione = piuLungo(elenchi.Esposizioni());
        // A new zone for each language, numbered lingua / 1000 + 1.
        mDatiZona& d = Apri(AggiungiZona({lingua / 1000 + 1, 100, 4, 1, 0}));
        d.OptCalcOption[3]->click();
        Scrivi(d, {struttura.constData(), nullptr, esposizione.constData(), "10", "20"});
        // The dialog is shown and events processed so that the grid's columns have real widths
        // before the truncated ones are listed.
        d.show();
        QApplication::processEvents();
        const QStringList tagliate = testsupport::ColonneTagliate(*d.grdCalcoloSemplificato);
        EXPECT_TRUE(tagliate.isEmpty()) << tagliate.join(" | ").toStdString();
        d.hide();
    }
    // The language is left at 1000 after the loop.
    app::IMPOSTAZIONI.LINGUA = 1000;
}

// Each row of the air-change list writes its rate with the decimal sign of
// the language its description uses (the archive's description begins with
// the same rate), and the rate kept by the box reads the same way; the rate
// chosen is stored as a number.
TEST_F(CalcoloSemplificatoTest, TheAirChangeListUsesOneDecimalSignTheLanguages)
{
    for (int lingua = 0; lingua <= 9000; lingua += 1000) {
        SCOPED_TRACE(lingua);
        app::IMPOSTAZIONI.LINGUA = lingua;
        const qint32 zona = AggiungiZona({lingua / 1000 + 1, 100, 4, 4, 0});
        // A stored rate of 1.5 lets the box's kept text show the language's sign: "1.5" under
        // 1000, "1,5" under the others.
        db::Database(file).Execute("UPDATE DatiZone SET RicambiZonaCS = 1.5 WHERE ID = ?", {zona});
        mDatiZona& d = Apri(zona);
        const QAbstractItemModel* elenco = d.cmbRicambi->model();
        ASSERT_GT(elenco->rowCount(), 3);
        const QString segno = lingua == 1000 ? "." : ",";
        int decimali = 0;
        for (int r = 0; r < elenco->rowCount(); ++r) {
            const QString valore = elenco->index(r, 0).data().toString();
            const QString descrizione = elenco->index(r, 1).data().toString();
            EXPECT_TRUE(descrizione.startsWith(valore + ' '))
                << valore.toStdString() << " | " << descrizione.toStdString();
            // Counts the list rows whose value contains the sign; three must have one.
            decimali += valore.contains(segno);
        }
        EXPECT_EQ(decimali, 3) << "0.3, 0.5 and 1.5";
        EXPECT_EQ(d.cmbRicambi->currentText(), "1" + segno + "5");
        // With KV_FOTO set, a picture of the German list as it opens.
        if (const QString foto = qEnvironmentVariable("KV_FOTO");
            lingua == 3000 && !foto.isEmpty()) {
            d.OptCalcOption[3]->click();
            d.show();
            d.cmbRicambi->showPopup();
            QApplication::processEvents();
            d.cmbRicambi->view()->window()->grab().save(foto + "/ricambi-de.png");
            d.cmbRicambi->hidePopup();
            d.hide();
        }

        d.cmbRicambi->setCurrentIndex(0); // 0.3
        // Whatever sign the list shows, the rate stored after the toolbar's first button is the
        // number 0.3.
        d.tlbOpzioni_BtnClick(0);
        EXPECT_DOUBLE_EQ(Numero(zona, "RicambiZonaCS"), 0.3);
    }
    app::IMPOSTAZIONI.LINGUA = 1000;
}
