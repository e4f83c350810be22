/*
 * Tests the sub-zone dialog against a real project file. Each test calls Apri, which adds a zone
 * and its sub-zone rows to the file and loads the dialog on them. The test then edits cells
 * through the grid's model, presses toolbar buttons by index, or calls the check directly. It
 * reads back the cells, the stored rows, the queued messages and the calls recorded on a Finestre
 * object. Tests that expect a message queue the answer with Prevedi before the action that shows
 * it.
 */
#include "Colonne.h"
#include "ZonaFixture.h"

#include "app/TabellaStringhe.h"
#include "db/Recordset.h"
#include "sizing/ModelloSottozone.h"
#include "sizing/mDatiSottozone.h"

#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <vector>

using sizing::mDatiSottozone;

namespace
{

// Serves as both the project and the strip-data interface of the dialog, so one object records
// every call the dialog makes through either. Each DefinisciSottozone call is kept as a list of
// its four arguments, and the other two calls are counted.
struct Finestre : sizing::ProgettoSottozone, sizing::DatiCalidSottozone {
    int modificato = 0, chiusa = 0;
    QList<QVariantList> definizioni;
    bool DefinisciSottozone(qint32 zona, qint32 calid, const QString& id, qint16 o) override
    {
        // Kept in call order so a test can compare the exact arguments of the first call, as the
        // drawing test does with zone, 77, "E7" and the orientation.
        definizioni << QVariantList{zona, calid, id, o};
        return true;
    }
    void SettaModificato() override { ++modificato; }
    void ChiudiPerDisegno() override { ++chiusa; }
};

} // namespace

class mDatiSottozoneTest : public ZonaFixture
{
protected:
    // A zone with sides 30 m (X) and 10 m (Y), its sub-zones (length, strip
    // length) in order, and the dialog on it.
    mDatiSottozone& Apri(const std::vector<std::pair<double, int>>& sottozone,
                         qint16 orientamento = 1)
    {
        // The zone's graphic id is set to E7 and the strip id passed to the dialog is 77, the
        // values the drawing test expects back from DefinisciSottozone.
        zona = AggiungiZona({1, 300, 4, 1, 0});
        db::Database d(file);
        d.Execute("UPDATE DatiZone SET id_grafico = 'E7' WHERE ID = ?", {zona});
        // Progressivo runs from 1 in the order the pairs are given, so row 0 of the grid is the
        // first pair.
        int n = 1;
        for (const auto& [lunghezza, calid] : sottozone)
            d.Execute("INSERT INTO DatiSottozone (IDZona, Progressivo, Lunghezza, LunghezzaCalid) "
                      "VALUES (?, ?, ?, ?)",
                      {zona, n++, lunghezza, calid});
        // Replacing the old dialog lets a test call Apri again after resetting the file, as the
        // list-check and language tests do.
        sotto = std::make_unique<mDatiSottozone>();
        sotto->SetOrientamento(orientamento);
        sotto->SetIDZona(zona);
        sotto->SetIDCalid(77);
        sotto->SetNomeProgetto(file);
        sotto->SetProgetto(&finestre);
        sotto->SetDatiCalid(&finestre);
        sotto->SetModificatoDati(true); // the load clears it
        sotto->Form_Load();
        return *sotto;
    }

    // Reads the cell by the column's field name, through the edit role, so the value comes back as
    // a number rather than display text.
    QVariant Cella(int riga, const char* campo)
    {
        auto* m = sotto->grdSottozone->model();
        return m->index(riga, sotto->Modello().Colonna(campo)).data(Qt::EditRole);
    }
    // Goes through the model's setData, so a refused value returns false and leaves the cell as it
    // was.
    bool Scrivi(int riga, const char* campo, const QString& testo)
    {
        auto* m = sotto->grdSottozone->model();
        return m->setData(m->index(riga, sotto->Modello().Colonna(campo)), testo);
    }
    QString Valore(const char* sql) const
    {
        return db::Database(file).Valore(QLatin1String(sql)).toString();
    }
    // Sorted by Progressivo, so a deleted middle row shows as a gap, for example {1, 3}.
    QList<int> Progressivi() const
    {
        db::Database d(file);
        db::Recordset rs(d, "SELECT Progressivo FROM DatiSottozone ORDER BY Progressivo");
        QList<int> l;
        for (; !rs.EOF_(); rs.MoveNext())
            l << rs["Progressivo"].Intero();
        return l;
    }

    qint32 zona = 0;
    Finestre finestre;
    std::unique_ptr<mDatiSottozone> sotto;
};

