#include "GuastoSqlite.h"
#include "Modali.h"
#include "ReteFixture.h"

#include "app/Impostazioni.h"
#include "app/InputNumerico.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "db/ModelloTabella.h"
#include "network/RetiSalvate.h"
#include "network/mCambiaDiametro.h"
#include "pipes/CancellazioneTubi.h"
#include "project/CalcoloRete.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// The network's results never outlive what they were worked out from, and
// the project's files hold them whole after every command: a small
// project of two strips on branches of unequal length from one plant room.
class RisultatiAggiornati : public ReteFixture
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
        RigaCalidorana(1, 1, 120);
        const Striscia s1 = NuovaStriscia(1000, 1000, "A", "R");
        const Striscia s2 = NuovaStriscia(2500, 1000, "A", "R", 2);
        DatiPezzo(s1.attacco1, "1", 300);
        DatiPezzo(s2.attacco1, "2", 300);
        tubi << Tubo("ANDATA", 2, {c, {c.x(), 300}, {1000, 300}}, NodoCentrale(), Libero());
        tubi << Tubo("ANDATA", 2, {{1000, 300}, {1000, 695}}, Libero(), NodoAttacco(s1.attacco1));
        tubi << Tubo("ANDATA", 2, {{1000, 300}, {2500, 300}, {2500, 695}}, Libero(),
                     NodoAttacco(s2.attacco1));
        tubi << Tubo("RITORNO", 3, {c, {c.x() - 50, 1400}, {1000, 1400}}, NodoCentrale(), Libero());
        tubi << Tubo("RITORNO", 3, {{1000, 1400}, {1000, 1305}}, Libero(),
                     NodoAttacco(s1.attacco2));
        tubi << Tubo("RITORNO", 3, {{1000, 1400}, {2500, 1400}, {2500, 1305}}, Libero(),
                     NodoAttacco(s2.attacco2));
        strisce = {s1, s2};
    }
    void Premi(int indice)
    {
        emit p->tlbCalcoli()->BtnClick(qint16(indice), QString());
        QApplication::processEvents();
    }
    void Calcola()
    {
        Box().Prevedi(platform::rSi);
        Premi(1);
    }
    // The networks as the project file holds them, read on a connection of
    // their own (what a copy of the file would give).
    QStringList Salvate(int rete, const std::function<QString(const network::TrattoRete&)>& f)
    {
        db::Database d(FileLavoro());
        const network::RetiAnalizzate reti = network::CaricaReti(d);
        return Descrivi(*reti[size_t(rete)], f);
    }
    QStringList InMemoria(int rete, const std::function<QString(const network::TrattoRete&)>& f)
    {
        return Descrivi(*R().TrattiRete(rete), f);
    }
    static QStringList Descrivi(const network::TrattiDalNodo& albero,
                                const std::function<QString(const network::TrattoRete&)>& f)
    {
        QStringList r;
        albero.PerOgniTratto([&](network::TrattoRete& t) { r << f(t); });
        return r;
    }
    // A segment's place, pipe and results.
    static QString Risultati(const network::TrattoRete& t)
    {
        return QStringLiteral("%1 %2 %3|%4|%5|%6")
            .arg(t.ID_Tratto)
            .arg(t.Nodi(), t.DNTubo.trimmed())
            .arg(t.IDTuboScelto)
            .arg(int(t.TuboImposto))
            .arg(t.DPTubo + t.DPBilanciamento, 0, 'f', 3);
    }
    // The pump figures and the balancing table.
    QString Pompa()
    {
        return Valore("SELECT COALESCE(PortataPompa, 'null') || ' ' || "
                      "COALESCE(PrevalenzaPompa_A, 'null') || ' ' || "
                      "COALESCE(PrevalenzaPompa_R, 'null') FROM DatiGenerali")
                   .toString() +
               QStringLiteral(" table=%1").arg(Conta("StampaDPBilanciamento"));
    }
    QString Radice() { return R().TrattiRete(0)->Item(1).Nodi(); }
    // Chooses the archive's last pipe in the change dialog.
    void ImponiUltimoTubo(QString& scelto)
    {
        testsupport::AlDialogo<network::mCambiaDiametro>([&scelto](network::mCambiaDiametro& d) {
            QTableView* g = d.grdDatiTubi();
            auto* m = static_cast<db::ModelloTabella*>(g->model());
            g->setCurrentIndex(m->index(m->rowCount() - 1, 0));
            scelto = m->index(m->rowCount() - 1, m->Colonna("DNom")).data().toString();
            d.findChild<QPushButton*>("cmdOK")->click();
        });
        Premi(3);
    }
    void VaiA(const QString& nodi)
    {
        db::Recordset& rs = p->DataDatiTubazioni().Rs();
        rs.FindFirst(QStringLiteral("Nodi"), nodi);
        ASSERT_FALSE(rs.NoMatch()) << nodi.toStdString();
    }

    QStringList tubi;
    std::vector<Striscia> strisce;
};

