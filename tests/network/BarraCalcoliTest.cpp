#include "Modali.h"
#include "ReteFixture.h"

#include "TestSupport.h"
#include "app/Impostazioni.h"
#include "db/DataControl.h"
#include "db/ModelloTabella.h"
#include "network/mCambiaDiametro.h"
#include "network/mDatiPompa.h"
#include "network/mDpBilanciamento.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

// The calculation bar on a small project: two strips on branches of
// unequal length from one plant room, so that the nearer circuit gets a
// balancing drop.
class BarraCalcoli : public ReteFixture
{
protected:
    void SetUp() override
    {
        ReteFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
        p->DpLineareTubi = 10;
    }
    void Disegna()
    {
        const QPointF c = Centrale(0, 0);
        RigaCalidorana(1, 1, 120); // supply and return at opposite ends
        const Striscia s1 = NuovaStriscia(1000, 1000, "A", "R");
        const Striscia s2 = NuovaStriscia(2500, 1000, "A", "R", 2);
        DatiPezzo(s1.attacco1, "1", 300);
        DatiPezzo(s2.attacco1, "2", 300);
        Tubo("ANDATA", 2, {c, {c.x(), 300}, {1000, 300}}, NodoCentrale(), Libero());
        Tubo("ANDATA", 2, {{1000, 300}, {1000, 695}}, Libero(), NodoAttacco(s1.attacco1));
        Tubo("ANDATA", 2, {{1000, 300}, {2500, 300}, {2500, 695}}, Libero(),
             NodoAttacco(s2.attacco1));
        Tubo("RITORNO", 3, {c, {c.x() - 50, 1400}, {1000, 1400}}, NodoCentrale(), Libero());
        Tubo("RITORNO", 3, {{1000, 1400}, {1000, 1305}}, Libero(), NodoAttacco(s1.attacco2));
        Tubo("RITORNO", 3, {{1000, 1400}, {2500, 1400}, {2500, 1305}}, Libero(),
             NodoAttacco(s2.attacco2));
    }
    void Premi(int indice)
    {
        emit p->tlbCalcoli()->BtnClick(qint16(indice), QString());
        QApplication::processEvents();
    }
    // A refusal answered with OK.
    void PremiRifiutato(int indice)
    {
        Box().Prevedi(platform::rOK);
        Premi(indice);
    }
    // Calculate, answering its question.
    void Calcola()
    {
        Box().Prevedi(platform::rSi);
        Premi(1);
    }
    QVariant Valore(const QString& sql, const QVariantList& valori = {})
    {
        db::Database d(FileLavoro());
        return d.Valore(sql, valori);
    }
    // A field of the supply row with the node label.
    QVariant Andata(const char* campo, const QString& nodi)
    {
        return Valore(QStringLiteral("SELECT %1 FROM DatiTubiCalcolo WHERE Nodi = ? AND "
                                     "TipoDiRete = 2")
                          .arg(QLatin1String(campo)),
                      {nodi});
    }
    QString Righe(int tipoDiRete, const char* campi)
    {
        db::Database d(FileLavoro());
        db::Recordset rs(d,
                         QStringLiteral("SELECT %1 FROM DatiTubiCalcolo WHERE TipoDiRete = ? "
                                        "ORDER BY ID_Tratto")
                             .arg(QLatin1String(campi)),
                         {tipoDiRete});
        QStringList r;
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList v;
            for (int c = 0; c < rs.FieldCount(); ++c)
                v << rs[c].Valore().toString();
            r << v.join(',');
        }
        return r.join(" | ");
    }
    // Moves the pipe grid to the row of the segment with this node label.
    void VaiA(const QString& nodi)
    {
        db::Recordset& rs = p->DataDatiTubazioni().Rs();
        rs.FindFirst(QStringLiteral("Nodi"), nodi);
        ASSERT_FALSE(rs.NoMatch()) << nodi.toStdString();
    }
    // Chooses a pipe of the list of the change dialog (its row) and OK.
    QString ScegliTubo(network::mCambiaDiametro& d, int riga)
    {
        QTableView* g = d.grdDatiTubi();
        auto* m = static_cast<db::ModelloTabella*>(g->model());
        g->setCurrentIndex(m->index(riga, 0));
        const QString dn = m->index(riga, m->Colonna("DNom")).data().toString();
        d.findChild<QPushButton*>("cmdOK")->click();
        return dn;
    }
    // Types a value into a cell of the segment's row and leaves the cell
    // open in its editor.
    void Digita(const QString& nodi, const char* campo, double valore)
    {
        VaiA(nodi);
        QTableView* g = p->grdDatiTubi();
        auto* modello = p->DataDatiTubazioni().Modello();
        const QModelIndex cella =
            modello->index(p->DataDatiTubazioni().RigaCorrente(), modello->Colonna(campo));
        g->setCurrentIndex(cella);
        g->edit(cella);
        // The editor of a cell left earlier is hidden until it goes.
        QList<QDoubleSpinBox*> editori = g->viewport()->findChildren<QDoubleSpinBox*>();
        editori.removeIf([](const QDoubleSpinBox* e) { return e->isHidden(); });
        ASSERT_EQ(editori.size(), 1) << campo;
        editori.first()->setValue(valore);
    }
    // The root supply segment's label, after an evaluation.
    QString Radice() { return R().TrattiRete(0)->Item(1).Nodi(); }
};

