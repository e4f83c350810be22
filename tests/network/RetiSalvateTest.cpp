/*
 * Tests that network trees survive being stored in DatiAnalisiReti and read back, and being copied
 * in memory. Descrivi flattens every stored property of a tree, depth first, into one text line
 * per segment, so two trees compare as lists of strings, while Righe does the same for the rows of
 * DatiTubiCalcolo. The fixture builds five populated trees and stores them in one transaction, and
 * the tests then check the round trip, the encoded lists, damaged rows, a failing save, the column
 * mapping, the independence of copies, and a very deep chain.
 */
#include "CalcoloFixture.h"
#include "PilaRidotta.h"

#include "network/CopiaReti.h"
#include "network/RetiSalvate.h"

using network::TrattiDalNodo;
using network::TrattoRete;

namespace
{

// Every stored property of two trees, depth first, as text.
QStringList Descrivi(const TrattiDalNodo& albero)
{
    QStringList righe;
    albero.PerOgniTratto([&](TrattoRete& t) {
        QStringList v;
        // The last field is the child count, or -1 when TrattiAValle is null, so a missing child
        // list and an empty one describe differently.
        v << QString::number(t.ID_Tratto) << QString::number(t.ID_TrattoPadre)
          << QString::number(t.XStart) << QString::number(t.YStart) << QString::number(t.XStop)
          << QString::number(t.YStop) << QString::number(t.Lunghezza, 'g', 17)
          << QString::number(t.CorrezLunghezza) << QString::number(t.Curve)
          << QString::number(t.AltreCurve) << QString::number(t.TrattoTerminale)
          << QString::number(t.Tipologia) << QString::number(t.PortataAValle, 'g', 17)
          << QString::number(t.DPAValle, 'g', 17) << QString::number(t.DPBilanciamento, 'g', 17)
          << QString::number(t.NodoIniziale) << QString::number(t.NodoFinale)
          << QString::number(t.Bilanciato) << QString::number(t.TuboImposto)
          << QString::number(t.IDTuboScelto) << QString::number(t.DPTubo, 'g', 17)
          << QString::number(t.Velocita, 'g', 17) << t.NomeTubo << t.DNTubo
          << QString::number(t.DITubo) << QString::number(t.DETubo)
          << QString::number(t.GiaAssegnato) << QString::number(t.IDUnivoco)
          << QString::number(t.TipoDiTratto) << QString::number(t.TipoNodoCollegato)
          << t.IDGraficoNodoEstremo << QString::number(t.DPAbbinamento, 'g', 17)
          << QString::number(t.DPTerminale, 'g', 17) << t.NumeroEstremoCollegato
          << t.NumeroEstremoCollegatoBAbb << t.IDGrafici().join('|')
          << QString::number(t.TrattiAValle ? t.TrattiAValle->Count() : -1);
        QStringList angoli;
        // Only the 180 angle slots with a non-zero count are listed, each as angle x count; an
        // angle of 90 held twice gives "90x2".
        for (qint16 a = 0; a < 180; ++a)
            if (t.GetNumAngoli(a))
                angoli << QStringLiteral("%1x%2").arg(a).arg(t.GetNumAngoli(a));
        // Properties are joined by ';' and followed by the angle list, so a difference in either
        // part changes the line.
        righe << v.join(';') + ';' + angoli.join(',');
    });
    return righe;
}

// Each field of each result row, as text, in ID_Tratto order, so two calculations can be compared
// field for field regardless of insertion order.
QStringList Righe(db::Database& d)
{
    QStringList righe;
    db::Recordset rs(d, QStringLiteral("SELECT * FROM DatiTubiCalcolo ORDER BY ID_Tratto"));
    for (int r = 0; r < rs.RecordCount(); ++r) {
        QStringList v;
        for (int c = 0; c < rs.FieldCount(); ++c)
            v << rs.ValoreRiga(r, c).toString();
        righe << v.join(';');
    }
    return righe;
}

} // namespace

