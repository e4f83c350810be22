/*
 * Tests that drawing strips over a zone refuses bad strip data with one warning message and leaves
 * the stored data and drawings untouched. They also check that answering No to the redraw question
 * changes nothing, and that a failure midway through a redraw keeps the earlier layout. The
 * fixture draws one strip layout and hooks a pipe to its first connection. It then records a
 * snapshot of the tables and graphic records. Each test changes the data, draws again through the
 * fixture's Disegna, and compares a new snapshot with the one taken before.
 */
#include "StrisceFixture.h"

#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"

#include <QRegularExpression>

using namespace provastrisce;

namespace
{

// A drawn layout of two same-side strips with a pipe on one connection;
// every refusal or failure of a new Draw must leave all of it as it is.
class Rifiuti : public StrisceFixture
{
protected:
    // The zone is 300 x 1000 drawing units, which is 3 m x 10 m at U = 100. The strip row is
    // same-side, vertical, 6 m long and 0.3 m wide. After the first Disegna, any later draw meets
    // an existing layout and asks the redraw question first.
    void SetUp() override
    {
        StrisceFixture::SetUp();
        zona = Zona(1, 0, 0, 300, 1000, &idZona);
        calid = Striscia(zona, {0, VertInferiore, 2, 1, 6, 0.3, 1});
        Disegna(calid);
        db::Database d(File());
        const QString attacco =
            d.Valore("SELECT id_graficoAttacco1 FROM LunghezzeStriscie ORDER BY ID").toString();
        graphicdb::ApriDatabase(Dbc(), progetto->NomeDBGraficoMAIN);
        Dbc().DbcAggiungiLinea(QStringLiteral("900"), 35, 195, 35, -500);
        graphicdb::RilasciaDatabase(Dbc());
        d.Execute("INSERT INTO DatiTubi (OrdineTubo, OrdineSegmento, Tipologia, id_grafico, "
                  "id_graficoNodoI, DBGraficoNodoI, id_graficoNodoF, DBGraficoNodoF) VALUES "
                  "(1, 1, 2, '900', ?, 'DBCCalid', '-1', '*')",
                  {attacco});
        d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto, id_grafico) VALUES (1, '900')");
        // The snapshot is taken after the pipe exists, and the messages are cleared so that each
        // test counts only the boxes its own draw raises.
        prima = Stato();
        testsupport::Messaggi().Azzera();
    }

    // Compares as plain strings: the rows of the four strip and pipe tables, followed by the E
    // records of the strip and main graphic databases.
    QStringList Stato()
    {
        return Righe("LunghezzeStriscie") + Righe("DatiTubi") + Righe("DatiTubiCalcolo") +
               Righe("DatiCalidorane") + Elenco(progetto->NomeDBGraficoCALID) +
               Elenco(progetto->NomeDBGraficoMAIN);
    }

    // Only the zone ID is bound, and only when the statement holds a "?". The Sottozone3 values
    // are filled in with arg before the statement gets here.
    void Esegui(const QStringList& sql)
    {
        db::Database d(File());
        for (const QString& s : sql)
            d.Execute(s, s.contains('?') ? QVariantList{zona} : QVariantList{});
    }

    qint32 zona = 0, calid = 0;
    QString idZona;
    QStringList prima;
};

struct CasoRifiuto {
    const char* nome;
    QStringList sql; // "?" is the zone's ID
    QString motivo;  // part of the message
};

void PrintTo(const CasoRifiuto& c, std::ostream* os)
{
    *os << c.nome;
}

// %1 is Progressivo, %2 the sub-zone length and %3 its strip length, all in metres. The zone ID is
// left as "?" for Esegui.
const QString Sottozone3 =
    QStringLiteral("INSERT INTO DatiSottozone (IDZona, Progressivo, Lunghezza, LunghezzaCalid) "
                   "VALUES (?, %1, %2, %3)");