TEST_F(mDatiSottozoneTest, TypedLengthsAreRaisedToTheirMinimum)
{
    struct Caso {
        const char* campo;
        const char* testo;
        double atteso;
    };
    // The minimums seen here are 3 for a length and 2 for a strip. "2,5" is raised to 3 and "1" to
    // 2. A comma is read as a decimal point, and a strip is kept whole, so "7,4" becomes 7.
    const Caso casi[] = {{"Lunghezza", "2,5", 3},    {"Lunghezza", "8.5", 8.5},
                         {"LunghezzaCalid", "1", 2}, {"LunghezzaCalid", "7,4", 7},
                         {"Lunghezza", "11", 11},    {"LunghezzaCalid", "10", 10},
                         {"Progressivo", "5", 5}};
    mDatiSottozone& d = Apri({{10, 7}});
    // Loading clears the flag set by Apri, and only the accepted edits below set it again.
    EXPECT_FALSE(d.ModificatoDati());
    for (const Caso& c : casi) {
        EXPECT_TRUE(Scrivi(0, c.campo, c.testo)) << c.testo;
        EXPECT_DOUBLE_EQ(Cella(0, c.campo).toDouble(), c.atteso) << c.testo;
    }
    EXPECT_TRUE(d.ModificatoDati());
    Scrivi(0, "Lunghezza", "8.5");
    // With a length of 8.5 the largest strip is Int(8.5 - 1) = 7, so the strip of 7 written next
    // is accepted with no message.
    EXPECT_EQ(Cella(0, "LunghMax").toInt(), 7);
    Scrivi(0, "LunghezzaCalid", "7");
    EXPECT_EQ(Testi(), QString());
}

