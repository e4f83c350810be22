#include "SessioneRetiFixture.h"

#include "db/DataControl.h"
#include "graphicdb/RecordGrafici.h"
#include "network/TrattoRete.h"
#include "pipes/ArchivioTubi.h"
#include "ui/buttonbar/sdBarEX.h"

// The designer's session on a building of twenty zones: the strips of
// every zone laid out, one supply-and-return main drawn from the plant
// room between the two rows of zones, every strip joined to it with the
// multiple connection and the D-series rows joined by their headers.
namespace
{

class SessioneCollegamenti : public SessioneRetiFixture
{
protected:
    void SetUp() override
    {
        SessioneRetiFixture::SetUp();
        Vista(-300, -300, 4300, 2300);
    }

    // The strip row of each zone sized: the lower row same-side strips
    // connected at their upper end, the upper row D series of two
    // sub-zones connected at their lower end.
    void DimensionaELaDisponi()
    {
        db::Database d(FileLavoro());
        db::Recordset zone(d, "SELECT ID, Zona FROM DatiZone ORDER BY Zona");
        std::vector<std::pair<int, int>> elenco;
        for (; !zone.EOF_(); zone.MoveNext())
            elenco.push_back({zone["ID"].Intero(), zone["Zona"].Intero()});
        for (const auto& [id, numero] : elenco) {
            const bool serie = numero > 10;
            if (serie)
                for (int k = 1; k <= 2; ++k)
                    d.Execute("INSERT INTO DatiSottozone (IDZona, Progressivo, Lunghezza, "
                              "LunghezzaCalid) VALUES (?, ?, 4, 3)",
                              {id, k});
            d.Execute("UPDATE DatiCalidorane SET Modello = 'Striscia radiante KV 300', "
                      "ModelloBreve = 'KV3', LarghezzaStriscia = 0.3, NLinee = 3, "
                      "LunghezzaLinee = 6, Orientamento = ?, TipoAndataRitorno = ?, ValoreY = 1, "
                      "TipoDiCalcolo = 1, Resa = 1200, DpLinea = 250, InterasseLinee = 1 WHERE "
                      "IDZona = ?",
                      {serie ? "Verticale - Attacco inferiore" : "Verticale - Attacco superiore",
                       serie ? 3 : 0, id});
        }
        DisponiStrisce();
    }
    // Connections of the drawn strips with the given codes that no pipe reaches.
    QStringList Liberi(const QStringList& codici)
    {
        QStringList r;
        db::Database d(FileLavoro());
        db::Recordset rs(d, "SELECT * FROM LunghezzeStriscie");
        for (; !rs.EOF_(); rs.MoveNext())
            for (int k = 1; k <= 4; ++k) {
                const QString id = rs[QString("id_graficoAttacco%1").arg(k)].Testo().trimmed();
                if (id.isEmpty())
                    continue;
                const QString codice = Campo(p->NomeDBGraficoCALID, id, "TEXT");
                if (codici.contains(codice) && !pipes::EsisteTuboAlNodo(*p, id, "DBCCalid"))
                    r << codice + "@" + rs["NumeroStrisciaSuDisegno"].Testo();
            }
        return r;
    }
    // Calculate (true) or Recalculate (false) on the window's trees.
    void Calcola(bool completo)
    {
        auto* rete = network::ReteProgetto::Di(*p);
        ASSERT_NE(rete, nullptr);
        for (int i = 0; i < 5; ++i)
            rete->TrattiRete(i)->AzzeraCalcoliPrecedenti(completo || i > 2);
        rete->CalcolaRete();
    }
    // Every calculated row's results, by segment.
    QStringList Risultati()
    {
        QStringList r;
        db::Database d(FileLavoro());
        db::Recordset rs(d, "SELECT ID_Tratto, Portata, Velocita, DPBil, DPTubo, DPCalid, "
                            "DPValle, DNTubo FROM DatiTubiCalcolo ORDER BY ID_Tratto");
        for (int i = 0; i < rs.RecordCount(); ++i) {
            QStringList v;
            for (int c = 0; c < rs.FieldCount(); ++c)
                v << rs.ValoreRiga(i, c).toString();
            r << v.join(';');
        }
        return r;
    }
    double Generale(const char* campo)
    {
        db::Database d(FileLavoro());
        return d.Valore(QStringLiteral("SELECT %1 FROM DatiGenerali").arg(campo)).toDouble();
    }
};

} // namespace

