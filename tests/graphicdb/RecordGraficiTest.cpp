#include "graphicdb/RecordGrafici.h"
#include "TestSupport.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace graphicdb;

namespace
{

// Entities whose ids begin like one another, and one with a blank inside.
const QStringList Presenti = {"10", "12", "1 2", "a", "ab"};

class ChiaveEsatta : public testing::TestWithParam<std::pair<const char*, const char*>>
{
protected:
    void SetUp() override
    {
        nome = testsupport::CartellaTemporanea() + "/DBCAppoggio";
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(nome, 50);
        dbc.DbcCreaLayer("0", 7, 0);
        for (const QString& id : Presenti)
            dbc.DbcAggiungiLinea(id, 0, 0, 1, 1);
        dbc.DbcSelezionaDatabase("");
    }

    QStringList Rimasti()
    {
        QStringList r;
        ApriDatabase(dbc, nome);
        for (dbc.DbcCerca("E"); InSezione(dbc, "E"); dbc.DbcAvanza(1))
            r << CampoTesto(dbc, "ID");
        RilasciaDatabase(dbc);
        return r;
    }

    engine::DrawingEngine dbc;
    QString nome;
};

TEST_P(ChiaveEsatta, DeletesOnlyTheEntityWhoseIdIsGiven)
{
    const auto [richiesto, cancellato] = GetParam();
    QStringList attesi = Presenti;
    attesi.removeAll(QString::fromUtf8(cancellato));
    EXPECT_EQ(CancellaEntita(dbc, nome, QString::fromUtf8(richiesto)), *cancellato != '\0');
    RilasciaDatabase(dbc);
    QStringList rimasti = Rimasti();
    rimasti.sort();
    attesi.sort();
    EXPECT_EQ(rimasti, attesi) << "asked for \"" << richiesto << "\"";
}

TEST_P(ChiaveEsatta, RubberEntitiesToo)
{
    const auto [richiesto, cancellato] = GetParam();
    EXPECT_EQ(CancellaEntitaElastica(dbc, nome, QString::fromUtf8(richiesto)), *cancellato != '\0');
    RilasciaDatabase(dbc);
    EXPECT_EQ(Rimasti().size(), Presenti.size() - (*cancellato != '\0' ? 1 : 0));
}

// (id asked for, id that goes; "" when none may go)
INSTANTIATE_TEST_SUITE_P(Ids, ChiaveEsatta,
                         testing::Values(std::pair{"1", ""}, std::pair{"1 ", ""},
                                         std::pair{" 1", ""}, std::pair{"", ""},
                                         std::pair{"   ", ""}, std::pair{"A", ""},
                                         std::pair{"1 2 ", "1 2"}, std::pair{"10", "10"},
                                         std::pair{" 10 ", "10"}, std::pair{"1 2", "1 2"},
                                         std::pair{"a", "a"}, std::pair{"ab", "ab"}));

TEST_F(ChiaveEsatta, ExactLookUpInAnotherSectionAndTheCurrentRecord)
{
    ApriDatabase(dbc, nome);
    dbc.DbcIniziaPoligono("", 7, "");
    const QString id = dbc.DbcIDCorrente().trimmed();
    dbc.DbcAggiungiVertice(3, 4);
    dbc.DbcAggiungiVertice(5, 6);
    ASSERT_TRUE(CercaEsatta(dbc, "P", id));
    EXPECT_EQ(CampoNumerico(dbc, "VX1"), 3);
    EXPECT_FALSE(CercaEsatta(dbc, "P", id.left(id.size() - 1) + "x"));
    ASSERT_TRUE(CercaEntitaEsatta(dbc, "1 2"));
    EXPECT_EQ(CampoTesto(dbc, "ID"), "1 2");
    EXPECT_EQ(CancellaRecordId(dbc, "P", id), 2);
    EXPECT_FALSE(CercaEsatta(dbc, "P", id));
    RilasciaDatabase(dbc);
}

} // namespace
