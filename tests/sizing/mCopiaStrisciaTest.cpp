/*
 * Exercises the copy dialog by mode. Mode 1, given a zone id, lists the other zones and copies a
 * zone's data and its simplified-calculation elements onto the edited zone. Mode 2, given a strip
 * row id, lists the other strip rows and copies the strip choice. Rows are inserted directly, then
 * the dialog is loaded with the file, source id and mode. The tests check its list recordset,
 * which grid is hidden, the captions and the fields written. A SHA-256 hash of the whole file
 * taken before and after shows whether Cancel or an empty list wrote anything.
 */
#include "Colonne.h"
#include "ZonaFixture.h"

#include "app/TabellaStringhe.h"
#include "db/Recordset.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using sizing::mCopiaStriscia;

class mCopiaStrisciaTest : public ZonaFixture
{
protected:
    // Every strip gets width 0.6, 4 lines, TipoDiCalcolo 2 and length 30. ModelloBreve is the
    // first three letters of the model ("Alpha" gives "Alp"), which later shows that this field is
    // not copied.
    qint32 AggiungiStriscia(qint32 zona, const QString& modello, double resa)
    {
        db::Database d(file);
        d.Execute("INSERT INTO DatiCalidorane (IDZona, Modello, ModelloBreve, LarghezzaStriscia, "
                  "NLinee, Orientamento, TipoDiCalcolo, lblQuantLinee, lblAndataRitorno, "
                  "TipoAndataRitorno, ValoreY, Resa, LunghezzaLinee) "
                  "VALUES (?, ?, ?, 0.6, 4, 'Along X', 2, '4 lines', 'B', 1, 2, ?, 30)",
                  {zona, modello, modello.left(3), resa});
        return d.Valore("SELECT max(ID) FROM DatiCalidorane").toInt();
    }

    // The file, source id and mode are set before Form_Load, which is the order these tests rely
    // on for the list to be filled.
    std::unique_ptr<mCopiaStriscia> Copia(qint32 id, int modo)
    {
        auto c = std::make_unique<mCopiaStriscia>();
        c->SetNomeProgetto(file);
        c->SetIdSRC(id);
        c->SetModo(modo);
        c->Form_Load();
        return c;
    }

    // The listed IDs in the list's order.
    static QList<qint32> Elenco(mCopiaStriscia& c)
    {
        // Rows are read by index with ValoreRiga rather than by moving the cursor.
        QList<qint32> ids;
        db::Recordset& rs = c.dbDatiCalidSrc().Rs();
        for (int r = 0; r < rs.RecordCount(); ++r)
            ids << rs.ValoreRiga(r, rs.IndiceCampo("ID")).toInt();
        return ids;
    }

