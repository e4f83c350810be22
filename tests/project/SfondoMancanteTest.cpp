/*
 * Checks what happens when a project opens whose background plan, named in DatiGenerali, is not on
 * disk. Without a canvas subsystem, one message names the file, and both the name and the option
 * stay in the window and in the database. With the fake canvas installed, the user is asked once
 * through it instead. A plan that exists triggers neither.
 */
#include "ProgettoFixture.h"
#include "SottosistemiFinti.h"

#include "app/TabellaStringhe.h"

#include <QFile>
#include <QImage>

using project::mProgetto;

namespace
{

// A project whose background plan is not where DatiGenerali says.
class SfondoMancante : public ProgettoFixture
{
protected:
    void SetUp() override
    {
        // All subsystems are removed first, so each test starts without a canvas. A new project is
        // then opened and dropped at once, so the folder holds a project database before
        // ApriConSfondo writes to it and reopens it as an existing project.
        ProgettoFixture::SetUp();
        finti::Installati::DisinstallaTutti();
        Apri(false).reset();
    }
    void TearDown() override
    {
        finti::Installati::DisinstallaTutti();
        ProgettoFixture::TearDown();
    }

    // Writes the option and the path into DatiGenerali before opening, so the window reads them
    // when it loads; in these tests option 2 goes with a bitmap and option 3 with a DXF.
    std::unique_ptr<mProgetto> ApriConSfondo(int opzione, const QString& file)
    {
        ScriviGenerale("OpzioneSfondo", opzione);
        ScriviGenerale("NomeFileSfondo", file);
        return Apri(true);
    }
    // Shows the drawing pages one after the other, twice.
    static void MostraPagine(mProgetto& p)
    {
        // Two rounds over pages 1, 4 and 5 give the window several chances to report the missing
        // file again.
        for (int giro = 0; giro < 2; ++giro)
            for (const qint16 pagina : {1, 4, 5})
                p.sdOptions_BtnClick(pagina);
    }
};

} // namespace

TEST_F(SfondoMancante, AMovedPlanIsReportedOnceAndItsNameKept)
{
    for (const int opzione : {2, 3}) {
        const QString file =
            cartella + (opzione == 2 ? "spostata/pianta.bmp" : "spostata/pianta.dxf");
        auto p = ApriConSfondo(opzione, file);
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        MostraPagine(*p);
        // One message over six page switches shows that the missing plan is reported once per
        // window.
        ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1) << opzione;
        const auto& m = testsupport::Messaggi().Messaggi()[0];
        EXPECT_TRUE(m.testo.contains(file)) << m.testo.toStdString();
        EXPECT_EQ(m.titolo, app::CaricaTesto(opzione == 2 ? 381 : 382));
        EXPECT_EQ(p->GetNomeFileSfondo(), file);
        EXPECT_EQ(p->GetOpzioneSfondo(), opzione);
        EXPECT_EQ(Generale("NomeFileSfondo").toString(), file);
        EXPECT_EQ(Generale("OpzioneSfondo").toInt(), opzione);
        // The window is destroyed before the next option reopens the same project.
        p.reset();
    }
}

TEST_F(SfondoMancante, APlanInPlaceIsNotAskedFor)
{
    finti::Installati installati;
    const QString file = cartella + "pianta.bmp";
    QImage(8, 8, QImage::Format_RGB32).save(file);
    auto p = ApriConSfondo(2, file);
    MostraPagine(*p);
    EXPECT_TRUE(installati.registro.chiamate.filter("canvas sfondo").isEmpty());
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
}

TEST_F(SfondoMancante, WithTheCanvasTheUserIsAskedOnce)
{
    finti::Installati installati;
    const QString file = cartella + "spostata/pianta.dxf";
    auto p = ApriConSfondo(3, file);
    MostraPagine(*p);
    // The fake logs the path it was given and the vettoriale flag, printed as 1 for the DXF plan.
    EXPECT_EQ(installati.registro.chiamate.filter("canvas sfondo"),
              QStringList{"canvas sfondo " + file + " 1"});
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
}