TEST_F(BarraCalcoli, BeforeAnEvaluationCalculateAndModifyDnSayWhy)
{
    Disegna();
    PremiRifiutato(1);
    PremiRifiutato(2);
    PremiRifiutato(3);
    EXPECT_EQ(Mostrati(),
              QStringList({app::CaricaTesto(346), app::CaricaTesto(346), app::CaricaTesto(321)}));
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
}

TEST_F(BarraCalcoli, EvaluateAskedAndAnsweredNoChangesNothing)
{
    Disegna();
    Valuta(platform::rNo, 0);
    ASSERT_EQ(Mostrati().size(), 1);
    EXPECT_EQ(Mostrati().first(), app::CaricaTesto(343) + QChar(13) + app::CaricaTesto(344));
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
    EXPECT_EQ(R().TrattiRete(0)->Count(), 0);
    // Yes evaluates whatever network the grid shows.
    p->Griglie().Opzione(3)->setChecked(true);
    Box().Azzera();
    Valuta();
    EXPECT_GT(Conta("DatiTubiCalcolo WHERE TipoDiRete = 2"), 0);
    EXPECT_GT(Conta("DatiTubiCalcolo WHERE TipoDiRete = 3"), 0);
}

TEST_F(BarraCalcoli, CalculateAsksAndNoKeepsEverything)
{
    Disegna();
    Valuta();
    Calcola();
    const QString prima = Righe(2, "DNTubo, DPTubo, DPBil") + Righe(3, "DNTubo, DPTubo, DPBil");
    ASSERT_FALSE(prima.isEmpty());
    Box().Azzera();
    Box().Prevedi(platform::rNo);
    Premi(1);
    ASSERT_EQ(Box().Messaggi().size(), 1);
    EXPECT_EQ(Mostrati().first(), app::CaricaTesto(345) + QChar(13) + app::CaricaTesto(344));
    // A question whose Yes clears the pipes chosen by hand defaults to No.
    EXPECT_EQ(Box().Messaggi().first().pulsantePredefinito, 2);
    EXPECT_EQ(Righe(2, "DNTubo, DPTubo, DPBil") + Righe(3, "DNTubo, DPTubo, DPBil"), prima);
}

