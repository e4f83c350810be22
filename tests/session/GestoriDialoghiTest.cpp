#include "CanvasFixture.h"

#include "TestSupport.h"
#include "app/GestioneErrori.h"
#include "app/mAbout.h"
#include "app/mGestioneProgetti.h"
#include "app/mOpzioni.h"
#include "app/mUnitaDiMisura.h"
#include "canvas/mDimensioneTesti.h"
#include "canvas/mInserisciTesto.h"
#include "canvas/mPassiGrigliaESnap.h"
#include "canvas/mProprietaVestizione.h"
#include "canvas/mSettaAreaDisegno.h"
#include "network/mCambiaDiametro.h"
#include "network/mDatiPompa.h"
#include "network/mDpBilanciamento.h"
#include "platform/Applicazione.h"
#include "platform/Errore.h"
#include "project/EstensioneDimensionamento.h"
#include "project/GriglieProgetto.h"
#include "reports/mStampe.h"
#include "sizing/Dimensionamento.h"
#include "sizing/mAndataRitorno.h"
#include "sizing/mCopiaStriscia.h"
#include "sizing/mDatiCalidorane.h"
#include "sizing/mDatiSottozone.h"
#include "sizing/mDatiZona.h"
#include "units/mSceltaUSP.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <functional>

// Every dialog of the program in its real exec(), in German: an exception
// thrown inside its handlers (a button pressed, the dialog closing) is
// shown once in the error box with the string table's texts, the dialog
// goes on or closes as it was asked to, exec() returns and the program goes
// on with the next dialog. A guard closes a dialog still up after a few
// seconds and fails its case, so that one bad dialog cannot hang the rest.
namespace
{

constexpr int kNumero = platform::codici::DiscoPieno;
const QString kCausa = QStringLiteral("thrown by the test");

struct Caso {
    const char* classe; // the dialog's class, as its meta-object names it
    // Opens the dialog modally, through its command where it needs one.
    std::function<void(project::mProgetto&)> apri;
};

template <class D> Caso Dialogo()
{
    return {D::staticMetaObject.className(), [](project::mProgetto& p) {
                D d(&p);
                d.exec();
            }};
}

const std::vector<Caso>& Casi()
{
    static const std::vector<Caso> casi = {
        Dialogo<app::mAbout>(),
        Dialogo<app::mGestioneProgetti>(),
        Dialogo<app::mOpzioni>(),
        Dialogo<app::mUnitaDiMisura>(),
        Dialogo<canvas::mDimensioneTesti>(),
        Dialogo<canvas::mInserisciTesto>(),
        Dialogo<canvas::mPassiGrigliaESnap>(),
        Dialogo<canvas::mProprietaVestizione>(),
        Dialogo<canvas::mSettaAreaDisegno>(),
        {network::mCambiaDiametro::staticMetaObject.className(),
         [](project::mProgetto& p) {
             network::mCambiaDiametro d(app::IMPOSTAZIONI.ARCHIVIOTH, app::IMPOSTAZIONI.LINGUA, &p);
             d.exec();
         }},
        Dialogo<network::mDatiPompa>(),
        {network::mDpBilanciamento::staticMetaObject.className(),
         [](project::mProgetto& p) {
             network::mDpBilanciamento d(&p);
             d.SetDBName(p.NomeFileLavoro());
             d.SetProgetto(&p);
             d.exec();
         }},
        Dialogo<reports::mStampe>(),
        Dialogo<sizing::mAndataRitorno>(),
        {sizing::mCopiaStriscia::staticMetaObject.className(),
         [](project::mProgetto& p) {
             sizing::mCopiaStriscia d(&p);
             d.SetNomeProgetto(p.NomeFileLavoro());
             d.SetIdSRC(1);
             d.SetModo(1);
             d.exec();
         }},
        {sizing::mDatiCalidorane::staticMetaObject.className(),
         [](project::mProgetto& p) {
             p.sdOptions_BtnClick(3);
             p.Griglie().btnDettaglioCalid()->click();
         }},
        {sizing::mDatiZona::staticMetaObject.className(),
         [](project::mProgetto& p) {
             p.sdOptions_BtnClick(2);
             p.DataDatiZone().ImpostaRigaCorrente(0);
             p.Griglie().btnDettaglioZona()->click();
         }},
        Dialogo<units::mSceltaUSP>(),
    };
    return casi;
}

// Closes whatever modal window is still up: a dialog rejected, a box
// closed.
int ChiudiModali()
{
    int chiuse = 0;
    for (int giri = 0; giri < 10; ++giri) {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            break;
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
        ++chiuse;
        QApplication::processEvents();
    }
    return chiuse;
}

class GestoriDialoghi : public CanvasFixture, public testing::WithParamInterface<size_t>
{
protected:
    void SetUp() override
    {
        sizing::InstallaDimensionamento();
        CanvasFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
        app::IMPOSTAZIONI.LINGUA = 3000; // German
        DisegnaLocale({{0, 0}, {80, 0}, {80, 40}, {0, 40}});
        ASSERT_TRUE(DisegnaZona(0, 0, 40, 40));
        app::InstallaGestioneEccezioni();
        testsupport::Messaggi().Azzera();
    }
    void TearDown() override
    {
        platform::Applicazione::ImpostaGestore(nullptr);
        CanvasFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneDimensionamento>();
    }

