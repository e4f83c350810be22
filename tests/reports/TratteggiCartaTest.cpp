#include "CanvasFixture.h"
#include "PaginaPdf.h"

#include "reports/drawing/StampaDisegno.h"

#include <QPageLayout>
#include <QPrinter>
#include <cmath>
#include <string>

// The drawing printed with one pen for every colour: what the colours told
// apart on screen is told apart by the dash on paper.
namespace
{

constexpr double kMmPerPunto = 25.4 / 72;

class TratteggiCarta : public CanvasFixture
{
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        DisegnaLocale({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
        ASSERT_TRUE(DisegnaZona(10, 10, 50, 40));
        testsupport::Messaggi().Azzera();
        pdf = cartella + "stampa.pdf";
        // A4 portrait, margins of 10 mm: the printable area is 190 x 277 mm.
        reports::ImpostaSceltaStampante([this](QPrinter& s, QWidget*) {
            s.setOutputFormat(QPrinter::PdfFormat);
            s.setOutputFileName(pdf);
            s.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                        QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
            return true;
        });
    }
    void TearDown() override
    {
        reports::ImpostaSceltaStampante(nullptr);
        CanvasFixture::TearDown();
    }
    QStringList Testi() const
    {
        QStringList r;
        for (const auto& m : testsupport::Messaggi().Messaggi())
            r << m.testo;
        return r;
    }

    QString pdf;
};

} // namespace

// Supply and return mains share one line type and differ by colour only:
// with one pen for every colour the return carries the difference in its dash.
TEST_F(TratteggiCarta, WithOnePenTheReturnMainPrintsWithADashOfItsOwn)
{
    // Supply and return pipes across the outline, 1 m long at 1:10: 100 mm on paper.
    p->Unita = 100;
    {
        engine::DrawingEngine& dbc = p->DBC();
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(p->NomeDBGraficoMAIN);
        dbc.DbcLayerCorrente("ANDATA");
        dbc.DbcAggiungiLinea("", 0, 30, 100, 30);
        dbc.DbcLayerCorrente("RITORNO");
        dbc.DbcAggiungiLinea("", 0, 50, 100, 50);
        dbc.DbcLayerCorrente("RITORNO_DSERIE");
        dbc.DbcAggiungiLinea("", 0, 55, 100, 55);
        dbc.DbcSelezionaDatabase("");
    }
    p->RidisegnaTutto();
    auto schermo = [&] {
        QCoreApplication::processEvents();
        while (p->DBC().CompletaResa())
            QCoreApplication::processEvents();
        return p->DBC().Vista()->grab().toImage();
    };
    const QImage vista = schermo();
    constexpr int dpi = 400;
    auto pixel = [&](double mm) { return int(std::lround((10 + mm) * dpi / 25.4)); };
    // Line type 2, dash 4 and gap 2 pixels of a 96 dpi screen: 6 / 96 inch.
    const double tipo2 = 6 / 96.0 * 25.4;
    for (const qint16 penna : {3, 1}) {
        testsupport::Messaggi().Azzera();
        reports::OpzioniStampaDisegno o;
        o.tutto = false;
        o.adattato = false;
        o.scala = 10;
        o.penna = penna;
        RispondiPick({{0, 60}, {100, 0}});
        testsupport::Messaggi().Prevedi(platform::rOK);
        reports::StampaDisegno(*p, o);
        ASSERT_EQ(Testi(), QStringList{Testo(552)}) << penna;
        const QImage pagina = testsupport::PaginaPdf(pdf, dpi);
        ASSERT_FALSE(pagina.isNull());
        // The window 100 x 60 mm centred on the printable area; each pipe
        // measured right of the zone (x 55 to 95 mm), any ink counted.
        const double l = std::nearbyint(538 / 2.0 - 100 / kMmPerPunto / 2) * kMmPerPunto;
        const double t = std::nearbyint(785 / 2.0 - 60 / kMmPerPunto / 2) * kMmPerPunto;
        auto periodo = [&](double y) {
            return testsupport::PeriodoRipetuto(pagina, dpi, QPoint(pixel(l + 55), pixel(t + y)),
                                                QPoint(pixel(l + 95), pixel(t + y)), 1, 230);
        };
        const double mandata = periodo(30), ritorno = periodo(10), ritornoSerie = periodo(5);
        SCOPED_TRACE("pen " + std::to_string(penna) + ": supply " + std::to_string(mandata) +
                     " mm, return " + std::to_string(ritorno) + " mm, series return " +
                     std::to_string(ritornoSerie) + " mm");
        EXPECT_NEAR(mandata, tipo2, 0.15);
        if (penna == 3) {
            // In colours the layers' own line type.
            EXPECT_NEAR(ritorno, tipo2, 0.15);
            EXPECT_NEAR(ritornoSerie, tipo2, 0.15);
        } else {
            // Long dash, short dash: a period of about 3 mm against 1.6.
            EXPECT_GE(ritorno, 1.0);
            EXPECT_GE(std::abs(ritorno - mandata), 0.5);
            EXPECT_NEAR(ritorno, 3.0, 0.5);
            EXPECT_NEAR(ritornoSerie, ritorno, 0.15);
        }
        if (const QString shots = qEnvironmentVariable("CV_SHOTS"); !shots.isEmpty())
            pagina.copy(QRect(QPoint(pixel(l), pixel(t)), QPoint(pixel(l + 100), pixel(t + 60))))
                .save(shots + QStringLiteral("/ritorno-penna%1.png").arg(penna));
    }
    // The screen shows what it showed before.
    EXPECT_EQ(schermo(), vista);
}