class RetiSalvate : public CalcoloFixture
{
protected:
    // Supply and return with a branch, paired strips, a D series and a B
    // series: all five trees hold segments.
    void CinqueAlberi()
    {
        // The codes map each connection name to its kind, tying connections such as B1L and B2L1
        // to the BSE series used by the fifth tree.
        codici = {{"A", "A"},      {"R", "R"},     {"B1L", "BSE"}, {"B2L1", "BSE"},
                  {"B2L2", "BSE"}, {"B3L", "BSE"}, {"BA", "A"},    {"BR", "R"}};
        Striscia(2, 95.5, {{"PA", "PB1", "", "", 310}, {"PB2", "PR", "", "", 290}});
        Striscia(3, 95.5, {{"A", "R", "D1H3", "D1H4", 200}, {"", "", "D2H3", "D2H4", 210}});
        Striscia(4, 95.5,
                 {{"BA", "B1L", "", "", 100},
                  {"B2L1", "B2L2", "", "", 110},
                  {"B3L", "BR", "", "", 120}});
        // Trees 0 and 1 each get a root with two graphic IDs, two angle entries and a curve value,
        // plus three children with IDs offset by 10 on the second tree; this gives 4 + 4 + 1 + 2 +
        // 2 = 13 segments across five trees.
        for (int i = 0; i < 2; ++i) {
            TrattoRete& radice = Tratto(*reti[size_t(i)], 1 + 10 * i, qint16(2 + i), 20);
            radice.AddIDGrafico("T1");
            radice.AddIDGrafico("T2");
            radice.AddAngolo(90, 2);
            radice.AddAngolo(135, 1);
            radice.Curve = 3.75;
            Tratto(radice.Figli(), 2 + 10 * i, qint16(2 + i), 5, 2, i ? "PR" : "PA");
            Tratto(radice.Figli(), 3 + 10 * i, qint16(2 + i), 6, 3, i ? "R" : "A");
            Tratto(radice.Figli(), 4 + 10 * i, qint16(2 + i), 7, 4, i ? "BR" : "BA");
        }
        Tratto(*reti[2], 21, 4, 2, 2, "PB2", "PB1");
        Tratto(*reti[3], 31, 5, 3, 3, "D1H3", "D2H3");
        Tratto(*reti[3], 32, 6, 4, 3, "D1H4", "D2H4");
        Tratto(*reti[4], 41, 7, 2, 4, "B2L2", "B1L");
        Tratto(*reti[4], 42, 7, 5, 4, "B3L", "B2L1");
    }
    void Salva()
    {
        // The save runs inside a transaction and commits only if SalvaReti returns, so a throw
        // leaves the earlier rows in place, as GuastoASalvataggioMantieneLePrecedenti relies on.
        db::Transaction tx(*d);
        network::SalvaReti(*d, reti);
        tx.Commit();
    }
};

// Closing stores all five trees; reopening reads them back property for
// property, and a Recalculate on them writes the same rows as before.
TEST_F(RetiSalvate, CinqueAlberiTornanoUguali)
{
    CinqueAlberi();
    Calcola();
    // The result rows and tree descriptions are captured before the save, so they can be compared
    // with what the stored copy produces.
    const QStringList prima = Righe(*d);
    std::vector<QStringList> alberi;
    for (const auto& albero : reti)
        alberi.push_back(Descrivi(*albero));
    Salva();
    // The 13 rows are the segments built by CinqueAlberi, and the five distinct QualeRete values
    // are one per tree.
    EXPECT_EQ(d->Valore("SELECT count(*) FROM DatiAnalisiReti").toInt(), 13);
    EXPECT_EQ(d->Valore("SELECT count(DISTINCT QualeRete) FROM DatiAnalisiReti").toInt(), 5);

    QList<qint32> danneggiate;
    reti = network::CaricaReti(*d, &danneggiate);
    EXPECT_TRUE(danneggiate.isEmpty());
    for (size_t i = 0; i < reti.size(); ++i)
        EXPECT_EQ(Descrivi(*reti[i]), alberi[i]) << i;

    // With the results zeroed, the recalculation on the reloaded trees must rebuild exactly the
    // earlier rows, which proves that the stored trees carry everything the calculation needs.
    d->Execute("UPDATE DatiTubiCalcolo SET Portata = 0, DPTubo = 0, DPCalid = 0, "
               "DPValle = 0");
    Calcola(false);
    EXPECT_EQ(Righe(*d), prima);
    EXPECT_GT(reti[1]->Item(1).TrattiAValle->Item(2).DPAbbinamento,
              0); // D series kept
}