TEST_F(SessioneCollegamenti, EveryStripOfATwentyZoneBuildingIsConnected)
{
    // The building: two rows of ten zones 4 m by 8 m, 4 m apart.
    DisegnaLocale({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}});
    for (int riga = 0; riga < 2; ++riga)
        for (int z = 0; z < 10; ++z)
            ASSERT_TRUE(DisegnaZona(z * 400, riga * 1200, z * 400 + 400, riga * 1200 + 800))
                << riga << "/" << z;
    ASSERT_EQ(Conta("DatiZone"), 20);
    DimensionaELaDisponi();
    ASSERT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
    ASSERT_EQ(Conta("LunghezzeStriscie"), 10 * 3 + 10 * 3 * 2);

    // The pipe page: the plant room at the west wall and a main from it
    // along the corridor between the rows.
    p->sdOptions_BtnClick(qint16(project::mProgetto::IndicePagina(project::Pagina::DisegnoTubi)));
    RispondiPick({{-200, 1000}});
    emit p->tlbFunzioniTubi()->BtnClick(0, QString());
    emit p->tlbFunzioniTubi()->BtnClick(1, QString());
    Punta(-200, 1110); // the plant room's connection
    Punta(4000, 1000); // the free end
    Punta(-100, 1000); // the corner
    Scegli("mnTerminaIns");
    Destro(4000, 1000);
    ASSERT_EQ(Conta("DatiTubi"), 2);

    // Every supply and return connection in one area.
    ASSERT_EQ(Liberi({"A", "R"}).size(), 10 * 3 * 2 + 10 * 3 * 2);
    ASSERT_EQ(Liberi({"DSA", "DSR"}).size(), 10 * 3 * 4);
    p->azione("mnCollegamentoMultiplo")->trigger();
    Punta(2000, 1000);
    ASSERT_EQ(Modo(), 42);
    Punta(-100, 100);
    Punta(4100, 1900);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Liberi({"A", "R"}), QStringList());

    // The D-series lines joined by their headers, line by line.
    p->azione("mnCollegaAutoDSerie")->trigger();
    for (const QPointF& s : StrisceSerie())
        Punta(s.x(), s.y());
    EXPECT_EQ(Modo(), 47);
    Destro(0, 0);
    EXPECT_EQ(Liberi({"DSA", "DSR"}), QStringList());
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());

    // The network evaluated: every supply connection ends a segment of the
    // supply tree, every return connection one of the return tree, each
    // D-series header is a segment of its own; the node numbers drawn are
    // 1 to the last far node, each once.
    testsupport::Messaggi().Prevedi(platform::rSi);
    emit p->tlbCalcoli()->BtnClick(0, QString());
    QStringList detti;
    for (const auto& m : testsupport::Messaggi().Messaggi())
        detti << m.testo;
    EXPECT_EQ(detti.mid(1),
              QStringList({app::CaricaTesto(356), app::CaricaTesto(357), app::CaricaTesto(687)}));
    for (int rete = 0; rete < 2; ++rete) {
        QStringList terminali;
        int nodi = 0;
        std::shared_ptr<network::TrattiDalNodo> albero;
        p->GetTrattiRete(qint16(rete), albero);
        ASSERT_TRUE(albero);
        albero->PerOgniTratto([&](network::TrattoRete& t) {
            if (t.TrattoTerminale)
                terminali << Campo(p->NomeDBGraficoCALID, t.IDGraficoNodoEstremo, "TEXT");
            else
                ++nodi;
        });
        const QString codice = rete == 0 ? "A" : "R";
        EXPECT_EQ(terminali.size(), 10 * 3 + 10 * 3) << rete;
        EXPECT_EQ(terminali.count(codice), terminali.size()) << rete;
        graphicdb::ApriDatabase(p->DBC(), p->NomeDBGraficoMAIN);
        const QString layer = graphicdb::IdLayerPerNome(
            p->DBC(), rete == 0 ? QStringLiteral("NUMERIANDATA") : QStringLiteral("NUMERIRITORNO"));
        graphicdb::RilasciaDatabase(p->DBC());
        QStringList numeri;
        for (const QString& e : EntitaMain(layer))
            numeri << Campo(p->NomeDBGraficoMAIN, Id(e), "TEXT");
        numeri.sort();
        QStringList attesi;
        for (int n = 1; n <= nodi + 1; ++n)
            attesi << QString::number(n);
        attesi.sort();
        EXPECT_EQ(numeri, attesi) << rete;
    }
    std::shared_ptr<network::TrattiDalNodo> testate;
    p->GetTrattiRete(3, testate);
    EXPECT_EQ(testate->Count(), 10 * 3 * 2);
    int segmenti = 0;
    for (qint16 rete = 0; rete < 5; ++rete) {
        std::shared_ptr<network::TrattiDalNodo> albero;
        p->GetTrattiRete(rete, albero);
        albero->PerOgniTratto([&](network::TrattoRete&) { ++segmenti; });
    }
    EXPECT_EQ(Conta("DatiTubiCalcolo"), segmenti);

    // The network calculated, every strip line carrying 120 kg/h: every
    // supply and return segment gets its pipe, the pump delivers the flow of
    // the 60 lines, both sides have their head.
    {
        db::Database d(FileLavoro());
        d.Execute("UPDATE DatiCalidorane SET PortataLinea = 120");
    }
    testsupport::Messaggi().Azzera();
    Calcola(true);
    EXPECT_EQ(Mostrati(), QStringList());
    EXPECT_EQ(Conta("DatiTubiCalcolo WHERE TipoDiRete IN (2, 3) AND (DNTubo IS NULL OR DNTubo = '' "
                    "OR Portata <= 0 OR DPTubo <= 0)"),
              0);
    EXPECT_EQ(Conta("DatiTubiCalcolo WHERE TipoDiRete IN (5, 6) AND DPTubo > 0"), 10 * 3 * 2);
    EXPECT_DOUBLE_EQ(Generale("PortataPompa"), 60 * 120.0);
    EXPECT_GT(Generale("PrevalenzaPompa_A"), 0);
    EXPECT_GT(Generale("PrevalenzaPompa_R"), 0);
    const QStringList risultati = Risultati();

    // Closed and opened again: every pipe row still has its line.
    const int tubi = Conta("DatiTubi");
    p->close();
    ApriFinestra(true);
    EXPECT_EQ(Conta("DatiTubi"), tubi);
    QSet<QString> disegnati;
    for (const QString& e : EntitaMain())
        if (e.endsWith("|LINE"))
            disegnati << Id(e);
    db::Database d(FileLavoro());
    db::Recordset rs(d, "SELECT DISTINCT id_grafico FROM DatiTubi");
    int senzaLinee = 0;
    for (; !rs.EOF_(); rs.MoveNext())
        senzaLinee += !disegnati.contains(rs["id_grafico"].Testo().trimmed());
    EXPECT_EQ(senzaLinee, 0);

    // The analysed networks are back, the D-series headers too: a
    // Recalculate writes the same results.
    std::shared_ptr<network::TrattiDalNodo> testateRiaperte;
    p->GetTrattiRete(3, testateRiaperte);
    EXPECT_EQ(testateRiaperte->Count(), 10 * 3 * 2);
    EXPECT_EQ(Conta("DatiAnalisiReti"), Conta("DatiTubiCalcolo"));
    {
        db::Database d(FileLavoro());
        d.Execute("UPDATE DatiTubiCalcolo SET Portata = 0, DPTubo = 0, DPValle = 0");
    }
    Calcola(false);
    EXPECT_EQ(Mostrati(), QStringList());
    EXPECT_EQ(Risultati(), risultati);
}