    // The error boxes shown since the last look, as "title|text".
    static QStringList Errori()
    {
        QStringList r;
        for (const auto& m : testsupport::Messaggi().Messaggi())
            if (m.icona == platform::Icona::Critica)
                r << m.titolo + '|' + m.testo;
        return r;
    }
    static QString Atteso()
    {
        return app::TitoloMostraErrore(kNumero) + '|' +
               app::TestoMostraErrore(kNumero, QString(), kCausa);
    }
};

} // namespace

TEST_P(GestoriDialoghi, AThrowInsideItsHandlersIsToldOnceAndTheProgramGoesOn)
{
    const Caso& caso = Casi()[GetParam()];
    SCOPED_TRACE(caso.classe);
    // Worked out by hand: in German, the box's title is message 785 with
    // the number, its text the run-time message, the "Disco pieno" line
    // and the cause.
    EXPECT_TRUE(Atteso().startsWith(app::CaricaTesto(785) + "61|"));

    // The guard: a dialog still up after 5 s fails the case and is closed.
    bool scaduta = false;
    QTimer guardia;
    guardia.setInterval(5000);
    QObject::connect(&guardia, &QTimer::timeout, [&] {
        scaduta = true;
        ChiudiModali();
    });
    guardia.start();

    QPointer<QDialog> dialogo;
    bool premuto = false, chiuso = false, restato = false;
    QStringList dopoPressione;
    // Acts once the dialog is the modal window up.
    QTimer attesa;
    attesa.setInterval(20);
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || qstrcmp(w->metaObject()->className(), caso.classe) != 0)
            return;
        attesa.stop();
        dialogo = qobject_cast<QDialog*>(w);
        // A button's press throws: the dialog stays up.
        QList<QAbstractButton*> pulsanti;
        for (QAbstractButton* b : dialogo->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled())
                pulsanti << b;
        if (!pulsanti.isEmpty()) {
            QAbstractButton* b = pulsanti.front();
            const auto lancia = QObject::connect(b, &QAbstractButton::pressed, [&premuto] {
                premuto = true;
                throw platform::Errore(kNumero, kCausa);
            });
            testsupport::Messaggi().Prevedi(platform::rOK);
            const QPointF centro = QRectF(b->rect()).center();
            QMouseEvent pressione(QEvent::MouseButtonPress, centro, b->mapToGlobal(centro),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(b, &pressione);
            QObject::disconnect(lancia);
            b->setDown(false);
            dopoPressione = Errori();
            restato = dialogo && QApplication::activeModalWidget() == dialogo;
        }
        // Closing throws as it ends: exec() returns all the same.
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        QObject::connect(dialogo, &QDialog::finished, [&chiuso] {
            if (std::exchange(chiuso, true))
                return;
            throw platform::Errore(kNumero, kCausa);
        });
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialogo, &esc);
    });
    attesa.start();
    caso.apri(*p);
    guardia.stop();
    attesa.stop();

    EXPECT_FALSE(scaduta) << "still up after 5 s";
    ASSERT_TRUE(chiuso) << "no dialog, or Escape did not close it";
    if (premuto) {
        EXPECT_TRUE(restato) << "a throw on a button's press closed the dialog";
        EXPECT_EQ(dopoPressione, QStringList{Atteso()});
    }
    EXPECT_EQ(Errori(), QStringList{Atteso()});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The program goes on: the next dialog opens and closes as usual.
    testsupport::Messaggi().Azzera();
    bool secondo = false;
    QTimer::singleShot(0, [&secondo] {
        if (auto* d = qobject_cast<app::mAbout*>(QApplication::activeModalWidget())) {
            secondo = true;
            d->reject();
        }
    });
    guardia.start();
    app::mAbout about(p.get());
    about.exec();
    guardia.stop();
    EXPECT_TRUE(secondo);
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(Errori().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(OgniDialogo, GestoriDialoghi, testing::Range(size_t(0), Casi().size()),
                         [](const testing::TestParamInfo<size_t>& i) {
                             return std::string(Casi()[i.param].classe)
                                 .substr(std::string(Casi()[i.param].classe).rfind(':') + 1);
                         });