TEST_F(mDatiSottozoneTest, APanelLongerThanItsSubZoneTakesIsRefusedWithTheRangeWhenTyped)
{
    // Sub-zone 1 is 4 m long: its panel takes at most Int(4 - 1) = 3 m.
    mDatiSottozone& d = Apri({{4, 2}, {10, 5}});
    QString dopo;
    // exec blocks in its own event loop, so the edits and the Exit press run from a zero-delay
    // timer inside that loop.
    QTimer::singleShot(0, &d, [&] {
        testsupport::Messaggi().Prevedi(platform::rOK);
        // The message shows the allowed range 2 ... 3, and the stored strip length stays at its
        // earlier 2.
        EXPECT_FALSE(Scrivi(0, "LunghezzaCalid", "6"));
        dopo = Valore("SELECT LunghezzaCalid FROM DatiSottozone WHERE Progressivo = 1");
        EXPECT_TRUE(Scrivi(0, "LunghezzaCalid", "3"));
        d.tlbOpzioni_BtnClick(0);
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_EQ(Testi(), app::CaricaTesto(758) + " 1 " + app::CaricaTesto(759) + "\n" +
                           app::CaricaTesto(901) + " 2 ... 3 | ");
    EXPECT_EQ(dopo, "2") << "nothing stored before the refusal";
    EXPECT_EQ(Valore("SELECT LunghezzaCalid FROM DatiSottozone WHERE Progressivo = 1"), "3");
    EXPECT_TRUE(d.ChiusoConOK());
}

TEST_F(mDatiSottozoneTest, BadLengthsAreRefusedNamingTheColumn)
{
    mDatiSottozone& d = Apri({{10, 7}});
    // Each bad text is refused with one message naming the caption of the column it went to. The
    // cells keep 10 and 7 afterwards, and the data is not marked as changed.
    for (const auto& [campo, chiave, testo] : {std::tuple{"Lunghezza", 705, "abc"},
                                               {"Lunghezza", 705, "-4"},
                                               {"LunghezzaCalid", 706, "1e6"},
                                               {"LunghezzaCalid", 706, "99999"},
                                               {"Progressivo", 704, "0"}}) {
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        EXPECT_FALSE(Scrivi(0, campo, testo)) << testo;
        ASSERT_EQ(NumeroMessaggi(), 1) << testo;
        EXPECT_TRUE(Testi().contains(sizing::NomeCampo(chiave))) << Testi().toStdString();
    }
    EXPECT_DOUBLE_EQ(Cella(0, "Lunghezza").toDouble(), 10);
    EXPECT_EQ(Cella(0, "LunghezzaCalid").toInt(), 7);
    EXPECT_FALSE(d.ModificatoDati());
}

TEST_F(mDatiSottozoneTest, TheCheckOfTheList)
{
    struct Caso {
        const char* nome;
        std::vector<std::pair<double, int>> sottozone;
        qint16 orientamento;
        bool valida;
        QString messaggio;
        double lunghTot;
    };
    // The zone's X side is 30 and its Y side 10, and orientation 2 measures against Y. Lengths 10
    // + 12 + 8 = 30 fit, while 10 + 12 + 9 = 31 and 5 + 6 = 11 do not. The total strip length is
    // the sum of the strips, 7 + 9 + 5 = 21. In the "over the longest" case sub-zone 2 allows at
    // most Int(8.5 - 1) = 7. An empty list passes with a total of 0.
    const Caso casi[] = {
        {"fits the side", {{10, 7}, {12, 9}, {8, 5}}, 1, true, {}, 21},
        {"exactly the side", {{10, 7}, {12, 9}, {8, 5}}, 1, true, {}, 21},
        {"longer than the side", {{10, 7}, {12, 9}, {9, 5}}, 1, false, app::CaricaTesto(699), 0},
        {"longer than the Y side", {{5, 3}, {6, 3}}, 2, false, app::CaricaTesto(699), 0},
        {"strip within the longest", {{8.5, 7}, {10, 5}}, 1, true, {}, 12},
        {"strip over the longest",
         {{10, 5}, {8.5, 8}},
         1,
         false,
         app::CaricaTesto(758) + " 2 " + app::CaricaTesto(759) + "\n" + app::CaricaTesto(901) +
             " 2 ... 7",
         0},
        {"one sub-zone", {{10, 5}}, 1, false, app::CaricaTesto(718), 0},
        {"one never edited", {{10, 5}, {0, 0}}, 1, false, app::CaricaTesto(700), 0},
        {"strip too short", {{10, 1}, {10, 5}}, 1, false, app::CaricaTesto(757), 0},
        {"none", {}, 1, true, {}, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case needs a fresh file, because Apri adds another zone and more sub-zone rows on
        // every call.
        sotto.reset();
        QFile::remove(file);
        app::CreaMaster(file);
        testsupport::Messaggi().Azzera();
        if (!c.messaggio.isEmpty())
            testsupport::Messaggi().Prevedi(platform::rOK);
        mDatiSottozone& d = Apri(c.sottozone, c.orientamento);
        EXPECT_EQ(d.ControllaSottozone(), c.valida);
        EXPECT_EQ(Testi(), c.messaggio.isEmpty() ? QString() : c.messaggio + " | ");
        if (c.valida)
            EXPECT_DOUBLE_EQ(d.LunghTotCalid(), c.lunghTot);
    }
}

TEST_F(mDatiSottozoneTest, ALastStripOverFiftyMetresWarnsAndCloses)
{
    sotto.reset();
    // The Y side is raised to 100 after loading. The first Exit refuses strip 52 on a 20 m
    // sub-zone, whose range ends at Int(20 - 1) = 19. After the length becomes 60 the strip fits,
    // so Exit warns once, closes accepted and marks the project changed once.
    mDatiSottozone& d = Apri({{5, 3}, {20, 52}}, 2);
    db::Database(file).Execute("UPDATE DatiZone SET LatoY = 100");
    testsupport::Messaggi().Prevedi(platform::rOK);
    d.tlbOpzioni_BtnClick(0);
    EXPECT_EQ(Testi(), app::CaricaTesto(758) + " 2 " + app::CaricaTesto(759) + "\n" +
                           app::CaricaTesto(901) + " 2 ... 19 | ");
    testsupport::Messaggi().Azzera();
    Scrivi(1, "Lunghezza", "60");
    testsupport::Messaggi().Prevedi(platform::rOK);
    d.tlbOpzioni_BtnClick(0);
    EXPECT_EQ(Testi(), app::CaricaTesto(760) + " | ");
    EXPECT_TRUE(d.ChiusoConOK());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(finestre.modificato, 1);
}

TEST_F(mDatiSottozoneTest, ExitAndTheCloseBoxStayOpenOnAFailedCheck)
{
    // A single sub-zone fails the check, so neither Exit nor the close box closes the dialog, and
    // each shows one message.
    mDatiSottozone& d = Apri({{10, 5}});
    testsupport::Messaggi().Prevedi(platform::rOK);
    d.tlbOpzioni_BtnClick(0);
    EXPECT_FALSE(d.ChiusoConOK());
    EXPECT_NE(d.result(), QDialog::Accepted);
    testsupport::Messaggi().Prevedi(platform::rOK);
    d.reject();
    EXPECT_EQ(NumeroMessaggi(), 2);
    EXPECT_EQ(finestre.modificato, 0);
    // Deleting the lone sub-zone lets the dialog close, and the row is marked.
    d.tlbOpzioni_BtnClick(4);
    d.tlbOpzioni_BtnClick(0);
    EXPECT_TRUE(d.ChiusoConOK());
    EXPECT_EQ(finestre.modificato, 1);
}

TEST_F(mDatiSottozoneTest, NewSubZonesContinueTheNumbering)
{
    mDatiSottozone& d = Apri({{10, 7}, {10, 7}, {5, 3}});
    // Row 1 is the second sub-zone. Deleting it leaves a gap, and button 3 then numbers the new
    // row 4, one past the highest number, with a length of 0.
    d.grdSottozone->setCurrentIndex(d.grdSottozone->model()->index(1, 2));
    d.tlbOpzioni_BtnClick(4);
    EXPECT_EQ(Progressivi(), (QList<int>{1, 3}));
    d.tlbOpzioni_BtnClick(3);
    EXPECT_EQ(Progressivi(), (QList<int>{1, 3, 4}));
    EXPECT_EQ(d.dbDatiSottozone().Rs()["Progressivo"].Intero(), 4);
    EXPECT_DOUBLE_EQ(d.dbDatiSottozone().Rs()["Lunghezza"].Reale(), 0);
    EXPECT_TRUE(d.ModificatoDati());
    const QList<int> prima = Progressivi();
    // Buttons 1 and 2 leave the stored rows unchanged and show no message.
    d.tlbOpzioni_BtnClick(1);
    d.tlbOpzioni_BtnClick(2);
    EXPECT_EQ(Progressivi(), prima);
    EXPECT_EQ(Testi(), QString());
}

TEST_F(mDatiSottozoneTest, TheDrawingTakesOverOnlyAfterYes)
{
    // Button 5 asks first. A No changes nothing. A Yes hands the zone, the strip, the graphic id
    // and the orientation to the drawing side and closes, without checking the list and without
    // setting ChiusoConOK.
    mDatiSottozone& d = Apri({{10, 5}}, 2); // an invalid list: no check on this road
    testsupport::Messaggi().Prevedi(platform::rNo);
    d.tlbOpzioni_BtnClick(5);
    EXPECT_TRUE(finestre.definizioni.isEmpty());
    EXPECT_EQ(finestre.chiusa, 0);
    testsupport::Messaggi().Prevedi(platform::rSi);
    d.tlbOpzioni_BtnClick(5);
    ASSERT_EQ(NumeroMessaggi(), 2);
    EXPECT_EQ(testsupport::Messaggi().Messaggi()[0].testo,
              app::CaricaTesto(698) + '\n' + app::CaricaTesto(86));
    EXPECT_EQ(finestre.chiusa, 1);
    ASSERT_EQ(finestre.definizioni.size(), 1);
    EXPECT_EQ(finestre.definizioni[0], (QVariantList{zona, 77, QString("E7"), 2}));
    EXPECT_FALSE(d.ChiusoConOK());
}

TEST_F(mDatiSottozoneTest, ADatabaseFailureIsReportedAndTheDialogCloses)
{
    mDatiSottozone& d = Apri({{10, 5}, {10, 5}});
    // With the table gone the close fails in the database. It is reported once, the dialog still
    // hides, and its result is Rejected.
    db::Database(file).Execute("DROP TABLE DatiSottozone");
    testsupport::Messaggi().Prevedi(platform::rIgnora);
    d.reject();
    ASSERT_EQ(NumeroMessaggi(), 1);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.ChiusoConOK());
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(mDatiSottozoneTest, ShowsTheZoneAndItsSides)
{
    mDatiSottozone& d = Apri({{10, 5}, {10, 5}});
    EXPECT_EQ(d.lblNumeroZona->text(), "1");
    EXPECT_EQ(d.lblDescrizioneZona->text(), "Z-1");
    // The sides are shown with two decimals.
    EXPECT_EQ(d.lblLatoXZona->text(), "30.00");
    EXPECT_EQ(d.lblLatoYZona->text(), "10.00");
    EXPECT_EQ(d.windowTitle(), app::CaricaTesto(703));
    EXPECT_EQ(d.grdSottozone->model()->headerData(d.Modello().Colonna("LunghMax"), Qt::Horizontal),
              app::CaricaTesto(707));
}

// Every column shows its caption whole beside the scroll bar, in all ten languages.
TEST_F(mDatiSottozoneTest, TheColumnsShowTheirCaptionsWholeInEveryLanguage)
{
    // Steps LINGUA from 0 to 9000 by 1000. The rows are deleted after each pass because Apri
    // inserts the twelve sub-zones again, and LINGUA is set back to 1000 at the end.
    for (int lingua = 0; lingua <= 9000; lingua += 1000) {
        SCOPED_TRACE(lingua);
        app::IMPOSTAZIONI.LINGUA = lingua;
        // Enough sub-zones for the vertical scroll bar.
        mDatiSottozone& d = Apri({{10, 7},
                                  {10, 7},
                                  {5, 3},
                                  {6, 4},
                                  {7, 5},
                                  {8, 6},
                                  {9, 7},
                                  {4, 2},
                                  {3, 1},
                                  {2, 1},
                                  {5, 3},
                                  {6, 4}});
        d.show();
        QApplication::processEvents();
        const QStringList tagliate = testsupport::ColonneTagliate(*d.grdSottozone);
        EXPECT_TRUE(tagliate.isEmpty()) << tagliate.join(" | ").toStdString();
        d.hide();
        db::Database(file).Execute("DELETE FROM DatiSottozone");
    }
    app::IMPOSTAZIONI.LINGUA = 1000;
}