    QByteArray Impronta() const
    {
        // Equal hashes before and after an action mean the file's bytes did not change.
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};

// The edited row is left out even though z3 has no strip, and only s2 is offered for s1.
TEST_F(mCopiaStrisciaTest, TheEditedRowIsNeverListed)
{
    const qint32 z1 = AggiungiZona({1, 100, 4, 1, 0});
    const qint32 z2 = AggiungiZona({2, 100, 4, 1, 0});
    const qint32 z3 = AggiungiZona({3, 100, 4, 1, 0});
    const qint32 s1 = AggiungiStriscia(z1, "Alpha", 1);
    const qint32 s2 = AggiungiStriscia(z2, "Beta", 2);
    // In mode 1 the source id is a zone id.
    auto zone = Copia(z2, 1);
    EXPECT_EQ(Elenco(*zone), (QList<qint32>{z1, z3}));
    EXPECT_EQ(zone->lblCaption->text(), app::CaricaTesto(24));
    EXPECT_EQ(zone->windowTitle(), app::CaricaTesto(20));
    EXPECT_FALSE(zone->grdElencoZone->isHidden());
    EXPECT_TRUE(zone->grdElencoCalid->isHidden());
    auto strisce = Copia(s1, 2);
    EXPECT_EQ(Elenco(*strisce), QList<qint32>{s2});
    EXPECT_EQ(strisce->lblCaption->text(), app::CaricaTesto(21));
    EXPECT_TRUE(strisce->grdElencoZone->isHidden());
    EXPECT_EQ(strisce->cmdCopia->text(), app::CaricaTesto(6));
    EXPECT_EQ(strisce->cmdAnnulla->text(), app::CaricaTesto(13));
}

TEST_F(mCopiaStrisciaTest, ZoneDataAndElementRowsAreCopiedKeepingTheZonesOwnGeometry)
{
    // Runs once with two source elements and once with none. The database is rebuilt each pass so
    // the second pass starts without the first one's rows.
    for (int elementiOrigine : {2, 0}) {
        SCOPED_TRACE(elementiOrigine);
        dialogo.reset();
        QFile::remove(file);
        app::CreaMaster(file);
        // The destination is 80 m² and 4 m high; the source is 50 m², 6.5 m high, method 3, needs
        // 4321 and has percentage 35.
        const qint32 dest = AggiungiZona({1, 80, 4, 1, 100});
        const qint32 orig = AggiungiZona({2, 50, 6.5, 3, 4321, 0, 35});
        {
            db::Database d(file);
            d.Execute("UPDATE DatiZone SET SPiantaZonaCS = 50, AltezzaZonaCS = 6.5, "
                      "RicambiZonaCS = 0.5, DTZonaCS = 20, QTotaleZonaCS = 568.75, "
                      "Temperatura = 16 WHERE ID = ?",
                      {orig});
        }
        // The destination's own element is replaced: after the copy it holds exactly the source's
        // rows, and none when the source has none.
        AggiungiElemento(dest, "Insulated roof", 0.35, "South", 1, 1, 0);
        for (int i = 0; i < elementiOrigine; ++i)
            AggiungiElemento(orig, "Double glazing", 2.8, "North", 10 + i, 20, 672 + 67 * i);
        auto c = Copia(dest, 1);
        c->cmdCopia_Click();
        EXPECT_TRUE(c->ChiusoConOK());
        for (const char* campo : {"Descrizione", "Altezza CL", "Temperatura", "Fabbisogno",
                                  "SPiantaZonaCS", "AltezzaZonaCS", "RicambiZonaCS", "DTZonaCS",
                                  "QTotaleZonaCS", "PercentualeCC", "TipoDiCalcolo"})
            EXPECT_EQ(Valore(dest, campo), Valore(orig, campo)) << campo;
        // Geometry stays the destination's own: number 1, area 80 and LatoX 80 / 10 = 8. Both
        // volumes become 80 × 6.5 = 520, the copied height times this zone's area, even though the
        // source's VolumeZonaCB was 0.
        EXPECT_EQ(Numero(dest, "Zona"), 1);
        EXPECT_EQ(Numero(dest, "Sup_pianta"), 80);
        EXPECT_EQ(Numero(dest, "LatoX"), 8);
        EXPECT_DOUBLE_EQ(Numero(dest, "VolumeZona"), 520);
        EXPECT_DOUBLE_EQ(Numero(dest, "VolumeZonaCB"), 520);
        db::Database d(file);
        // Ordered by rowid so the copies line up with insertion order: Sup 10 and 11, and
        // Fabbisogno 672 and 739.
        db::Recordset rs(d,
                         "SELECT Struttura, Sup, Fabbisogno FROM ZoneCalcSemplificato "
                         "WHERE IDZona = ? ORDER BY rowid",
                         {dest});
        ASSERT_EQ(rs.RecordCount(), elementiOrigine);
        for (int i = 0; i < elementiOrigine; ++i, rs.MoveNext()) {
            EXPECT_EQ(rs["Struttura"].Testo(), "Double glazing");
            EXPECT_DOUBLE_EQ(rs["Sup"].Reale(), 10 + i);
            EXPECT_DOUBLE_EQ(rs["Fabbisogno"].Reale(), 672 + 67 * i);
        }
        // The source zone keeps its elements.
        EXPECT_EQ(ContaElementi(orig), elementiOrigine);
    }
}

TEST_F(mCopiaStrisciaTest, StripDataCopiesTheChoiceAndKeepsTheResults)
{
    const qint32 z1 = AggiungiZona({1, 100, 4, 1, 0});
    const qint32 z2 = AggiungiZona({2, 100, 4, 1, 0});
    const qint32 dest = AggiungiStriscia(z1, "Alpha", 1111);
    const qint32 orig = AggiungiStriscia(z2, "Beta", 2222);
    {
        db::Database d(file);
        // The source differs from the destination in every field that is expected to be copied.
        d.Execute("UPDATE DatiCalidorane SET LarghezzaStriscia = 0.9, NLinee = 6, "
                  "Orientamento = 'Along Y', TipoAndataRitorno = 3, ValoreY = 1, "
                  "TipoDiCalcolo = 4, lblQuantLinee = '6 lines', lblAndataRitorno = 'D' "
                  "WHERE ID = ?",
                  {orig});
    }
    auto c = Copia(dest, 2);
    c->cmdCopia_Click();
    EXPECT_TRUE(c->ChiusoConOK());
    db::Database d(file);
    auto campo = [&](qint32 id, const QString& f) {
        return d.Valore(QStringLiteral("SELECT \"%1\" FROM DatiCalidorane WHERE ID = ?").arg(f),
                        {id});
    };
    for (const char* f : {"Modello", "LarghezzaStriscia", "NLinee", "Orientamento", "TipoDiCalcolo",
                          "lblQuantLinee", "lblAndataRitorno", "TipoAndataRitorno", "ValoreY"})
        EXPECT_EQ(campo(dest, f), campo(orig, f)) << f;
    // These fields stay the destination's own: the short name "Alp" rather than "Bet", Resa 1111
    // and its zone.
    EXPECT_EQ(campo(dest, "ModelloBreve").toString(), "Alp");
    EXPECT_DOUBLE_EQ(campo(dest, "Resa").toDouble(), 1111);
    EXPECT_EQ(campo(dest, "IDZona").toInt(), z1);
}

TEST_F(mCopiaStrisciaTest, CancelAndAnEmptyListWriteNothing)
{
    const qint32 z1 = AggiungiZona({1, 100, 4, 1, 0});
    // A project with one zone leaves the list empty and disables Copy. Clicking it anyway neither
    // closes with OK nor writes.
    auto sola = Copia(z1, 1);
    EXPECT_FALSE(sola->cmdCopia->isEnabled());
    const QByteArray prima = Impronta();
    sola->cmdCopia_Click();
    EXPECT_FALSE(sola->ChiusoConOK());
    EXPECT_EQ(Impronta(), prima);

    AggiungiZona({2, 50, 6, 3, 999});
    // The hash is taken after the second zone is inserted, so only the dialog's own writes could
    // change it.
    const QByteArray conDue = Impronta();
    auto c = Copia(z1, 1);
    EXPECT_TRUE(c->cmdCopia->isEnabled());
    c->cmdAnnulla_Click();
    EXPECT_FALSE(c->ChiusoConOK());
    EXPECT_EQ(Impronta(), conDue);
}

TEST_F(mCopiaStrisciaTest, DoubleClickOnTheListCopiesAtOnce)
{
    const qint32 z1 = AggiungiZona({1, 100, 4, 1, 0});
    AggiungiZona({2, 50, 6, 1, 999});
    const qint32 z3 = AggiungiZona({3, 50, 6, 1, 333});
    auto c = Copia(z1, 1);
    // The list holds z2 and then z3, so row 1 is z3, whose need of 333 must arrive on z1.
    const QModelIndex riga = c->grdElencoZone->model()->index(1, 0);
    c->grdElencoZone->setCurrentIndex(riga);
    emit c->grdElencoZone->doubleClicked(riga);
    EXPECT_TRUE(c->ChiusoConOK());
    EXPECT_DOUBLE_EQ(Numero(z1, "Fabbisogno"), 333);
    EXPECT_EQ(Valore(z1, "Descrizione"), Valore(z3, "Descrizione"));
}

// The strip list shows each model's name whole (the archive's longest, in
// German), in all ten languages.
TEST_F(mCopiaStrisciaTest, TheModelsAreShownWholeInEveryLanguage)
{
    const qint32 z1 = AggiungiZona({1, 100, 4, 1, 0});
    const qint32 z2 = AggiungiZona({2, 100, 4, 1, 0});
    const qint32 id = AggiungiStriscia(z1, "Deckenstrahlband KV 1500", 900);
    AggiungiStriscia(z2, "Deckenstrahlband KV 1500", 900);
    // Ten languages, 0 to 9000 in steps of 1000. The dialog is shown and events processed so its
    // layout exists before the columns are measured.
    for (int lingua = 0; lingua <= 9000; lingua += 1000) {
        SCOPED_TRACE(lingua);
        app::IMPOSTAZIONI.LINGUA = lingua;
        auto c = Copia(id, 0);
        c->show();
        QApplication::processEvents();
        QTableView* lista = c->findChild<QTableView*>("grdElencoCalid");
        ASSERT_NE(lista, nullptr);
        const QStringList tagliate = testsupport::ColonneTagliate(*lista);
        EXPECT_TRUE(tagliate.isEmpty()) << tagliate.join(" | ").toStdString();
    }
    // Puts back the fixture's language for the rest of the test.
    app::IMPOSTAZIONI.LINGUA = 1000;
}