// Evaluate, Calculate, Modify DN and Recalculate each leave in the file the
// networks the window holds, results and imposed pipes with them.
TEST_F(RisultatiAggiornati, EveryCommandStoresTheNetworksWithItsRows)
{
    Disegna();
    Valuta();
    for (int rete : {0, 1}) {
        ASSERT_GT(R().TrattiRete(rete)->Count(), 0);
        EXPECT_EQ(Salvate(rete, Risultati), InMemoria(rete, Risultati)) << "evaluated " << rete;
    }
    // One row per segment: on each side the root to the tee and the two
    // branches to the strips.
    EXPECT_EQ(Conta("DatiAnalisiReti"), 6);

    Calcola();
    ASSERT_FALSE(R().TrattiRete(0)->Item(1).DNTubo.trimmed().isEmpty());
    for (int rete : {0, 1})
        EXPECT_EQ(Salvate(rete, Risultati), InMemoria(rete, Risultati)) << "calculated " << rete;

    VaiA(Radice());
    QString scelto;
    ImponiUltimoTubo(scelto);
    ASSERT_FALSE(scelto.isEmpty());
    const auto radice = [](const network::TrattoRete& t) {
        return t.ID_TrattoPadre < 0
                   ? QStringLiteral("%1 %2").arg(int(t.TuboImposto)).arg(t.IDTuboScelto)
                   : QString();
    };
    EXPECT_TRUE(R().TrattiRete(0)->Item(1).TuboImposto);
    EXPECT_EQ(Salvate(0, radice), InMemoria(0, radice));
    EXPECT_EQ(Salvate(0, Risultati), InMemoria(0, Risultati));

    Box().Azzera();
    Premi(2);
    EXPECT_TRUE(Mostrati().isEmpty());
    EXPECT_EQ(Salvate(0, Risultati), InMemoria(0, Risultati));
    EXPECT_TRUE(Salvate(0, Risultati).first().contains(scelto)) << scelto.toStdString();
}

// A calculation discarded by a change of the pipes, or by a new Evaluate,
// takes its pump figures and its balancing table with it: fields never
// calculated show empty.
TEST_F(RisultatiAggiornati, DiscardedResultsTakeThePumpFiguresAndTheBalancingTable)
{
    Disegna();
    const struct {
        const char* come;
        std::function<void()> scarta;
    } casi[] = {{"pipes changed", [this] { project::AzzeraCalcoloRete(*p); }},
                {"evaluated again", [this] { Valuta(); }}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.come);
        Valuta();
        Calcola();
        // The two strips of 120 kg/h; the nearer circuit gets a balancing
        // drop, so the table holds one row.
        ASSERT_DOUBLE_EQ(Valore("SELECT PortataPompa FROM DatiGenerali").toDouble(), 240);
        ASSERT_EQ(Conta("StampaDPBilanciamento"), 1);
        c.scarta();
        EXPECT_EQ(Pompa(), "null null null table=0");
    }
}

// A Recalculate whose return side cannot be sized (its first segment's
// imposed pipe is no longer in the archive) keeps no balancing table made
// from the earlier rows.
TEST_F(RisultatiAggiornati, ARecalculateWhoseReturnFailsEmptiesTheBalancingTable)
{
    Disegna();
    Valuta();
    Calcola();
    ASSERT_EQ(Conta("StampaDPBilanciamento"), 1);
    const network::TrattoRete& ritorno = R().TrattiRete(1)->Item(1);
    R().TrattiRete(1)->SalvaCodiceTubo(ritorno.ID_Tratto, 999999);
    Box().Azzera();
    Box().Prevedi(platform::rOK);
    Premi(2);
    ASSERT_EQ(Mostrati().size(), 1);
    EXPECT_TRUE(Mostrati().first().startsWith(app::CaricaTesto(268)));
    EXPECT_EQ(Conta("StampaDPBilanciamento"), 0);
    EXPECT_TRUE(Valore("SELECT PrevalenzaPompa_R FROM DatiGenerali").isNull());
}

