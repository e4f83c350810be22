// The strip and sub-zone dialogs as the project window shows them: through
// their real modal exec(), moving between rows of zones of different sizes,
// with the boxes answered by the scripted responder.

#include "Modali.h"
#include "ZonaFixture.h"

#include "app/TabellaStringhe.h"
#include "project/EstensioneStrisce.h"
#include "sizing/mAndataRitorno.h"
#include "sizing/mDatiCalidorane.h"
#include "sizing/mDatiSottozone.h"
#include "ui/buttonbar/sdBar.h"

#include <QLabel>
#include <QRadioButton>

using namespace sizing;
using testsupport::AlDialogo;

namespace
{

const char* const orizzontale = "Horizontal - left side connection"; // along LatoX
const char* const verticale = "Vertical - top side connection";      // along LatoY
const char* const italiano = "Orizzontale - Attacco sinistro";       // not an English entry
constexpr int esci = 0, avanti = 2, copia = 3, calcola = 4, disegna = 5;

// The strip layout as the dialog sees it: what it is asked, and what the
// row holds when it is asked.
struct Impaginazione : project::EstensioneStrisce {
    std::function<QString()> riga;
    QStringList chiamate;
    bool ConfermaCancellazione(qint32) override { return true; }
    void CancellaStrisceDisegnate(qint32 id) override
    {
        chiamate << QString("cancella %1 [%2]").arg(id).arg(riga());
    }
    void DisegnaStrisce(qint32 id, double, bool&, const QString&, qint16) override
    {
        chiamate << QString("disegna %1 [%2]").arg(id).arg(riga());
    }
};

} // namespace

class DialogoStrisceModale : public ZonaFixture
{
protected:
    void SetUp() override
    {
        ZonaFixture::SetUp();
        strisce.riga = [this] {
            db::Database d(file);
            return d
                .Valore("SELECT Orientamento || ' / ' || Modello || ' / ' || printf('%g', "
                        "\"Altezza CL\") "
                        "FROM DatiCalidorane WHERE ID = ?",
                        {ultima})
                .toString();
        };
    }
    void TearDown() override
    {
        datiCalid.reset();
        mAndataRitorno::ImpostaEsecuzione(nullptr);
        mDatiSottozone::ImpostaEsecuzione(nullptr);
        ZonaFixture::TearDown();
    }

    // A strip row on a new zone of sides x by y metres, 6 m high, 20 kW.
    qint32 Riga(double x, double y, const QVariantMap& campi)
    {
        const qint32 zona = AggiungiZona({int(++zone), x * y, 6, 1, 20000});
        db::Database d(file);
        d.Execute("UPDATE DatiZone SET LatoX = ?, LatoY = ? WHERE ID = ?", {x, y, zona});
        d.Execute("INSERT INTO DatiCalidorane (IDZona, TipoAndataRitorno, ValoreY, \"Altezza CL\", "
                  "Orientamento, Modello, LunghezzaLinee, TipoDiCalcolo, DaRicalcolare, NLinee, "
                  "Resa) VALUES (?, 1, 1, 6, ?, 'Radiant strip KV 600', 5, 0, 0, 4, 21000)",
                  {zona, QString(orizzontale)});
        ultima = d.Valore("SELECT max(ID) FROM DatiCalidorane").toInt();
        for (auto it = campi.begin(); it != campi.end(); ++it)
            d.Execute(QString("UPDATE DatiCalidorane SET \"%1\" = ? WHERE ID = ?").arg(it.key()),
                      {it.value(), ultima});
        return ultima;
    }
    QVariant Campo(qint32 id, const QString& f) const
    {
        db::Database d(file);
        return d.Valore(QString("SELECT \"%1\" FROM DatiCalidorane WHERE ID = ?").arg(f), {id});
    }

