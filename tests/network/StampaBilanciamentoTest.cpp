#include "CalcoloFixture.h"

#include "network/StampaBilanciamento.h"

// The balancing table of one circuit of each connection type, worked out
// by hand from the terminal rows' balancing drops.
class StampaBilanciamento : public CalcoloFixture
{
protected:
    void Terminale(int rete, int tipo, const QString& estremo, const QString& nodi, double portata,
                   double dpBil)
    {
        d->Execute(QStringLiteral("INSERT INTO DatiTubiCalcolo (ID_Tratto, TipoDiRete, "
                                  "TipoEstremo, IDEstremo, Nodi, Portata, DPBil) VALUES "
                                  "(?, ?, ?, ?, ?, ?, ?)"),
                   {++riga, rete, tipo, estremo, nodi, portata, dpBil});
    }
    // A strip piece of zone 1; `calid` is its strip row.
    void Linea(int numero, int progressivo, const QString& a1, const QString& a2,
               const QVariant& calid = QVariant())
    {
        d->Execute(QStringLiteral("INSERT INTO LunghezzeStriscie (ID_Zona, ID_Calidorane, "
                                  "NumeroStriscia, Progr_DSerie, id_graficoAttacco1, "
                                  "id_graficoAttacco2) VALUES (1, ?, ?, ?, ?, ?)"),
                   {calid, numero, progressivo, a1, a2});
    }
    std::vector<std::tuple<QString, double, double>> Tabella()
    {
        std::vector<std::tuple<QString, double, double>> t;
        db::Recordset rs(*d, QStringLiteral("SELECT Tratto_andata, Portata, DPBil FROM "
                                            "StampaDPBilanciamento ORDER BY rowid"));
        for (int r = 0; r < rs.RecordCount(); ++r)
            t.emplace_back(rs.ValoreRiga(r, 0).toString(), rs.ValoreRiga(r, 1).toDouble(),
                           rs.ValoreRiga(r, 2).toDouble());
        return t;
    }
    // No terminal rows, strips or connection codes.
    void Svuota()
    {
        d->Execute(QStringLiteral("DELETE FROM DatiTubiCalcolo"));
        d->Execute(QStringLiteral("DELETE FROM LunghezzeStriscie"));
        codici.clear();
    }
    void Aggiorna()
    {
        db::Transaction tx(*d);
        network::AggiornaStampaDPBilanciamento(
            *d, [this](const QString& id) { return codici.value(id); });
        tx.Commit();
    }

    // One circuit of each type, written in an order that mixes them, with
    // supply and return at the two connections of a strip as the layout
    // draws them (and once at one shared connection); one supply terminal
    // of type 0 has no return partner. Paired by their order, that one
    // would shift the next circuit's label onto the wrong sum.
    void Circuiti()
    {
        Linea(1, 1, "D7", "");
        Linea(2, 1, "D0a", "D0r");
        Linea(7, 1, "D5a", "D5r");
        Linea(3, 1, "B1a", "B1r");
        for (int i = 1; i <= 3; ++i)
            Linea(4, i, QStringLiteral("E%1a").arg(i), QStringLiteral("E%1r").arg(i));
        codici = {{"E3a", "A"}, {"E3r", "R"}, {"E1a", "A"}};
        Linea(5, 1, "F1a", "F1b");
        Linea(5, 1, "F2a", "F2b");
        Linea(6, 0, "S3a", "S3r");

        Terminale(2, 2, "F1a ", "1 - 9", 60, 6); // type 2, id written with a blank
        Terminale(3, 2, "F2b", "9 - 2", 60, 4);
        Terminale(2, 0, "D7", "1 - 7", 70, 3);
        Terminale(2, 0, "D5a", "1 - 5", 50, 9); // no return terminal at its strip
        Terminale(3, 0, "D7", "7 - 2", 70, 1);
        Terminale(2, 0, "D0a", "1 - 4", 100, 30);
        Terminale(3, 0, "D0r", "4 - 2", 100, 12);
        Terminale(5, 3, "S3a", "6 - 3", 40, 99); // a header pipe, not a circuit end
        Terminale(3, 3, "S3r", "3 - 2", 40, 5);
        Terminale(2, 3, "S3a", "1 - 3", 40, 20);
        Terminale(2, 1, "B1a", "1 - 8", 80, 7);
        Terminale(3, 1, "B1r", "8 - 2", 80, 8);
        Terminale(2, 4, "E1a", "1 - 6", 90, 11);
        Terminale(3, 4, "E1r", "6 - 2", 90, 50); // the supplied strip's own return
        Terminale(3, 4, "E3r", "6 - 3", 90, 9);
    }

    qint32 riga = 0;
};

TEST_F(StampaBilanciamento, OneRowPerCircuitInBlocksZeroThreeOneFourTwo)
{
    Circuiti();
    Aggiorna();
    using R = std::tuple<QString, double, double>;
    EXPECT_EQ(Tabella(),
              (std::vector<R>{R{"1 - 4", 100, 42}, R{"1 - 7", 70, 4}, R{"1 - 3", 40, 25},
                              R{"1 - 8", 80, 15}, R{"1 - 6", 90, 20}, R{"1 - 9", 60, 10}}));
}