// A Calculate whose results the full disk refuses leaves the networks as
// they were, in the window too: closed and reopened, the saved networks and
// the results are both the earlier calculation's, in every row.
TEST_F(RisultatiAggiornati, ACalculateTheFullDiskRefusesLeavesTheEarlierNetworksEverywhere)
{
    testsupport::GuastoSqlite::Installa();
    Disegna();
    Valuta();
    Calcola();
    // Every field of every row; the saved networks without their row
    // numbers, which each save makes anew (ID_TrattoPADRE links them).
    const auto tabella = [this](const char* nome, const char* ordine) {
        db::Database d(FileLavoro());
        db::Recordset rs(d, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(nome, ordine));
        QStringList righe;
        for (int r = 0; r < rs.RecordCount(); ++r) {
            QStringList campi;
            for (int k = 0; k < rs.FieldCount(); ++k)
                if (rs.FieldName(k) != "ID" && rs.FieldName(k) != "ID_Padre")
                    campi << rs.ValoreRiga(r, k).toString();
            righe << campi.join('|');
        }
        return righe;
    };
    const QStringList reti = tabella("DatiAnalisiReti", "ID");
    const QStringList risultati = tabella("DatiTubiCalcolo", "ID_Tratto");
    const QString pompa = Pompa();
    const QStringList inMemoria = InMemoria(0, Risultati) + InMemoria(1, Risultati);
    ASSERT_GT(risultati.size(), 0);
    // A heavier strip: another calculation would change every drop upstream.
    DatiPezzo(strisce[0].attacco1, "1", 900);

    Box().Azzera();
    Box().Prevedi(platform::rSi);
    Box().Prevedi(platform::rOK);
    testsupport::GuastoSqlite::Da(1, SQLITE_FULL, ENOSPC, "PrjCalidorane.dat", false, false);
    Premi(1);
    testsupport::GuastoSqlite::Fine();
    ASSERT_EQ(testsupport::GuastoSqlite::Fallite(), 1);
    ASSERT_EQ(Mostrati().size(), 2);
    EXPECT_TRUE(Mostrati().last().startsWith(app::CaricaTesto(867).section("%1", 0, 0)))
        << Mostrati().last().toStdString();
    EXPECT_EQ(InMemoria(0, Risultati) + InMemoria(1, Risultati), inMemoria);

    p->close();
    ApriFinestra(true);
    EXPECT_EQ(tabella("DatiAnalisiReti", "ID"), reti);
    EXPECT_EQ(tabella("DatiTubiCalcolo", "ID_Tratto"), risultati);
    EXPECT_EQ(Pompa(), pompa);
    EXPECT_EQ(InMemoria(0, Risultati) + InMemoria(1, Risultati), inMemoria);

    // With room again the same command writes the new results.
    Box().Azzera();
    Calcola();
    EXPECT_NE(tabella("DatiTubiCalcolo", "ID_Tratto"), risultati);
    EXPECT_EQ(Salvate(0, Risultati) + Salvate(1, Risultati),
              InMemoria(0, Risultati) + InMemoria(1, Risultati));
}

// A Calculate stopped after the trees' results were cleared (the pipe
// archive cannot be read) gives them back as they were.
TEST_F(RisultatiAggiornati, ACalculateStoppedHalfwayGivesTheTreesBack)
{
    Disegna();
    Valuta();
    Calcola();
    const QStringList prima = InMemoria(0, Risultati) + InMemoria(1, Risultati);
    ASSERT_FALSE(R().TrattiRete(0)->Item(1).DNTubo.trimmed().isEmpty());
    app::IMPOSTAZIONI.ARCHIVIOTH = testsupport::CartellaTemporanea() + "/manca/Arch.dat";
    Box().Azzera();
    Box().Prevedi(platform::rSi);
    Box().Prevedi(platform::rIgnora);
    Premi(1);
    ASSERT_EQ(Mostrati().size(), 2);
    EXPECT_EQ(InMemoria(0, Risultati) + InMemoria(1, Risultati), prima);
    EXPECT_EQ(Salvate(0, Risultati) + Salvate(1, Risultati), prima);
}