TEST_F(RetiSalvate, ListeCodificate)
{
    TrattoRete& t = Tratto(*reti[0], 1, 2, 1, 1, "A");
    // An empty ID list encodes as a single '*', and the angle list is always 180 count entries,
    // each ending in '*'.
    EXPECT_EQ(network::ComponiIDGraficiLinee(t), "*");
    EXPECT_EQ(network::ComponiAngoliLinee(t), QStringLiteral("0*").repeated(180));
    TrattoRete& u = Tratto(*reti[0], 2, 2, 1, 1, "B");
    u.AddIDGrafico(" x ");
    u.AddIDGrafico("y");
    u.AddAngolo(90, 3);
    // IDs are trimmed and each one is followed by '*', so " x " and "y" give "x*y*".
    EXPECT_EQ(network::ComponiIDGraficiLinee(u), "x*y*");
    EXPECT_EQ(network::ComponiAngoliLinee(u).section('*', 90, 90), "3");
    t.NomeTubo.clear();
    Salva();
    // An empty pipe name is stored as a single space, and it reads back as that space rather than
    // as an empty string.
    EXPECT_EQ(d->Valore("SELECT NomeTubo FROM DatiAnalisiReti").toString(), " ");
    EXPECT_EQ(d->Valore("SELECT id_graficiLinee FROM DatiAnalisiReti").toString(), "*");
    reti = network::CaricaReti(*d);
    ASSERT_EQ(reti[0]->Count(), 2);
    EXPECT_EQ(reti[0]->Item(2).IDGrafici(), QStringList({"x", "y"}));
    EXPECT_EQ(reti[0]->Item(2).GetNumAngoli(90), 3);
    EXPECT_EQ(reti[0]->Item(1).NomeTubo, " ");
    // The stored "*" reads back as no IDs at all, not as one empty ID.
    EXPECT_EQ(reti[0]->Item(1).UltimoIDGrafico(), 0);
    EXPECT_EQ(reti[0]->Item(1).GetIDGrafico(0), "");
}

// Damaged rows: Nulls read as defaults, lists read as far as they go, the
// row named; a row that names itself as its parent is read once.
TEST_F(RetiSalvate, RigheDanneggiate)
{
    // Row 1 lacks the trailing '*' and has a non-numeric angle, row 2 holds Nulls, row 3 is its
    // own parent, row 4 names tree 9, and row 5 is a valid root of tree 1.
    d->Execute("INSERT INTO DatiAnalisiReti (ID, ID_Padre, QualeRete, ID_Tratto, "
               "TrattoTerminale, id_graficiLinee, AngoliLinee) VALUES "
               "(1, -1, 0, 5, 0, 'a*b', '1*x*2*'), (2, 1, 0, NULL, 1, NULL, NULL), "
               "(3, 3, 0, 7, 0, '*', '*'), (4, -1, 9, 8, 1, '*', '*'), "
               "(5, -1, 1, 9, 1, 'c*', '0*0*')");
    d->Execute("UPDATE DatiAnalisiReti SET DPTubo = NULL, NomeTubo = NULL WHERE ID = 2");
    QList<qint32> danneggiate;
    reti = network::CaricaReti(*d, &danneggiate);
    // Only row 1, the one with the unreadable angle, is reported as damaged; Nulls, the
    // self-parent and the out-of-range tree are not reported.
    EXPECT_EQ(danneggiate, QList<qint32>({1}));
    ASSERT_EQ(reti[0]->Count(), 1);
    TrattoRete& radice = reti[0]->Item(1);
    EXPECT_EQ(radice.IDGrafici(), QStringList({"a", "b"}));
    // Angle 0 reads 1 and angle 2 reads 2, around the 'x' at angle 1.
    EXPECT_EQ(radice.GetNumAngoli(0), 1);
    EXPECT_EQ(radice.GetNumAngoli(2), 2);
    ASSERT_TRUE(radice.TrattiAValle);
    ASSERT_EQ(radice.TrattiAValle->Count(), 1);
    // The Null ID_Tratto of row 2 reads as 0.
    EXPECT_EQ(radice.TrattiAValle->Item(1).ID_Tratto, 0);
    EXPECT_EQ(radice.TrattiAValle->Item(1).NumeroEstremoCollegato, " ");
    EXPECT_EQ(reti[1]->Count(), 1);
    // Trees 2 to 4 stay empty because row 4's tree number 9 matches none of the five.
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(reti[size_t(i)]->Count(), 0);
}