TEST_F(StampaBilanciamento, CircuitsWithoutPartnerOrSumGiveNoRow)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
    };
    const Caso casi[] = {
        {"sum of zero",
         [this] {
             Linea(1, 1, "D0", "");
             Terminale(2, 0, "D0", "1 - 2", 10, 4);
             Terminale(3, 0, "D0", "2 - 1", 10, -4);
         }},
        {"type 1 without return terminal",
         [this] {
             Linea(1, 1, "B1a", "B1r");
             Terminale(2, 1, "B1a", "1 - 2", 10, 4);
         }},
        {"type 4 far strip without return code",
         [this] {
             Linea(1, 1, "E1a", "E1r");
             Linea(1, 2, "E2a", "E2r");
             Terminale(2, 4, "E1a", "1 - 2", 10, 4);
             Terminale(3, 4, "E2r", "2 - 1", 10, 4);
         }},
        {"type 2 without second line",
         [this] {
             Linea(1, 1, "F1a", "F1b");
             Terminale(2, 2, "F1a", "1 - 2", 10, 4);
             Terminale(3, 2, "F1b", "2 - 1", 10, 4);
         }},
        {"supply terminal at no strip", [this] { Terminale(2, 1, "X", "1 - 2", 10, 4); }},
    };
    for (const Caso& c : casi) {
        d->Execute(QStringLiteral("DELETE FROM DatiTubiCalcolo"));
        d->Execute(QStringLiteral("DELETE FROM LunghezzeStriscie"));
        codici.clear();
        c.prepara();
        Aggiorna();
        EXPECT_TRUE(Tabella().empty()) << c.nome;
    }
}

TEST_F(StampaBilanciamento, ASeriesSuppliedAtAnInnerStripReturnsAtTheFirst)
{
    for (int i = 1; i <= 3; ++i)
        Linea(4, i, QStringLiteral("E%1a").arg(i), QStringLiteral("E%1r").arg(i));
    codici = {{"E1r", "R"}, {"E3r", "R"}};
    Terminale(2, 4, "E2a", "1 - 6", 90, 11);
    Terminale(3, 4, "E3r", "6 - 3", 90, 100);
    Terminale(3, 4, "E1r", "6 - 2", 90, 9);
    Aggiorna();
    using R = std::tuple<QString, double, double>;
    EXPECT_EQ(Tabella(), (std::vector<R>{R{"1 - 6", 90, 20}}));
}

// The second line's return terminal is the first stored at either of its
// connections.
TEST_F(StampaBilanciamento, ATypeTwoCircuitReturnsAtEitherConnectionOfItsSecondLine)
{
    Linea(5, 1, "F1a", "F1b");
    Linea(5, 1, "F2a", "F2b");
    Terminale(2, 2, "F1a", "1 - 9", 60, 6);
    Terminale(3, 2, "F2b", "9 - 2", 60, 4);
    Terminale(3, 2, "F2a", "9 - 3", 60, 40);
    Aggiorna();
    using R = std::tuple<QString, double, double>;
    EXPECT_EQ(Tabella(), (std::vector<R>{R{"1 - 9", 60, 10}}));
}

// A rebuild replaces the table; one that fails keeps the previous one.
TEST_F(StampaBilanciamento, ARebuildReplacesTheTableAndAFailureKeepsIt)
{
    d->Execute(QStringLiteral("INSERT INTO StampaDPBilanciamento (Tratto_andata, Portata, DPBil) "
                              "VALUES ('old', 1, 2)"));
    Circuiti();
    Aggiorna();
    EXPECT_EQ(Tabella().size(), 6u);

    d->Execute(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON StampaDPBilanciamento "
                              "WHEN NEW.Tratto_andata = '1 - 8' BEGIN SELECT RAISE(ABORT, "
                              "'disk full'); END"));
    d->Execute(QStringLiteral("UPDATE DatiTubiCalcolo SET DPBil = DPBil + 1 WHERE TipoDiRete = 2"));
    EXPECT_NE(testsupport::NumeroErrore([&] { Aggiorna(); }), 0);
    const auto dopo = Tabella();
    ASSERT_EQ(dopo.size(), 6u);
    EXPECT_EQ(std::get<2>(dopo[0]), 42); // the values before the failed rebuild
}