// The unconnected-strips question comes before anything is touched: No
// leaves the imposed pipe and the results of the trees as they were.
TEST_F(RisultatiAggiornati, NoToTheConnectionQuestionLeavesTheImposedPipesAndResults)
{
    Disegna();
    Valuta();
    Calcola();
    VaiA(Radice());
    QString scelto;
    ImponiUltimoTubo(scelto);
    const QStringList prima = InMemoria(0, Risultati) + InMemoria(1, Risultati);
    ASSERT_TRUE(R().TrattiRete(0)->Item(1).TuboImposto);
    // A third strip drawn, without pipes.
    NuovaStriscia(3500, 1000, "A", "R", 3);
    for (int pulsante : {1, 2}) {
        Box().Azzera();
        if (pulsante == 1)
            Box().Prevedi(platform::rSi); // the pipes imposed by hand will go
        Box().Prevedi(platform::rNo);
        Premi(pulsante);
        ASSERT_EQ(Mostrati().size(), pulsante == 1 ? 2 : 1) << pulsante;
        EXPECT_EQ(Mostrati().last(), app::CaricaTesto(360) + QChar(13) + app::CaricaTesto(361));
        EXPECT_EQ(InMemoria(0, Risultati) + InMemoria(1, Risultati), prima) << pulsante;
        EXPECT_EQ(Salvate(0, Risultati) + Salvate(1, Risultati), prima) << pulsante;
    }
}

// Every pipe deletion that takes a calculation with it says so first, and
// its question defaults to No; No changes nothing. Without a calculation
// the questions are as before and one pipe goes unasked.
TEST_F(RisultatiAggiornati, DeletingAPipeAfterACalculationSaysWhatGoes)
{
    Disegna();
    const QString avviso = app::CaricaTesto(830) + QChar(13);
    const struct {
        const char* come;
        QString domanda;
        std::function<void()> cancella;
    } casi[] = {
        {"one pipe", app::CaricaTesto(344),
         [this] { pipes::CancellazioneTubi(*p).mnCancellaTubo_Click(tubi[2]); }},
        {"a window", app::CaricaTesto(689),
         [this] {
             pipes::CancellazioneTubi(*p).CancellazioneMultiplaGrClick(2400, 250, 2600, 350);
         }},
        {"the supply pipes", app::CaricaTesto(300),
         [this] {
             pipes::CancellazioneTubi(*p).CancellaTubiPerTipo(
                 pipes::CancellazioneTubi::Tipo::Andata);
         }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.come);
        Valuta();
        Calcola();
        const int righe = Conta("DatiTubi"), calcolate = Conta("DatiTubiCalcolo");
        const QStringList reti = InMemoria(0, Risultati);
        Box().Azzera();
        Box().Prevedi(platform::rNo);
        c.cancella();
        ASSERT_EQ(Box().Messaggi().size(), 1);
        EXPECT_EQ(Mostrati().first(), avviso + c.domanda);
        EXPECT_EQ(Box().Messaggi().first().pulsantePredefinito, 2);
        EXPECT_EQ(Box().Messaggi().first().pulsanti, platform::Pulsanti::SiNo);
        EXPECT_EQ(Conta("DatiTubi"), righe);
        EXPECT_EQ(Conta("DatiTubiCalcolo"), calcolate);
        EXPECT_EQ(InMemoria(0, Risultati), reti);
    }
    // Yes deletes the pipe with the calculation, and tells the supply it
    // left; afterwards nothing is said of a calculation, and one pipe goes
    // unasked.
    Box().Azzera();
    Box().Prevedi(platform::rSi);
    Box().Prevedi(platform::rOK);
    pipes::CancellazioneTubi(*p).CancellazioneMultiplaGrClick(2400, 250, 2600, 350);
    EXPECT_EQ(Mostrati(),
              QStringList({avviso + app::CaricaTesto(689), app::CaricaTesto(1103).arg("2")}));
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
    EXPECT_EQ(R().TrattiRete(0)->Count(), 0);
    Box().Azzera();
    Box().Prevedi(platform::rNo);
    pipes::CancellazioneTubi(*p).CancellazioneMultiplaGrClick(900, 1350, 1100, 1450);
    EXPECT_EQ(Mostrati(), QStringList({app::CaricaTesto(689)}));
    const int righe = Conta("DatiTubi");
    Box().Azzera();
    Box().Prevedi(platform::rOK);
    pipes::CancellazioneTubi(*p).mnCancellaTubo_Click(tubi[1]);
    // No question; only what the deletion left is told: the main from the
    // plant room to the tee, which led to strip 1 alone.
    EXPECT_EQ(Mostrati(),
              QStringList({app::CaricaTesto(1100) + QChar(13) + app::CaricaTesto(831).arg("1")}));
    EXPECT_EQ(Box().Messaggi().first().pulsanti, platform::Pulsanti::OK);
    EXPECT_EQ(Conta("DatiTubi"), righe - 1);
}