    // The dialog on row id as the strip page opens it, shown with exec();
    // `passi` runs inside it. Returns once the dialog has closed.
    void Esegui(qint32 id, std::function<void(mDatiCalidorane&)> passi, bool salvato = false,
                bool definito = false)
    {
        datiCalid = std::make_unique<db::DataControl>();
        datiCalid->SetDatabaseName(file);
        datiCalid->SetRecordSource("DatiCalidorane");
        datiCalid->Refresh();
        datiCalid->Rs().FindFirst("ID", id);
        mDatiCalidorane d;
        ProgettoStrisce p;
        p.dataDatiCalid = datiCalid.get();
        p.strisce = &strisce;
        d.SetProgetto(p);
        d.SetNomeProgetto(file);
        d.SetTempMandata(80);
        d.SetDT(20);
        d.SetIDCalid(id);
        d.SetSalvatoSottozone(salvato);
        d.SetDefinitoSottozone(definito);
        if (!definito)
            AlDialogo<mDatiCalidorane>(passi);
        d.exec();
        EXPECT_TRUE(d.isHidden());
    }

    int zone = 0;
    qint32 ultima = 0;
    Impaginazione strisce;
    std::unique_ptr<db::DataControl> datiCalid;
};

// A model or an orientation the archive does not list (a row made in
// another language, a model since removed) shows as none and stays stored
// through Draw and Exit; a draw is asked on the stored texts.
TEST_F(DialogoStrisceModale, TextsNotInTheListAreKeptThroughDrawAndExit)
{
    const qint32 id = Riga(
        12, 8, {{"Orientamento", italiano}, {"Modello", "KV 900 (old)"}, {"TipoDiCalcolo", 2}});
    Esegui(id, [](mDatiCalidorane& d) {
        EXPECT_EQ(d.cmbOrientamento->currentText(), "");
        EXPECT_EQ(d.cmbModelli->currentText(), "");
        d.tlbOpzioni_BtnClick(disegna);
        d.tlbOpzioni_BtnClick(esci);
    });
    EXPECT_EQ(strisce.chiamate.join('\n'),
              QString("disegna %1 [%2 / KV 900 (old) / 6]").arg(id).arg(italiano));
    EXPECT_EQ(Campo(id, "Orientamento").toString(), italiano);
    EXPECT_EQ(Campo(id, "Modello").toString(), "KV 900 (old)");
    EXPECT_EQ(Testi(), QString());

    // An entry the designer picks is stored.
    Esegui(id, [](mDatiCalidorane& d) {
        d.cmbOrientamento->setCurrentText(verticale);
        d.cmbOrientamento_Click();
        d.tlbOpzioni_BtnClick(esci);
    });
    EXPECT_EQ(Campo(id, "Orientamento").toString(), verticale);
}

// Forward from a short zone onto a row whose orientation is not in the
// list: no maximum is shown and the stored length is not checked against
// the previous row's.
TEST_F(DialogoStrisceModale, ForwardOntoAnUnknownOrientationKeepsTheStoredLength)
{
    const qint32 corta = Riga(11, 8, {{"LunghezzaLinee", 9}});
    const qint32 lunga = Riga(40, 20, {{"Orientamento", italiano}, {"LunghezzaLinee", 25}});
    Esegui(corta, [&](mDatiCalidorane& d) {
        EXPECT_EQ(d.lblMaxLunghezza->text(), "10"); // the longest line the 11 m side takes
        d.tlbOpzioni_BtnClick(avanti);
        EXPECT_EQ(d.IDCalid(), lunga);
        EXPECT_EQ(d.lblMaxLunghezza->text(), "");
        EXPECT_EQ(d.txtLuLinee->text(), "25");
        d.tlbOpzioni_BtnClick(avanti); // the last row: it stays
        d.tlbOpzioni_BtnClick(esci);
    });
    EXPECT_DOUBLE_EQ(Campo(lunga, "LunghezzaLinee").toDouble(), 25);
    EXPECT_FALSE(Testi().contains(app::CaricaTesto(80))) << Testi().toStdString();
}