TEST_F(BarraCalcoli, CalculateSizesBothNetworksAndWritesPumpAndBalancing)
{
    Disegna();
    Valuta();
    Box().Azzera();
    Calcola();
    EXPECT_EQ(Mostrati().size(), 1); // the question only
    EXPECT_EQ(Conta("DatiTubiCalcolo WHERE TipoDiRete IN (2, 3) AND DNTubo <> ''"),
              Conta("DatiTubiCalcolo WHERE TipoDiRete IN (2, 3)"));
    // Both heads, and the flow of the two strips.
    EXPECT_GT(Valore("SELECT PrevalenzaPompa_A FROM DatiGenerali").toDouble(), 300);
    EXPECT_GT(Valore("SELECT PrevalenzaPompa_R FROM DatiGenerali").toDouble(), 0);
    EXPECT_EQ(Valore("SELECT PortataPompa FROM DatiGenerali").toDouble(), 240);
    EXPECT_EQ(Conta("StampaDPBilanciamento"), 1);
    EXPECT_EQ(p->ReteVisualizzata, 0);
}

// Networks 2 to 4 in the grid: Calculate and Recalculate do nothing and say
// why; an empty return tree gives 346 and leaves the trees alone.
TEST_F(BarraCalcoli, RefusalsLeaveTheTreesUntouched)
{
    Disegna();
    Valuta();
    Calcola();
    const QString dn = R().TrattiRete(0)->Item(1).DNTubo;
    ASSERT_FALSE(dn.trimmed().isEmpty());
    for (int rete : {2, 3, 4}) {
        p->Griglie().Opzione(rete)->setChecked(true);
        ASSERT_EQ(p->ReteVisualizzata, rete);
        Box().Azzera();
        PremiRifiutato(1);
        PremiRifiutato(2);
        EXPECT_EQ(Mostrati(), QStringList({app::CaricaTesto(966), app::CaricaTesto(966)}))
            << "network " << rete;
        EXPECT_EQ(R().TrattiRete(0)->Item(1).DNTubo, dn);
    }
    p->Griglie().Opzione(1)->setChecked(true);
    R().ImpostaRete(1, nullptr);
    Box().Azzera();
    PremiRifiutato(1);
    PremiRifiutato(2);
    EXPECT_EQ(Mostrati(), QStringList({app::CaricaTesto(346), app::CaricaTesto(346)}));
    EXPECT_EQ(R().TrattiRete(0)->Item(1).DNTubo, dn);
}

// A length correction still being typed in the grid, Modify DN and then
// Recalculate keeping the imposed pipe; Calculate sizes it again.
TEST_F(BarraCalcoli, RecalculateKeepsTheTypedCorrectionAndTheImposedPipe)
{
    Disegna();
    Valuta();
    Calcola();
    const QString radice = Radice();
    const QString dn = Andata("DNTubo", radice).toString();
    const double dp = Andata("DPTubo", radice).toDouble();

    // The cell is still open in its editor when the button is pressed.
    Digita(radice, "CorrLunghezza", 10);
    Box().Azzera();
    Premi(2);
    EXPECT_TRUE(Mostrati().isEmpty());
    EXPECT_EQ(Andata("CorrLunghezza", radice).toDouble(), 10);
    EXPECT_GT(Andata("DPTubo", radice).toDouble(), dp);

    // Modify DN: the archive's last pipe (the largest inside diameter).
    VaiA(radice);
    QString scelto;
    testsupport::AlDialogo<network::mCambiaDiametro>([&](network::mCambiaDiametro& d) {
        EXPECT_EQ(d.lblDiametroAttuale()->text(), dn);
        scelto = ScegliTubo(d, d.grdDatiTubi()->model()->rowCount() - 1);
    });
    Premi(3);
    ASSERT_FALSE(scelto.isEmpty());
    EXPECT_NE(scelto, dn);
    EXPECT_EQ(Andata("DNTubo", radice).toString(), scelto);
    EXPECT_EQ(p->DataDatiTubazioni()
                  .Modello()
                  ->index(p->DataDatiTubazioni().RigaCorrente(),
                          p->DataDatiTubazioni().Modello()->Colonna("DNTubo"))
                  .data()
                  .toString(),
              scelto);
    EXPECT_TRUE(R().TrattiRete(0)->Item(1).TuboImposto);
    Premi(2);
    EXPECT_EQ(Andata("DNTubo", radice).toString(), scelto);
    EXPECT_EQ(Andata("TuboImposto", radice).toInt(), 1);
    EXPECT_LT(Andata("DPTubo", radice).toDouble(), dp);
    Calcola();
    EXPECT_EQ(Andata("DNTubo", radice).toString(), dn);
    EXPECT_EQ(Andata("TuboImposto", radice).toInt(), 0);
}