// The sub-zone cases rely on the zone being 10 m long. Lengths of 4 + 6 give 10 but the last strip
// length is 0, so the message is the same as with no sub-zones. Lengths of 4 + 5 give 9 and leave
// a gap. Lengths of 4 + 7 give 11 and overlap. A strip length of 5 in a 4 m sub-zone is longer
// than its sub-zone.
std::vector<CasoRifiuto> CasiRifiuto()
{
    const QString serieD = QStringLiteral("UPDATE DatiCalidorane SET TipoAndataRitorno = 3");
    return {
        {"NoLines", {"UPDATE DatiCalidorane SET NLinee = 0"}, "linee"},
        {"UnknownOrientation",
         {"UPDATE DatiCalidorane SET Orientamento = 'Diagonale'"},
         "«Diagonale»"},
        {"StripLongerThanZone", {"UPDATE DatiCalidorane SET LunghezzaLinee = 10.5"}, "più lunghe"},
        {"ZoneNarrowerThanStrip",
         {"UPDATE DatiCalidorane SET LarghezzaStriscia = 3.5"},
         "più stretta"},
        {"NoSpacing", {"UPDATE DatiCalidorane SET InterasseLinee = 0"}, "interasse"},
        {"StripsOverlap", // 3 m across the zone, strips 0.3 m wide
         {"UPDATE DatiCalidorane SET NLinee = 200, InterasseLinee = 0.02"},
         app::CaricaTesto(995).arg(10)},
        {"MissingZonePolygon", {"UPDATE DatiCalidorane SET id_grafico = '999'"}, "poligono"},
        {"DSeriesWithoutSubzones", {serieD}, app::CaricaTesto(673)},
        {"DSeriesLastSubzoneEmpty",
         {serieD, Sottozone3.arg(1).arg(4).arg(3), Sottozone3.arg(2).arg(6).arg(0)},
         app::CaricaTesto(673)},
        {"DSeriesSubzonesLeaveGap",
         {serieD, Sottozone3.arg(1).arg(4).arg(3), Sottozone3.arg(2).arg(5).arg(4)},
         "sottozone"},
        {"DSeriesSubzonesOverlap",
         {serieD, Sottozone3.arg(1).arg(4).arg(3), Sottozone3.arg(2).arg(7).arg(5)},
         "sottozone"},
        {"DSeriesStripLongerThanSubzone",
         {serieD, Sottozone3.arg(1).arg(4).arg(5), Sottozone3.arg(2).arg(6).arg(5)},
         "sottozona"},
    };
}

class Rifiuto : public Rifiuti, public testing::WithParamInterface<CasoRifiuto>
{
};

} // namespace

// The snapshot is retaken after the case's SQL, so only the refused draw is measured. The refusal
// is a single exclamation box under title text 70, answered with OK.
TEST_P(Rifiuto, IsShownAndChangesNothing)
{
    const CasoRifiuto& caso = GetParam();
    Esegui(caso.sql);
    prima = Stato();
    testsupport::Messaggi().Prevedi(platform::rOK);
    Disegna(calid);
    const auto& messaggi = testsupport::Messaggi().Messaggi();
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_TRUE(messaggi[0].testo.contains(caso.motivo)) << messaggi[0].testo.toStdString();
    EXPECT_EQ(messaggi[0].icona, platform::Icona::Esclamazione);
    EXPECT_EQ(messaggi[0].titolo, app::CaricaTesto(70));
    EXPECT_EQ(Stato(), prima);
}

// Each case's nome becomes the gtest name, so nome must stay letters and digits only.
INSTANTIATE_TEST_SUITE_P(Strisce, Rifiuto, testing::ValuesIn(CasiRifiuto()),
                         [](const testing::TestParamInfo<CasoRifiuto>& i) {
                             return std::string(i.param.nome);
                         });

// Since a layout is already drawn, the first box is a Yes/No question. Answering No must stop
// before anything is written.
TEST_F(Rifiuti, NoToTheQuestionChangesNothingAndItNamesThePiping)
{
    testsupport::Messaggi().Prevedi(platform::rNo);
    Disegna(calid);
    const auto& messaggi = testsupport::Messaggi().Messaggi();
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_EQ(messaggi[0].testo, app::CaricaTesto(84) + "\r" + app::CaricaTesto(86));
    EXPECT_EQ(messaggi[0].pulsanti, platform::Pulsanti::SiNo);
    EXPECT_EQ(messaggi[0].icona, platform::Icona::Domanda);
    EXPECT_EQ(Stato(), prima);
}

// Without DatiTubi rows, text 85 takes the place of text 84 in the question.
TEST_F(Rifiuti, WithoutPipesTheQuestionNamesOnlyThePanels)
{
    Esegui({"DELETE FROM DatiTubi"});
    testsupport::Messaggi().Prevedi(platform::rNo);
    Disegna(calid);
    const auto& messaggi = testsupport::Messaggi().Messaggi();
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_EQ(messaggi[0].testo, app::CaricaTesto(85) + "\r" + app::CaricaTesto(86));
}