// A connection type chosen while the height holds letters: refused, and
// neither the type nor its texts reach the row.
TEST_F(DialogoStrisceModale, ARefusedConnectionChangeLeavesItsTexts)
{
    const qint32 id = Riga(12, 8, {{"TipoAndataRitorno", 0}, {"lblAndataRitorno", "D same side"}});
    testsupport::Messaggi().Prevedi(platform::rOK); // the height refused
    Esegui(id, [](mDatiCalidorane& d) {
        d.txtHInst->setText("4x");
        AlDialogo<mAndataRitorno>([](mAndataRitorno& a) {
            a.optAndataRitorno[4]->click();
            a.cmdOK->click();
        });
        d.cmdSelezionaAndata_Click();
        EXPECT_EQ(d.lblAndataRitorno->text(), "D same side");
        d.tlbOpzioni_BtnClick(esci);
    });
    EXPECT_EQ(Campo(id, "TipoAndataRitorno").toInt(), 0);
    EXPECT_EQ(Campo(id, "lblAndataRitorno").toString(), "D same side");
    EXPECT_DOUBLE_EQ(Campo(id, "Altezza CL").toDouble(), 6);
    ASSERT_EQ(NumeroMessaggi(), 1);
    EXPECT_TRUE(Testi().contains(app::CaricaTesto(900))) << Testi().toStdString();
}

// Letters left in the line-count box after another variant hid it: the
// box is put back, the edits are stored before the drawing goes, and the
// row gets its new result.
TEST_F(DialogoStrisceModale, CalculateStoresTheEditsBeforeDeletingTheDrawing)
{
    const qint32 id = Riga(40, 20, {{"TipoDiCalcolo", 1}, {"LunghezzaLinee", 30}});
    Esegui(id, [](mDatiCalidorane& d) {
        d.txtNumLinee->setText("tre");
        d.optCalcoli[0]->click();
        ASSERT_TRUE(d.txtNumLinee->isHidden());
        d.txtHInst->setText("5");
        d.tlbOpzioni_BtnClick(calcola);
        d.tlbOpzioni_BtnClick(esci);
    });
    EXPECT_EQ(strisce.chiamate.join('\n'),
              QString("cancella %1 [%2 / Radiant strip KV 600 / 5]").arg(id).arg(orizzontale));
    EXPECT_EQ(Campo(id, "DaRicalcolare").toInt(), 0);
    EXPECT_GT(Campo(id, "NLinee").toInt(), 0);
    EXPECT_DOUBLE_EQ(Campo(id, "Altezza CL").toDouble(), 5);
    EXPECT_EQ(Testi(), QString());
}

// An orientation change of a D-series row with letters in the height:
// refused before the zone's sub-zones go.
TEST_F(DialogoStrisceModale, ARefusedOrientationChangeKeepsTheSubZones)
{
    const qint32 id = Riga(40, 20, {{"TipoAndataRitorno", 3}});
    const QVariant zona = Campo(id, "IDZona");
    {
        db::Database d(file);
        for (int n : {1, 2})
            d.Execute("INSERT INTO DatiSottozone (IDZona, Progressivo, Lunghezza, "
                      "LunghezzaCalid) VALUES (?, ?, 20, 18)",
                      {zona, n});
    }
    testsupport::Messaggi().Prevedi(platform::rOK);
    Esegui(id, [](mDatiCalidorane& d) {
        d.txtHInst->setText("abc");
        d.cmbOrientamento->setCurrentText(verticale);
        d.cmbOrientamento_Click();
        EXPECT_EQ(d.cmbOrientamento->currentText(), orizzontale);
        d.tlbOpzioni_BtnClick(esci);
    });
    db::Database d(file);
    EXPECT_EQ(d.Valore("SELECT Count(*) FROM DatiSottozone WHERE IDZona = ?", {zona}).toInt(), 2);
    EXPECT_EQ(Campo(id, "Orientamento").toString(), orizzontale);
    ASSERT_EQ(NumeroMessaggi(), 1);
    EXPECT_TRUE(Testi().contains(app::CaricaTesto(900))) << Testi().toStdString();
}

