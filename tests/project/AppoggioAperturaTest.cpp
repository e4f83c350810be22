#include "ProgettoFixture.h"

#include <QFileInfo>

namespace
{

class AppoggioApertura : public ProgettoFixture
{
};

} // namespace

// What an earlier session left in the scratch database (a temporary line,
// the records of many deleted ones) is gone when the project opens again.
TEST_F(AppoggioApertura, TheScratchDatabaseIsMadeAnewAtEachOpening)
{
    const QString app = cartella + "DBCAppoggio";
    Apri(false).reset();
    const qint64 nuovo = QFileInfo(app + ".dbf").size();
    {
        engine::DrawingEngine dbc;
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(app);
        dbc.DbcLayerCorrente("LINEA");
        for (int i = 0; i < 100; ++i) {
            dbc.DbcAggiungiLinea("", 0, 0, i, i);
            dbc.DbcCancellaRecord();
        }
        dbc.DbcAggiungiLinea("a", 0, 0, 1, 1);
        dbc.DbcSelezionaDatabase(QString());
    }
    ASSERT_GT(QFileInfo(app + ".dbf").size(), nuovo);
    auto p = Apri(true);
    EXPECT_EQ(QFileInfo(app + ".dbf").size(), nuovo);
    EXPECT_TRUE(Sezione(app, "E").isEmpty());
    EXPECT_EQ(Sezione(app, "L").size(), 4);
    EXPECT_EQ(Sezione(app, "N").size(), 3);
}