// Whatever the button, and whatever the command then does, the cell still
// open in the grid is written first.
TEST_F(BarraCalcoli, EveryButtonWritesTheCellBeingTyped)
{
    Disegna();
    Valuta();
    Calcola();
    const QString radice = Radice();
    struct Caso {
        int pulsante;
        std::function<void()> risposte;
    };
    const Caso casi[] = {
        {1, [this] { Box().Prevedi(platform::rNo); }},
        {3,
         [] {
             testsupport::AlDialogo<network::mCambiaDiametro>(
                 [](network::mCambiaDiametro& d) { d.reject(); });
         }},
        {4,
         [] {
             testsupport::AlDialogo<network::mDatiPompa>(
                 [](network::mDatiPompa& d) { d.accept(); });
         }},
        {7, [] {}},
    };
    double valore = 1;
    for (const Caso& c : casi) {
        Digita(radice, "AltreCurve", ++valore);
        c.risposte();
        Premi(c.pulsante);
        EXPECT_EQ(Andata("AltreCurve", radice).toDouble(), valore) << c.pulsante;
    }
}

TEST_F(BarraCalcoli, ModifyDnCancelledChangesNothing)
{
    Disegna();
    Valuta();
    Calcola();
    const QString prima = Righe(2, "DNTubo, TuboImposto");
    testsupport::AlDialogo<network::mCambiaDiametro>([](network::mCambiaDiametro& d) {
        QTableView* g = d.grdDatiTubi();
        g->setCurrentIndex(g->model()->index(g->model()->rowCount() - 1, 0));
        d.findChild<QPushButton*>("cmdAnnulla")->click();
    });
    Premi(3);
    EXPECT_EQ(Righe(2, "DNTubo, TuboImposto"), prima);
    Premi(2);
    EXPECT_EQ(Righe(2, "DNTubo, TuboImposto"), prima);
}

// A segment without a pipe opens on the smallest one with an empty label;
// one that the tree does not hold is refused before the dialog and its row
// keeps its pipe; without a current row the designer is told to choose one.
TEST_F(BarraCalcoli, ModifyDnWithoutPipeOutsideTheTreeOrWithoutRow)
{
    Disegna();
    Valuta();
    const QString radice = Radice();
    VaiA(radice);
    QString primo;
    testsupport::AlDialogo<network::mCambiaDiametro>([&](network::mCambiaDiametro& d) {
        EXPECT_EQ(d.lblDiametroAttuale()->text(), QString());
        EXPECT_EQ(d.grdDatiTubi()->currentIndex().row(), 0);
        primo = ScegliTubo(d, d.grdDatiTubi()->currentIndex().row());
    });
    Premi(3);
    EXPECT_EQ(Andata("DNTubo", radice).toString(), primo);
    {
        db::Database archivio(app::IMPOSTAZIONI.ARCHIVIOTH, db::Apertura::SolaLettura);
        EXPECT_EQ(archivio.Valore("SELECT DNom FROM Tubazioni ORDER BY DInt LIMIT 1").toString(),
                  primo);
    }

    // The row of a segment the tree no longer holds.
    R().ImpostaRete(0, std::make_shared<network::TrattiDalNodo>());
    R().TrattiRete(0)->Add().ID_Tratto = -5;
    VaiA(radice);
    Box().Azzera();
    PremiRifiutato(3);
    EXPECT_EQ(Mostrati(), QStringList({app::CaricaTesto(968)}));
    EXPECT_EQ(Andata("DNTubo", radice).toString(), primo);

    // No current row.
    p->DataDatiTubazioni().Rs().MoveLast();
    p->DataDatiTubazioni().Rs().MoveNext();
    Box().Azzera();
    PremiRifiutato(3);
    EXPECT_EQ(Mostrati(), QStringList({app::CaricaTesto(967)}));
}