// Each fault is answered Yes at the question and Ignore at the error box, so exactly two boxes
// appear, and the second is the error.
TEST_F(Rifiuti, AFailureMidLayoutKeepsThePreviousLayoutRowsAndPipes)
{
    struct Guasto {
        const char* nome;
        std::function<void()> prepara;
        QString causa;
    };
    const std::vector<Guasto> guasti{
        {"project database",
         [this] {
             // A trigger that aborts every insert into LunghezzeStriscie makes the
             // project-database write fail after the redraw has begun.
             Esegui({"CREATE TRIGGER guasto BEFORE INSERT ON LunghezzeStriscie BEGIN SELECT "
                     "RAISE(ABORT, 'disco pieno'); END"});
         },
         "disco pieno"},
        {"drawing store",
         [this] {
             // The connection block is gone: the first connection cannot be drawn.
             graphicdb::ApriDatabase(Dbc(), progetto->NomeDBGraficoCALID);
             const QString blocco = graphicdb::IdBloccoPerNome(Dbc(), "ATTACCO");
             ASSERT_TRUE(graphicdb::CercaEsatta(Dbc(), "N", blocco));
             Dbc().DbcCancellaRecord();
             graphicdb::RilasciaDatabase(Dbc());
         },
         "ATTACCO"},
    };
    for (const Guasto& g : guasti) {
        SCOPED_TRACE(g.nome);
        g.prepara();
        // Retaken because prepara itself changes the tables or graphic records.
        prima = Stato();
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rSi);
        testsupport::Messaggi().Prevedi(platform::rIgnora);
        Disegna(calid);
        const auto& messaggi = testsupport::Messaggi().Messaggi();
        ASSERT_EQ(messaggi.size(), 2);
        // The error box names the command and the cause.
        EXPECT_TRUE(messaggi[1].testo.contains(g.causa)) << messaggi[1].testo.toStdString();
        EXPECT_TRUE(messaggi[1].testo.contains("DISEGNASTRISCE"))
            << messaggi[1].testo.toStdString();
        EXPECT_EQ(Stato(), prima);
    }
}

// The sizes a refusal quotes (strip against zone, zone across the strip,
// sub-zones against the zone) with the decimal sign of the designer's
// language: worked out by hand from the zone of 3 m x 10 m.
TEST_F(Rifiuti, TheSizesARefusalQuotesTakeTheLanguagesDecimalSign)
{
    // Setting 3000 is the German column of the archive. SetUp resets the settings for each test,
    // and the last line of the test puts the language back for code run after it.
    app::IMPOSTAZIONI.LINGUA = 3000; // German, the row's orientation too
    {
        db::Database a(app::IMPOSTAZIONI.ARCHIVIOTH, db::Apertura::SolaLettura);
        // The row's orientation is replaced by its German text, looked up through the Italian text
        // in column 0.
        const QVariant tedesco =
            a.Valore("SELECT [3000] FROM ComboOrientamento WHERE [0] = ?", {VertInferiore});
        ASSERT_FALSE(tedesco.toString().isEmpty());
        db::Database d(File());
        d.Execute("UPDATE DatiCalidorane SET Orientamento = ?", {tedesco});
    }
    const QString serieD = QStringLiteral("UPDATE DatiCalidorane SET TipoAndataRitorno = 3");
    // Worked from the 3 m x 10 m zone. A 10.5 m strip against the 10 m zone quotes 10,50 and
    // 10,00. A 3.5 m strip across the 3 m zone quotes 3,00 and 3,50. Sub-zones of 4.5 + 5 = 9.5 m
    // against 10 m quote 9,50 and 10,00.
    const struct {
        QStringList sql;
        QStringList cifre;
    } casi[] = {
        {{"UPDATE DatiCalidorane SET LunghezzaLinee = 10.5"}, {"10,50", "10,00"}},
        {{"UPDATE DatiCalidorane SET LarghezzaStriscia = 3.5"}, {"3,00", "3,50"}},
        {{serieD, Sottozone3.arg(1).arg(4.5).arg(3), Sottozone3.arg(2).arg(5).arg(4)},
         {"9,50", "10,00"}},
    };
    // Any digit, point, digit in the text would be a size written with the decimal point instead
    // of the comma.
    static const QRegularExpression punto(QStringLiteral(R"(\d\.\d)"));
    for (const auto& c : casi) {
        SCOPED_TRACE(c.sql.join("; ").toStdString());
        Esegui(c.sql);
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        Disegna(calid);
        const auto& messaggi = testsupport::Messaggi().Messaggi();
        ASSERT_EQ(messaggi.size(), 1);
        const QString& t = messaggi[0].testo;
        for (const QString& cifra : c.cifre)
            EXPECT_TRUE(t.contains(cifra)) << t.toStdString();
        EXPECT_FALSE(punto.match(t).hasMatch()) << t.toStdString();
        // The row goes back to the fixture's length, width and type, and the sub-zones are
        // removed, so each case starts from the drawn layout alone.
        Esegui({"UPDATE DatiCalidorane SET LunghezzaLinee = 6, LarghezzaStriscia = 0.3, "
                "TipoAndataRitorno = 0",
                "DELETE FROM DatiSottozone"});
    }
    app::IMPOSTAZIONI.LINGUA = 0;
}