// A failure while storing keeps the networks stored before.
TEST_F(RetiSalvate, GuastoASalvataggioMantieneLePrecedenti)
{
    CinqueAlberi();
    Salva();
    const int prima = d->Valore("SELECT count(*) FROM DatiAnalisiReti").toInt();
    // The trigger aborts at segment 32 in tree 3, after the rows of the earlier trees have already
    // been inserted in the same transaction.
    d->Execute("CREATE TRIGGER guasto BEFORE INSERT ON DatiAnalisiReti WHEN "
               "NEW.ID_Tratto = 32 "
               "BEGIN SELECT RAISE(ABORT, 'disk failure'); END");
    // The changed length must not reach the file, since the failed save rolls back to the stored
    // 20.
    reti[0]->Item(1).Lunghezza = 99;
    EXPECT_NE(testsupport::NumeroErrore([&] { Salva(); }), 0);
    EXPECT_EQ(d->Valore("SELECT count(*) FROM DatiAnalisiReti").toInt(), prima);
    EXPECT_EQ(d->Valore("SELECT Lunghezza FROM DatiAnalisiReti WHERE ID_Tratto = 1").toDouble(),
              20);
}

// Each property lands in its own column: a segment whose every property
// has a value of its own, and its child under its row. A diameter is
// stored as the decimal it was read from (16.1, not 16.1000003814697).
TEST_F(RetiSalvate, OgniValoreNellaSuaColonna)
{
    // From the expected row, the fourth argument becomes Lunghezza (12.5) and the third becomes
    // TipoDiTratto (3).
    TrattoRete& t = Tratto(*reti[1], 7, 3, 12.5);
    t.ID_TrattoPadre = 6;
    t.XStart = 1.25, t.YStart = 2.5, t.XStop = 3.75, t.YStop = 4.5;
    t.CorrezLunghezza = 0.75, t.Curve = 5.5, t.AltreCurve = 6.5;
    t.Tipologia = 9, t.PortataAValle = 123.4, t.DPAValle = 56.5, t.DPBilanciamento = 7.25;
    t.NodoIniziale = 11, t.NodoFinale = 12, t.Bilanciato = true, t.TuboImposto = true;
    t.IDTuboScelto = 13, t.DPTubo = 8.75, t.Velocita = 0.42, t.NomeTubo = "Steel DN 15";
    t.DNTubo = "DN 15", t.DITubo = 16.1f, t.DETubo = 21.3f, t.GiaAssegnato = true;
    t.IDUnivoco = 14, t.TipoNodoCollegato = -1, t.IDGraficoNodoEstremo = "E1";
    t.DPAbbinamento = 9.5, t.DPTerminale = 10.5, t.NumeroEstremoCollegato = "N1";
    t.NumeroEstremoCollegatoBAbb = "N2";
    t.AddIDGrafico("L1");
    t.AddAngolo(45, 12);
    TrattoRete& figlio = Tratto(t.Figli(), 8, 3, 2, 1, "R");
    Salva();
    QSqlQuery q = d->Interroga(
        "SELECT ID, ID_Padre, QualeRete, ID_Tratto, ID_TrattoPADRE, XStart, YStart, XStop, YStop, "
        "Lunghezza, CorrezLungh, Curve, AltreCurve, TrattoTerminale, Tipologia, PortataAValle, "
        "DPAValle, DPBilanciamento, NodoIniziale, NodoFinale, Bilanciato, TuboImposto, "
        "IDTuboScelto, DPTubo, Velocita, NomeTubo, DNTubo, DITubo, DETubo, GiaAssegnato, "
        "IDUnivoco, TipoDiTratto, TipoNodoCollegato, IDGraficoNodoEstremo, DPAbbinamento, "
        "DPTerminale, NumeroEstremoCollegato, NumeroEstremoCollegatoBAbb, id_graficiLinee, "
        "AngoliLinee FROM DatiAnalisiReti ORDER BY ID");
    ASSERT_TRUE(q.next());
    const qint64 id = q.value(0).toLongLong();
    QStringList valori;
    // Columns 1 to 38 run from ID_Padre to id_graficiLinee; the row's own ID, column 0, differs on
    // each save, and the angles in column 39 are checked apart.
    for (int c = 1; c < 39; ++c)
        valori << q.value(c).toString();
    // A root row stores ID_Padre as -1, and the diameters assigned as floats come back as 16.1 and
    // 21.3.
    EXPECT_EQ(valori.join(';'), "-1;1;7;6;1.25;2.5;3.75;4.5;12.5;0.75;5.5;6.5;0;9;123.4;56.5;7.25;"
                                "11;12;1;1;13;8.75;0.42;Steel DN 15;DN 15;16.1;21.3;1;14;3;-1;"
                                "E1;9.5;10.5;N1;N2;L1*");
    EXPECT_EQ(q.value(39).toString().section('*', 45, 45), "12");
    // Slot 45 holds the count 12, and there are 180 separators in all.
    EXPECT_EQ(q.value(39).toString().count('*'), 180);
    ASSERT_TRUE(q.next());
    // The child row links to its parent by the parent row's ID, not by ID_Tratto.
    EXPECT_EQ(q.value(1).toLongLong(), id);
    EXPECT_EQ(q.value(3).toInt(), 8);
    EXPECT_EQ(q.value(13).toInt(), 1);
    EXPECT_EQ(q.value(33).toString(), figlio.IDGraficoNodoEstremo);
    EXPECT_FALSE(q.next());
    q.finish();
}