// Back from the drawing with the sub-zones saved: the sub-zone dialog
// opens at once (real exec), and closing it marks the row for
// recalculation, so Draw is disabled.
TEST_F(DialogoStrisceModale, SubZonesSavedOnTheDrawingMarkTheRow)
{
    const qint32 id = Riga(40, 20, {{"TipoAndataRitorno", 3}});
    {
        db::Database d(file);
        for (int n : {1, 2})
            d.Execute("INSERT INTO DatiSottozone (IDZona, Progressivo, Lunghezza, "
                      "LunghezzaCalid) VALUES (?, ?, 20, 18)",
                      {Campo(id, "IDZona"), n});
    }
    bool disegnoAbilitato = true;
    AlDialogo<mDatiSottozone>([&](mDatiSottozone& s) {
        EXPECT_TRUE(s.ModificatoDati());
        s.tlbOpzioni_BtnClick(0);
        AlDialogo<mDatiCalidorane>(
            [&](mDatiCalidorane& d) {
                disegnoAbilitato = d.DisegnoAbilitato();
                EXPECT_EQ(d.lblLunghLinee->text(), "18; 18 [m]");
                d.tlbOpzioni_BtnClick(esci);
            },
            100); // once the strip dialog's own loop runs again
    });
    Esegui(id, {}, true, true);
    EXPECT_EQ(Campo(id, "DaRicalcolare").toInt(), 1);
    EXPECT_FALSE(disegnoAbilitato);
    EXPECT_EQ(Testi(), QString());
}

// A zone 6.123456789012 m deep: its lines take at most 5.123456789012 m,
// shown to ten digits, and a new row starts one metre shorter. A command
// that reads the length box or the maximum keeps them whole unless the
// designer typed a length.
TEST_F(DialogoStrisceModale, TheCommandsReadALengthShownRoundedWhole)
{
    const double profondita = 6.123456789012, massimo = profondita - 1;
    const auto comando = [](int pulsante) {
        return [pulsante](mDatiCalidorane& d) { d.tlbOpzioni_BtnClick(pulsante); };
    };
    struct Caso {
        const char* nome;
        double lunghezza; // stored before the dialog opens (0: none yet)
        const char* mostrata;
        std::function<void(mDatiCalidorane&)> passo;
        double attesa;
        int avvisi = 0; // the small-flow note after a calculation
    };
    const Caso casi[] = {
        {"a new row, Calculate", 0, "4.123456789", comando(calcola), massimo - 1, 1},
        {"the longest line, Calculate", massimo, "5.123456789", comando(calcola), massimo, 1},
        {"the longest line, Exit", massimo, "5.123456789", [](mDatiCalidorane&) {}, massimo},
        {"a length typed, Calculate", 0, "4.123456789",
         [](mDatiCalidorane& d) {
             d.txtLuLinee->setText("4,5");
             d.tlbOpzioni_BtnClick(calcola);
         },
         4.5, 1},
        {"a copy of another row", 3, "3",
         [](mDatiCalidorane& d) {
             AlDialogo<mCopiaStriscia>([](mCopiaStriscia& c) { c.cmdCopia_Click(); });
             d.tlbOpzioni_BtnClick(copia);
         },
         massimo - 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (int i = 0; i < c.avvisi; ++i)
            testsupport::Messaggi().Prevedi(platform::rOK);
        const qint32 id = Riga(profondita, 20, {{"LunghezzaLinee", c.lunghezza}});
        // The row a copy takes.
        Riga(profondita, 20, {{"Modello", "Radiant strip KV 900"}, {"LunghezzaLinee", 2.5}});
        QString mostrata;
        Esegui(id, [&](mDatiCalidorane& d) {
            mostrata = d.txtLuLinee->text();
            c.passo(d);
            d.tlbOpzioni_BtnClick(esci);
        });
        const double lunghezza = Campo(id, "LunghezzaLinee").toDouble();
        EXPECT_EQ(mostrata, c.mostrata);
        EXPECT_EQ(lunghezza, c.attesa) << QString::number(lunghezza, 'g', 17).toStdString();
        EXPECT_EQ(NumeroMessaggi(), c.avvisi) << Testi().toStdString();
        testsupport::Messaggi().Azzera();
    }
}
