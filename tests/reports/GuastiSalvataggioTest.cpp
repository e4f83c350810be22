#include "CanvasFixture.h"

#include "app/GestioneErrori.h"
#include "engine/UscitaDisegno.h"
#include "platform/Errore.h"
#include "reports/drawing/SalvaDisegno.h"

#include <QDir>
#include <functional>
#include <stdexcept>

// The Save command of the print dialog when the DXF export fails with an
// exception that is not the program's own: the error box says why, nothing
// is written, and nothing is thrown through the dialog.
namespace
{

// Answers as the test's script does, but fails in the export's own
// question (whether to export the plan too), as a library under it could.
class GuastoAllaDomanda : public platform::MessageResponder
{
public:
    GuastoAllaDomanda(std::shared_ptr<platform::MessageResponder> script, QString domanda,
                      std::function<void()> guasto)
        : script_(std::move(script)), domanda_(std::move(domanda)), guasto_(std::move(guasto))
    {
    }
    int Rispondi(const platform::RichiestaMessaggio& r) override
    {
        if (r.testo == domanda_)
            guasto_();
        return script_->Rispondi(r);
    }
    bool RispondiInput(const platform::RichiestaInput& r, QString& risposta) override
    {
        return script_->RispondiInput(r, risposta);
    }

private:
    std::shared_ptr<platform::MessageResponder> script_;
    QString domanda_;
    std::function<void()> guasto_;
};

class GuastiSalvataggio : public CanvasFixture
{
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        DisegnaLocale({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
        // A vector plan under the drawing, so that the export asks about it.
        const QString piano = cartella + "piano.dxf";
        engine::DrawingEngine dbc;
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(cartella + "PIANO", 50);
        dbc.DbcCreaLayer("0", 7, 0);
        dbc.DbcAggiungiLinea("", -50, -50, 150, -50);
        engine::UscitaDisegno(dbc).DbcEsportaDXF(piano);
        dbc.DbcSelezionaDatabase("");
        p->OpzioneSfondo = 3;
        p->NomeFileSfondo = piano;
        testsupport::Messaggi().Azzera();
    }
    void TearDown() override
    {
        reports::ImpostaSceltaFileDisegno(nullptr);
        CanvasFixture::TearDown();
    }
};

} // namespace

TEST_F(GuastiSalvataggio, AForeignFailureOfTheExportIsShownInTheErrorBox)
{
    const QString file = cartella + "disegno.dxf";
    reports::ImpostaSceltaFileDisegno([&](const QString&, const QString&) {
        return reports::FileDisegno{file, reports::TipoFileDisegno::Dxf};
    });
    const QStringList prima = EntitaMain();
    const QStringList cartellaPrima = QDir(cartella).entryList(QDir::Files | QDir::Hidden);
    // Table: what the export throws, what the box must say of it.
    struct Caso {
        const char* nome;
        std::function<void()> guasto;
        QString perche;
    };
    const Caso casi[] = {
        {"standard", [] { throw std::runtime_error("the pen plotter ran dry"); },
         QStringLiteral("the pen plotter ran dry")},
        {"unknown", [] { throw 42; }, app::TestoErroreStandard(platform::codici::ErroreInterno)},
    };
    for (const Caso& c : casi) {
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        auto script = platform::ImpostaResponder(nullptr);
        platform::ImpostaResponder(
            std::make_shared<GuastoAllaDomanda>(script, Testo(756), c.guasto));
        EXPECT_NO_THROW(reports::SalvaDisegno(*p, p.get())) << c.nome;
        platform::ImpostaResponder(script);
        // One box: the error box, naming the file and the cause.
        const auto& box = testsupport::Messaggi().Messaggi();
        ASSERT_EQ(box.size(), 1) << c.nome;
        EXPECT_EQ(box.front().icona, platform::Icona::Critica) << c.nome;
        EXPECT_TRUE(box.front().testo.contains(QDir::toNativeSeparators(file)))
            << box.front().testo.toStdString();
        EXPECT_TRUE(box.front().testo.contains(c.perche)) << box.front().testo.toStdString();
        EXPECT_FALSE(box.front().testo.contains(Testo(489))) << c.nome;
        // Nothing under the name, no working copy left, the drawing as it was.
        EXPECT_FALSE(QFile::exists(file)) << c.nome;
        EXPECT_EQ(QDir(cartella).entryList(QDir::Files | QDir::Hidden), cartellaPrima) << c.nome;
        EXPECT_EQ(EntitaMain(), prima) << c.nome;
    }
}