// The copy kept while Calculate runs: every stored property of every
// segment, children in order, and none of its segments shared.
TEST_F(RetiSalvate, LaCopiaDelleRetiEUgualeEIndipendente)
{
    CinqueAlberi();
    Calcola();
    const network::RetiAnalizzate copie = network::CopiaReti(reti);
    for (size_t i = 0; i < reti.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_GT(reti[i]->Count(), 0);
        // Different pointers with equal descriptions: each tree is copied, not shared.
        EXPECT_NE(copie[i], reti[i]);
        EXPECT_EQ(Descrivi(*copie[i]), Descrivi(*reti[i]));
    }
    const QStringList prima = Descrivi(*reti[0]);
    // Clearing results and adding an ID and an angle on the copy must leave the original's
    // description unchanged.
    copie[0]->AzzeraCalcoliPrecedenti(true);
    copie[0]->Item(1).AddIDGrafico("T9");
    copie[0]->Item(1).AddAngolo(45, 1);
    EXPECT_EQ(Descrivi(*reti[0]), prima);
    EXPECT_NE(Descrivi(*copie[0]), prima);
}

// A chain of any length is copied on a small stack.
TEST(CopiaReti, UnaCatenaLungaSuUnaPilaRidotta)
{
    network::TrattiDalNodo albero;
    network::TrattoRete* t = &albero.Add();
    constexpr int lunghezza = 100000;
    // Builds a chain of 100000 segments with one child each, so any copy or teardown that recursed
    // per level would need a deep stack.
    for (int i = 1; i < lunghezza; ++i) {
        t->ID_Tratto = i;
        t = &t->Figli().Add();
    }
    t->ID_Tratto = lunghezza;
    t->TrattoTerminale = true;
    std::shared_ptr<network::TrattiDalNodo> copia;
    ASSERT_TRUE(SuPilaRidotta([&] { copia = network::CopiaAlbero(albero); }));
    int n = 0;
    // Walks the copy while each level has exactly one segment, checking that the IDs run 1, 2, …
    // in order.
    for (const network::TrattiDalNodo* l = copia.get(); l && l->Count() == 1;
         l = l->Item(1).TrattiAValle.get())
        EXPECT_EQ(l->Item(1).ID_Tratto, ++n);
    EXPECT_EQ(n, lunghezza);
    // Destroying the copy also runs inside SuPilaRidotta, so freeing the chain is held to the same
    // small stack as copying it.
    EXPECT_TRUE(SuPilaRidotta([&] { copia.reset(); }));
}
