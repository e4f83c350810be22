/*
 * Tests the data control, which opens a record source on a database file, keeps a current row,
 * binds widgets to fields and exposes a table model over the same rows. Each test builds a fresh
 * fixture file with CreaDbProva, then sets the database name and record source, then calls Refresh
 * before it uses the recordset, the model or any binding. The recordset, the model and a linked
 * view share one current row. Moving the recordset, choosing a row in the view or editing a cell
 * moves the others too. RigaCambiata and RigaAggiornata report these changes by signal.
 */
#include "db/DataControl.h"
#include "DbFixture.h"
#include "db/Errori.h"
#include "db/ModelloTabella.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

using db::Database;
using db::DataControl;

namespace
{

// The join puts each strip row beside its zone's Zona and orders the rows by zone. The fixture has
// three zones with one strip row each, so the join gives three rows, and row 2 is zone 3's strip
// row. Every DatiCalidorane field is shown, so that table is the one its edits go to.
const char* kJoin = "SELECT DatiCalidorane.*, DatiZone.Zona FROM DatiCalidorane INNER JOIN DatiZone"
                    " ON DatiCalidorane.IDZona = DatiZone.ID ORDER BY DatiZone.Zona";

TEST(DataControl, RefreshOpensTheSourceOnItsFirstRow)
{
    DataControl dati;
    dati.SetDatabaseName(CreaDbProva());
    dati.SetRecordSource("SELECT * FROM DatiZone ORDER BY Zona DESC");
    int riga = 0;
    // The lambda counts RigaCambiata signals. Refresh gives the first, and a MoveNext on the
    // control's own recordset gives the second, so the signal follows recordset moves as well as
    // Refresh.
    QObject::connect(&dati, &DataControl::RigaCambiata, [&] { ++riga; });
    dati.Refresh();
    EXPECT_EQ(dati.RigaCorrente(), 0);
    // ORDER BY Zona DESC puts zone 3 first, so the row that Refresh makes current has Zona 3.
    EXPECT_EQ(dati.Rs()["Zona"].Intero(), 3);
    EXPECT_EQ(riga, 1);
    dati.Rs().MoveNext();
    EXPECT_EQ(riga, 2);
    // A new source with a bound value takes effect on the next Refresh. Zona = 2 picks one of the
    // three fixture zones, so the count is 1.
    dati.SetRecordSource("SELECT * FROM DatiZone WHERE Zona = ?", {2});
    dati.Refresh();
    EXPECT_EQ(dati.Rs().RecordCount(), 1);
}

TEST(DataControl, MissingDatabaseFailsCleanly)
{
    DataControl dati;
    // The file is not there. Refresh throws platform::Errore and leaves the control closed, with
    // no current row (-1).
    dati.SetDatabaseName(testsupport::CartellaTemporanea() + "/manca.dat");
    dati.SetRecordSource("DatiZone");
    EXPECT_THROW(dati.Refresh(), platform::Errore);
    EXPECT_FALSE(dati.Aperto());
    EXPECT_EQ(dati.RigaCorrente(), -1);
}

TEST(DataControl, BoundWidgetsFollowTheRowAndWriteOnlyTheirEdits)
{
    const QString p = CreaDbProva();
    DataControl dati;
    dati.SetDatabaseName(p);
    dati.SetRecordSource("SELECT * FROM DatiZone ORDER BY Zona");
    dati.Refresh();
    QLineEdit descrizione;
    QLabel area;
    QCheckBox mostra;
    // Field names bind without regard to case ("descrizione" finds Descrizione). Binding on an
    // open control fills each widget at once from zone 1's row: Z-1, 10.5, and the default 1 shown
    // as checked.
    dati.Associa(&descrizione, "descrizione");
    dati.Associa(&area, "Sup_pianta");
    dati.Associa(&mostra, "MostraSuddivisioni");
    EXPECT_EQ(descrizione.text(), "Z-1");
    EXPECT_EQ(area.text(), "10.5");
    EXPECT_TRUE(mostra.isChecked());

    dati.Rs().MoveNext(); // moving the recordset re-reads the widgets
    EXPECT_EQ(descrizione.text(), "Z-2");

    // Another connection changes the area; the widget only changes the name.
    Database(p).Execute("UPDATE DatiZone SET Sup_pianta = 99 WHERE Zona = 2");
    // Only the line edit and the check box are edited here. UpdateRecord writes just those two, so
    // the 99 that the other connection wrote to Sup_pianta is kept and is not replaced by the
    // label's older 20.
    descrizione.setText("Magazzino");
    mostra.setChecked(false);
    dati.UpdateRecord();
    Database d(p);
    EXPECT_EQ(d.Valore("SELECT Descrizione FROM DatiZone WHERE Zona = 2").toString(), "Magazzino");
    EXPECT_DOUBLE_EQ(d.Valore("SELECT Sup_pianta FROM DatiZone WHERE Zona = 2").toDouble(), 99);
    EXPECT_EQ(d.Valore("SELECT MostraSuddivisioni FROM DatiZone WHERE Zona = 2").toInt(), 0);

    // A label set by code is a pending edit too; its text is what is stored.
    area.setText("12,35");
    // The label holds "12,35" with a comma, and it is stored as the number 12.35.
    dati.UpdateRecord();
    EXPECT_DOUBLE_EQ(d.Valore("SELECT Sup_pianta FROM DatiZone WHERE Zona = 2").toDouble(), 12.35);

    // UpdateControls shows what another path wrote into the row.
    d.Execute("UPDATE DatiZone SET Descrizione = 'Nuovo' WHERE Zona = 2");
    // The widget keeps its own text until UpdateControls reads the row again. After that call, the
    // widget, the recordset field and the model cell at row 1 (zone 2) all show the new value.
    EXPECT_EQ(descrizione.text(), "Magazzino");
    dati.UpdateControls();
    EXPECT_EQ(descrizione.text(), "Nuovo");
    EXPECT_EQ(dati.Rs()["Descrizione"].Testo(), "Nuovo");
    EXPECT_EQ(dati.Modello()
                  ->data(dati.Modello()->index(1, dati.Modello()->Colonna("Descrizione")))
                  .toString(),
              "Nuovo");
}

TEST(DataControl, ModelColumnsByFieldName)
{
    DataControl dati;
    dati.SetDatabaseName(CreaDbProva());
    dati.SetRecordSource(kJoin);
    dati.Refresh();
    auto* m = dati.Modello();
    EXPECT_EQ(m->rowCount(), 3);
    // Colonna finds a column by field name without regard to case ("zona" finds Zona), and it
    // returns -1 for a name that is not there.
    const int zona = m->Colonna("zona");
    const int modello = m->Colonna("Modello");
    ASSERT_GE(zona, 0);
    ASSERT_GE(modello, 0);
    EXPECT_EQ(m->Colonna("Nessuna"), -1);
    // Row 1 in kJoin order is zone 2, and its strip row's Modello is M2.
    EXPECT_EQ(m->data(m->index(1, modello)).toString(), "M2");
    m->ImpostaIntestazione("Modello", "Modello CL");
    EXPECT_EQ(m->headerData(modello, Qt::Horizontal).toString(), "Modello CL");
    // ImpostaFormato sets how one column is shown. Zone 1's NLinee is 1*2 = 2, and with this
    // formatter it shows as "2.0".
    m->ImpostaFormato("NLinee",
                      [](const QVariant& v) { return QString::number(v.toDouble(), 'f', 1); });
    EXPECT_EQ(m->data(m->index(0, m->Colonna("NLinee"))).toString(), "2.0");
    // Modello belongs to the base table, so its cells are editable. Zona comes from the joined
    // DatiZone, so its cells are not.
    EXPECT_TRUE(m->flags(m->index(0, modello)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(0, zona)) & Qt::ItemIsEditable);
}

TEST(DataControl, GridEditsTheBaseTableThroughAJoin)
{
    const QString p = CreaDbProva();
    DataControl dati;
    dati.SetDatabaseName(p);
    dati.SetRecordSource(kJoin);
    dati.Refresh();
    auto* m = dati.Modello();
    QList<int> aggiornata;
    QObject::connect(&dati, &DataControl::RigaAggiornata, [&](int r) { aggiornata << r; });
    // setData on a base-table cell writes to the file at once. It also makes the row current and
    // emits RigaAggiornata with its index. Row 2 is zone 3, so the strip row with IDZona 3
    // changes.
    ASSERT_TRUE(m->setData(m->index(2, m->Colonna("Modello")), "Cambiato"));
    EXPECT_EQ(dati.RigaCorrente(), 2); // editing a cell makes its row current
    EXPECT_EQ(aggiornata, QList<int>({2}));
    EXPECT_EQ(Database(p).Valore("SELECT Modello FROM DatiCalidorane WHERE IDZona = 3").toString(),
              "Cambiato");
    // A cell from the joined table refuses the edit, and setData returns false.
    EXPECT_FALSE(m->setData(m->index(0, m->Colonna("Zona")), 7));

    QList<int> errori;
    QObject::connect(m, &db::ModelloTabella::ErroreScrittura,
                     [&](int n, const QString&) { errori << n; });
    // "tre" cannot become NLinee's DOUBLE, so setData returns false and ErroreScrittura carries
    // ConversioneDato.
    EXPECT_FALSE(m->setData(m->index(0, m->Colonna("NLinee")), "tre"));
    EXPECT_EQ(errori, QList<int>({db::codici::ConversioneDato}));

    // removeRows deletes the row in the file as well as in the model: three strip rows become two.
    ASSERT_TRUE(m->removeRows(0, 1));
    EXPECT_EQ(m->rowCount(), 2);
    EXPECT_EQ(Database(p).Valore("SELECT count(*) FROM DatiCalidorane").toInt(), 2);
}

TEST(DataControl, ViewAndControlShareTheCurrentRow)
{
    DataControl dati;
    dati.SetDatabaseName(CreaDbProva());
    dati.SetRecordSource("SELECT * FROM DatiZone ORDER BY Zona");
    dati.Refresh();
    QTableView vista;
    // After CollegaVista, the view's current index follows the control's current row, starting at
    // row 0.
    dati.CollegaVista(&vista);
    EXPECT_EQ(vista.currentIndex().row(), 0);
    // MoveLast on the recordset moves the view to row 2. The link works both ways: choosing row 1
    // in the view makes zone 2 the control's current row.
    dati.Rs().MoveLast();
    EXPECT_EQ(vista.currentIndex().row(), 2);
    vista.setCurrentIndex(dati.Modello()->index(1, 0));
    EXPECT_EQ(dati.RigaCorrente(), 1);
    EXPECT_EQ(dati.Rs()["Zona"].Intero(), 2);

    // A row added through the control's recordset shows in the grid and is current.
    dati.Rs().AddNew();
    dati.Rs()["Zona"] = 4;
    dati.Rs().Update();
    // After Update the model grows from three rows to four, and the view's current row is the
    // added one, index 3.
    EXPECT_EQ(dati.Modello()->rowCount(), 4);
    EXPECT_EQ(vista.currentIndex().row(), 3);
}

TEST(DataControl, YesNoColumnsAreCheckBoxes)
{
    const QString p = CreaDbProva();
    DataControl dati;
    dati.SetDatabaseName(p);
    dati.SetRecordSource("DatiZone");
    dati.Refresh();
    auto* m = dati.Modello();
    // BOOLEAN columns are shown as check boxes. The fixture's default 1 reads as Checked, and
    // unchecking zone 1's cell writes 0 to its row.
    const QModelIndex i = m->index(0, m->Colonna("MostraSuddivisioni"));
    EXPECT_EQ(m->data(i, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(m->flags(i) & Qt::ItemIsUserCheckable);
    ASSERT_TRUE(m->setData(i, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(Database(p).Valore("SELECT MostraSuddivisioni FROM DatiZone WHERE Zona = 1").toInt(),
              0);
}

} // namespace