TEST_F(BarraCalcoli, PumpDataShowsTheSumsAndNothingForAValueNeverCalculated)
{
    Disegna();
    QStringList mostrati;
    auto leggi = [&](network::mDatiPompa& d) {
        mostrati = {d.lblPortata()->text(), d.lblPrevalenza()->text(), d.lblContH2O()->text(),
                    d.windowTitle()};
        d.findChild<QPushButton*>("cmdOK")->click();
    };
    struct Caso {
        const char* valori;
        QStringList atteso;
    };
    const Caso casi[] = {
        {"NULL, NULL, NULL", {"", ""}},
        {"239.5, 812.4, NULL", {"240", ""}}, // a side that did not balance
        {"239.5, 812.4, 640.3", {"240", "1453"}},
        {"0, 0, 0", {"0", "0"}},
    };
    for (const Caso& c : casi) {
        {
            db::Database d(FileLavoro());
            d.Execute(QStringLiteral("UPDATE DatiGenerali SET (PortataPompa, PrevalenzaPompa_A, "
                                     "PrevalenzaPompa_R) = (%1)")
                          .arg(QLatin1String(c.valori)));
        }
        testsupport::AlDialogo<network::mDatiPompa>(leggi);
        Premi(4);
        ASSERT_EQ(mostrati.size(), 4) << c.valori;
        EXPECT_EQ(mostrati.mid(0, 2), c.atteso) << c.valori;
        EXPECT_EQ(mostrati[2], app::Formatta(R().CalcolaContH2O(), 0));
        EXPECT_EQ(mostrati[3], app::CaricaTesto(25));
    }
}

// The balancing window lists the table and moves the pipe grid to the
// chosen circuit's supply segment.
TEST_F(BarraCalcoli, TheBalancingWindowFollowsTheChosenCircuit)
{
    Disegna();
    Valuta();
    Calcola();
    ASSERT_EQ(Conta("StampaDPBilanciamento"), 1);
    const QString tratto = Valore("SELECT Tratto_andata FROM StampaDPBilanciamento").toString();
    // The nearer circuit's supply and return drops added.
    const double somma =
        Valore("SELECT sum(DPBil) FROM DatiTubiCalcolo WHERE TipoEstremo = 1").toDouble();
    EXPECT_GT(somma, 0);
    EXPECT_EQ(Valore("SELECT DPBil FROM StampaDPBilanciamento").toDouble(), somma);

    p->Griglie().Opzione(1)->setChecked(true);
    p->DataDatiTubazioni().Rs().MoveLast();
    QString riga;
    QStringList testate;
    testsupport::AlDialogo<network::mDpBilanciamento>([&](network::mDpBilanciamento& d) {
        QTableView* g = d.grdBilanciamenti();
        EXPECT_EQ(g->model()->rowCount(), 1);
        for (int c = 0; c < 3; ++c)
            testate << g->model()->headerData(c, Qt::Horizontal).toString();
        g->setCurrentIndex(g->model()->index(0, 0));
        riga = p->DataDatiTubazioni().Rs()["Nodi"].Testo();
        d.accept();
    });
    p->Griglie().btnDPBilComplessivi()->click();
    QApplication::processEvents();
    EXPECT_EQ(p->ReteVisualizzata, 0);
    EXPECT_EQ(riga, tratto);
    EXPECT_EQ(testate,
              QStringList({app::CaricaTesto(126), app::CaricaTesto(127), app::CaricaTesto(128)}));
}