// Before a calculation, the strips and door units that the pipes do not
// join to the plant room are named: a strip whose branch was deleted
// while its stubs stayed, and a door unit drawn without pipes.
TEST_F(RisultatiAggiornati, CalculateNamesTheStripsAndUnitsCutOffFromThePlantRoom)
{
    Disegna();
    // The far strip's branches deleted up to the tees; the stubs from the
    // tees' former places down to its connections stay.
    {
        db::Database d(FileLavoro());
        d.Execute("DELETE FROM DatiTubi WHERE id_grafico IN (?, ?)", {tubi[2], tubi[5]});
    }
    Tubo("ANDATA", 2, {{2500, 300}, {2500, 695}}, Libero(), NodoAttacco(strisce[1].attacco1));
    Tubo("RITORNO", 3, {{2500, 1400}, {2500, 1305}}, Libero(), NodoAttacco(strisce[1].attacco2));
    {
        db::Database d(FileLavoro());
        d.Execute("INSERT INTO DatiUSP (id_graficoUSP, id_graficoAttacco1, id_graficoAttacco2, "
                  "NumeroAerotermoSuDisegno, PortataUSP, DpUSP) VALUES ('UX', 'UXA', 'UXR', "
                  "'U1', 412, 850)");
    }
    Valuta();
    const QStringList prima = InMemoria(0, Risultati);
    Box().Azzera();
    Box().Prevedi(platform::rSi); // the pipes imposed by hand will go
    Box().Prevedi(platform::rNo);
    Premi(1);
    ASSERT_EQ(Mostrati().size(), 2);
    EXPECT_EQ(Mostrati()[1],
              app::CaricaTesto(831).arg("2, U1") + QChar(13) + app::CaricaTesto(361));
    EXPECT_EQ(InMemoria(0, Risultati), prima);
    EXPECT_EQ(Conta("DatiTubiCalcolo WHERE DNTubo <> ''"), 0);
    // Yes calculates what the plant room reaches: the near strip alone.
    Box().Azzera();
    Box().Prevedi(platform::rSi);
    Box().Prevedi(platform::rSi);
    Premi(1);
    EXPECT_EQ(Mostrati().size(), 2);
    EXPECT_EQ(Valore("SELECT PortataPompa FROM DatiGenerali").toDouble(), 120);
}

// Letters typed in the pipe grid's correction cell are refused with the
// values it takes, and the stored correction stays.
TEST_F(RisultatiAggiornati, LettersInTheCorrectionCellAreRefusedWithTheRange)
{
    Disegna();
    Valuta();
    Calcola();
    const QString radice = Radice();
    const double dp = R().TrattiRete(0)->Item(1).DPTubo;
    const QString correzione = "SELECT COALESCE(CorrLunghezza, 'null') FROM DatiTubiCalcolo "
                               "WHERE Nodi = ? AND TipoDiRete = 2";
    const QVariant prima = Valore(correzione, {radice});
    VaiA(radice);
    QTableView* g = p->grdDatiTubi();
    auto* modello = p->DataDatiTubazioni().Modello();
    const QModelIndex cella =
        modello->index(p->DataDatiTubazioni().RigaCorrente(), modello->Colonna("CorrLunghezza"));
    g->setCurrentIndex(cella);
    g->edit(cella);
    QList<QLineEdit*> editori = g->viewport()->findChildren<QLineEdit*>();
    editori.removeIf([](const QLineEdit* e) { return e->isHidden(); });
    ASSERT_EQ(editori.size(), 1);
    editori.first()->setText("abc");
    Box().Azzera();
    Box().Prevedi(platform::rOK);
    Premi(2);
    ASSERT_GE(Mostrati().size(), 1);
    EXPECT_EQ(Mostrati().first(),
              app::TestoValoreNonValido(app::NomeCampo(244), "abc",
                                        app::TestoNumerico(-100000.0) + " ... " +
                                            app::TestoNumerico(100000.0)));
    EXPECT_EQ(Box().Messaggi().first().icona, platform::Icona::Esclamazione);
    EXPECT_EQ(Valore(correzione, {radice}), prima);
    EXPECT_DOUBLE_EQ(R().TrattiRete(0)->Item(1).DPTubo, dp);
}

// The pipes of D-series headers and B-series links are sized again by every
// calculation: Modify DN on them says so and opens no dialog.
TEST_F(RisultatiAggiornati, ModifyDnOnSeriesLinksIsRefused)
{
    Disegna();
    Valuta();
    Calcola();
    for (int rete : {3, 4}) {
        p->Griglie().Opzione(rete)->setChecked(true);
        Box().Azzera();
        Box().Prevedi(platform::rOK);
        Premi(3);
        EXPECT_EQ(Mostrati(), QStringList({app::CaricaTesto(832)})) << rete;
    }
}