// Two strip rows of one zone use the same line numbers, and the second row
// is stored first: each circuit still finds its own line's return.
TEST_F(StampaBilanciamento, LinesAreKeyedByStripRowAndLineNumber)
{
    using R = std::tuple<QString, double, double>;
    // Type 2: each line is a supply piece (a, p) and a return piece (q, r).
    for (int calid : {2, 1})
        for (int n : {1, 2}) {
            const QString l = QStringLiteral("F%1%2").arg(calid).arg(n);
            Linea(n, 1, l + "a", l + "p", calid);
            Linea(n, 2, l + "q", l + "r", calid);
        }
    // Row 1, line 1: 50 + 32 = 82; line 2: 10 + 5; row 2: 20 + 6, 30 + 7.
    const double bil[2][2][2] = {{{50, 32}, {10, 5}}, {{20, 6}, {30, 7}}};
    for (int calid : {1, 2})
        for (int n : {1, 2}) {
            const QString l = QStringLiteral("F%1%2").arg(calid).arg(n);
            const QString nodi = QStringLiteral("2 - %1,%2").arg(calid).arg(n);
            Terminale(2, 2, l + "a", nodi, 100 + 10 * (2 * calid + n - 1),
                      bil[calid - 1][n - 1][0]);
            Terminale(3, 2, l + "r", nodi, 0, bil[calid - 1][n - 1][1]);
        }
    Aggiorna();
    EXPECT_EQ(Tabella(), (std::vector<R>{R{"2 - 1,1", 120, 82}, R{"2 - 1,2", 130, 15},
                                         R{"2 - 2,1", 140, 26}, R{"2 - 2,2", 150, 37}}));

    // B series of three strips each, line 1 of both rows, supplied at the
    // first strip: row 1 returns at its own third strip (11 + 50), row 2
    // at its own (13 + 9).
    d->Execute(QStringLiteral("DELETE FROM DatiTubiCalcolo"));
    d->Execute(QStringLiteral("DELETE FROM LunghezzeStriscie"));
    for (int calid : {2, 1})
        for (int i = 1; i <= 3; ++i)
            Linea(1, i, QStringLiteral("E%1%2a").arg(calid).arg(i),
                  QStringLiteral("E%1%2r").arg(calid).arg(i), calid);
    codici = {{"E11a", "A"}, {"E13r", "R"}, {"E21a", "A"}, {"E23r", "R"}};
    Terminale(2, 4, "E11a", "1 - 1,1", 90, 11);
    Terminale(2, 4, "E21a", "1 - 2,1", 80, 13);
    Terminale(3, 4, "E23r", "9 - 2,1", 80, 9);
    Terminale(3, 4, "E13r", "9 - 1,1", 90, 50);
    Aggiorna();
    EXPECT_EQ(Tabella(), (std::vector<R>{R{"1 - 1,1", 90, 61}, R{"1 - 2,1", 80, 22}}));
}

// A connection held by several strip pieces belongs to the first stored,
// whichever end holds it, and a line's pieces are taken in stored order.
TEST_F(StampaBilanciamento, AConnectionOnSeveralPiecesBelongsToTheFirstStored)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
    };
    // Each case: the supply terminal X (4) and two return candidates, the
    // wrong one (100) stored before the right one (1).
    const Caso casi[] = {
        {"type 0",
         [this] {
             Linea(1, 1, "P", "X");
             Linea(2, 1, "X", "Q");
             Terminale(2, 0, "X", "1 - 2", 10, 4);
             Terminale(3, 0, "Q", "2 - 1", 10, 100);
             Terminale(3, 0, "P", "2 - 1", 10, 1);
         }},
        {"type 1",
         [this] {
             Linea(1, 1, "P", "X");
             Linea(2, 1, "X", "Q");
             Terminale(2, 1, "X", "1 - 2", 10, 4);
             Terminale(3, 1, "Q", "2 - 1", 10, 100);
             Terminale(3, 1, "P", "2 - 1", 10, 1);
         }},
        {"type 2",
         [this] {
             Linea(1, 1, "X", "Xp", 1);
             Linea(1, 2, "Xq", "Xr", 1);
             Linea(1, 3, "Xs", "Xt", 1);
             Linea(1, 1, "X", "Yp", 2);
             Linea(1, 2, "Yq", "Yr", 2);
             Terminale(2, 2, "X", "1 - 2", 10, 4);
             Terminale(3, 2, "Yr", "2 - 1", 10, 100);
             Terminale(3, 2, "Xt", "2 - 1", 10, 100);
             Terminale(3, 2, "Xr", "2 - 1", 10, 1);
         }},
        {"type 4",
         [this] {
             Linea(1, 1, "X", "E1r");
             Linea(1, 3, "E3a", "E3r");
             Linea(1, 3, "F3a", "F3r");
             Linea(2, 1, "X", "G1r");
             codici = {{"E3r", "R"}, {"F3r", "R"}, {"G1r", "R"}};
             Terminale(2, 4, "X", "1 - 2", 10, 4);
             Terminale(3, 4, "G1r", "2 - 1", 10, 100);
             Terminale(3, 4, "F3r", "2 - 1", 10, 100);
             Terminale(3, 4, "E3r", "2 - 1", 10, 1);
         }},
    };
    using R = std::tuple<QString, double, double>;
    for (const Caso& c : casi) {
        Svuota();
        c.prepara();
        Aggiorna();
        EXPECT_EQ(Tabella(), (std::vector<R>{R{"1 - 2", 10, 5}})) << c.nome;
    }
}