// A balancing table that cannot be written keeps the previous calculation
// whole (table and results) and says so.
TEST_F(BarraCalcoli, ABalancingTableThatCannotBeWrittenKeepsThePreviousOne)
{
    Disegna();
    Valuta();
    Calcola();
    const QString tabella = Valore("SELECT Tratto_andata || '/' || DPBil FROM "
                                   "StampaDPBilanciamento")
                                .toString();
    ASSERT_FALSE(tabella.isEmpty());
    const QString risultati = Righe(2, "DPTubo, DPBil");
    {
        db::Database d(FileLavoro());
        d.Execute("CREATE TRIGGER guasto BEFORE INSERT ON StampaDPBilanciamento BEGIN "
                  "SELECT RAISE(ABORT, 'disk full'); END");
    }
    // A longer first branch changes every result.
    VaiA(Radice());
    {
        db::Recordset& rs = p->DataDatiTubazioni().Rs();
        rs.Edit();
        rs["CorrLunghezza"] = 25.0;
        rs.Update();
    }
    Box().Azzera();
    Box().Prevedi(platform::rOK);
    Premi(2);
    ASSERT_EQ(Mostrati().size(), 1);
    EXPECT_TRUE(Mostrati().first().startsWith(app::CaricaTesto(867).section("%1", 0, 0)));
    EXPECT_TRUE(Mostrati().first().contains("disk full"));
    EXPECT_EQ(Valore("SELECT Tratto_andata || '/' || DPBil FROM StampaDPBilanciamento").toString(),
              tabella);
    EXPECT_EQ(Righe(2, "DPTubo, DPBil"), risultati);
}

// Pictures of the calculation page after Calculate, the pump window, the
// balancing window and the pipe change, in English and German, for a
// person to look at: written only when KV_SCHERMATE names a folder.
TEST_F(BarraCalcoli, Schermate)
{
    const QString cartella = qEnvironmentVariable("KV_SCHERMATE");
    if (cartella.isEmpty())
        GTEST_SKIP() << "KV_SCHERMATE not set";
    QDir().mkpath(cartella);
    Disegna();
    Valuta();
    Calcola();
    p->resize(1366, 768);
    const qint16 pagina = qint16(project::mProgetto::IndicePagina(project::Pagina::CalcoloTubi));
    for (const auto& [lingua, sigla] : {std::pair{1000, "en"}, std::pair{3000, "de"}}) {
        app::IMPOSTAZIONI.LINGUA = lingua;
        p->CambiaLingua();
        p->sdOptions_BtnClick(pagina);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QString nome = cartella + "/" + sigla;
        EXPECT_TRUE(p->grab().save(nome + "-pagina-calcolo.png"));
        const auto scatta = [](QDialog& d, const QString& file) {
            QApplication::processEvents();
            EXPECT_LE(d.frameGeometry().width(), 1366) << file.toStdString();
            EXPECT_LE(d.frameGeometry().height(), 768) << file.toStdString();
            EXPECT_TRUE(d.grab().save(file));
        };
        testsupport::AlDialogo<network::mDatiPompa>([&](network::mDatiPompa& d) {
            scatta(d, nome + "-pompa.png");
            d.accept();
        });
        Premi(4);
        testsupport::AlDialogo<network::mDpBilanciamento>([&](network::mDpBilanciamento& d) {
            scatta(d, nome + "-bilanciamento.png");
            d.accept();
        });
        p->Griglie().btnDPBilComplessivi()->click();
        VaiA(Radice());
        testsupport::AlDialogo<network::mCambiaDiametro>([&](network::mCambiaDiametro& d) {
            scatta(d, nome + "-cambia-diametro.png");
            d.reject();
        });
        Premi(3);
    }
    app::IMPOSTAZIONI.LINGUA = 0;
}
