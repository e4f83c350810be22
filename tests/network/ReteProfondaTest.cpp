#include "CalcoloFixture.h"
#include "PilaRidotta.h"
#include "ReteFinta.h"

#include "network/RetiSalvate.h"
#include "network/RisultatiTratti.h"
#include "network/ScritturaRete.h"
#include "network/ValutazioneRete.h"

using namespace network;
using retefinta::Attacco;
using retefinta::Libero;

namespace
{

constexpr double passo = 100;
constexpr double portata = 0.01; // kg/h a strip

QString IdAttacco(int k)
{
    return QStringLiteral("C%1").arg(k);
}

// The segments from the root down the main, each the one of its two
// children that is not a terminal, to the last tee.
std::vector<TrattoRete*> LungoIlMain(const TrattiDalNodo& albero)
{
    std::vector<TrattoRete*> main;
    if (albero.Count() != 1)
        return main;
    TrattoRete* t = &albero.Item(1);
    main.push_back(t);
    while (!t->TrattoTerminale && t->TrattiAValle && t->TrattiAValle->Count() == 2) {
        TrattoRete& a = t->TrattiAValle->Item(1);
        TrattoRete& b = t->TrattiAValle->Item(2);
        if (a.TrattoTerminale == b.TrattoTerminale)
            return main; // the last tee: both children terminals
        t = a.TrattoTerminale ? &b : &a;
        main.push_back(t);
    }
    return main;
}

// The terminal child of a tee, the first when both are.
const TrattoRete& Stacco(const TrattoRete& t)
{
    const TrattoRete& a = t.TrattiAValle->Item(1);
    return a.TrattoTerminale ? a : t.TrattiAValle->Item(2);
}

// Every segment as a line: numbers, pipes and results, depth first.
QStringList Righe(const TrattiDalNodo& albero)
{
    QStringList righe;
    albero.PerOgniTratto([&righe](TrattoRete& t) {
        righe << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                     .arg(t.ID_Tratto)
                     .arg(t.ID_TrattoPadre)
                     .arg(t.Nodi())
                     .arg(t.IDGrafici().join(QLatin1Char('+')))
                     .arg(t.PortataAValle, 0, 'g', 17)
                     .arg(t.DPAValle, 0, 'g', 17)
                     .arg(t.DPBilanciamento, 0, 'g', 17)
                     .arg(t.DNTubo);
    });
    return righe;
}

} // namespace

// A supply main from the plant room at (0, 0) along x, one pipe between
// joints; at each of `tee` joints a pipe goes up to a strip and the main
// goes on; the last pipe of the main ends at a strip too. Each walk of its
// tree runs on a small stack, as deep as the main is long.
class ReteProfonda : public CalcoloFixture
{
protected:
    void Disegna(int tee)
    {
        disegno.Centrali.emplace_back(0, 0);
        qint64 riga = 0;
        for (int k = 0; k < tee; ++k) {
            const double x = passo * k;
            retefinta::Tubo(disegno.Tubi, riga, QStringLiteral("M%1").arg(k), 2,
                            {{x, 0}, {x + passo, 0}});
            retefinta::Tubo(disegno.Tubi, riga, QStringLiteral("D%1").arg(k), 2,
                            {{x + passo, 0}, {x + passo, 50}}, Libero(), Attacco(IdAttacco(k)));
        }
        retefinta::Tubo(disegno.Tubi, riga, QStringLiteral("E"), 2,
                        {{passo * tee, 0}, {passo * tee + 80, 0}}, Libero(),
                        Attacco(IdAttacco(tee)));
        disegno.Tubi.Prepara();
        d->Execute(QStringLiteral("INSERT INTO DatiCalidorane (ID, IDZona, TipoAndataRitorno, "
                                  "PortataLinea) VALUES (1, 1, 0, ?)"),
                   {portata});
        for (int k = 0; k <= tee; ++k)
            disegno.Terminali.AggiungiStriscia(retefinta::Striscia(
                1, k + 1, QString::number(k + 1), 0, portata, 100, {IdAttacco(k), "X"}));
        d->Execute(QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n "
                                  "WHERE k < ?) INSERT INTO LunghezzeStriscie (ID_Calidorane, "
                                  "ID_Zona, NumeroStriscia, Tipo, DPStriscia, id_graficoAttacco1, "
                                  "id_graficoAttacco2) SELECT 1, 1, k + 1, 0, 100, 'C' || k, 'X' "
                                  "FROM n"),
                   {tee});
    }

    // Evaluate: the trees grown, compacted and numbered, and their rows in
    // one change, the stored networks too when asked.
    void Valuta(bool salvaReti = false)
    {
        valutazione = ValutaRete(disegno);
        db::Transaction tx(*d);
        ScriviRigheRete(*d, valutazione);
        if (salvaReti)
            SalvaReti(*d, valutazione.Reti);
        tx.Commit();
        reti = valutazione.Reti;
    }
    void CalcolaInMemoria()
    {
        for (auto& albero : reti)
            albero->AzzeraCalcoliPrecedenti(true);
        calcolo = CalcolaReti(*d, reti, Largo(), 10, [](const QString&) { return QString(); });
    }
    // Pipes wide enough for the whole flow.
    static CatalogoTubi Largo()
    {
        return CatalogoTubi({{1, "Steel DN 10", "DN 10", 12.6, 17.2, 1},
                             {2, "Steel DN 100", "DN 100", 107.1, 114.3, 1}});
    }

    DisegnoRete disegno{retefinta::Unita};
    RisultatoValutazione valutazione;
    RisultatoCalcolo calcolo;
};

TEST_F(ReteProfonda, AHundredThousandTeesInSeriesAreEvaluatedAndCalculated)
{
    const int tee = 100000;
    Disegna(tee);
    ASSERT_TRUE(SuPilaRidotta([&] {
        Valuta();
        CalcolaInMemoria();
    }));

    ASSERT_EQ(valutazione.Esiti[Andata].Esito, EsitoRete::Valutata);
    const std::vector<TrattoRete*> main = LungoIlMain(*reti[0]);
    ASSERT_EQ(int(main.size()), tee);
    // Numbered depth first: the k-th segment of the main from node k.
    EXPECT_EQ(main.front()->Nodi(), QStringLiteral("1 - 2"));
    EXPECT_EQ(main.back()->Nodi(), QStringLiteral("%1 - %2").arg(tee).arg(tee + 1));
    EXPECT_EQ(main.back()->IDGrafici(), QStringList{QStringLiteral("M%1").arg(tee - 1)});
    EXPECT_EQ(int(valutazione.NumeriAndata.size()), tee + 1);
    EXPECT_EQ(valutazione.NumeriAndata.back().Testo, QString::number(tee + 1));
    // A row per segment, each naming its parent's; a row per drawn pipe.
    EXPECT_EQ(d->Valore(QStringLiteral("SELECT count(*) FROM DatiTubiCalcolo")).toInt(),
              2 * tee + 1);
    EXPECT_EQ(d->Valore(QStringLiteral("SELECT count(*) FROM DatiIDGraficiTubi")).toInt(),
              2 * tee + 1);
    EXPECT_EQ(d->Valore(QStringLiteral("SELECT count(*) FROM DatiTubiCalcolo C JOIN "
                                       "DatiTubiCalcolo P ON C.ID_TrattoPADRE = P.ID_Tratto"))
                  .toInt(),
              2 * tee);

    // Balanced: every strip's circuit from the plant room has the pump's
    // head, the nearest and the farthest alike.
    ASSERT_TRUE(calcolo.andataBilanciata);
    ASSERT_TRUE(calcolo.prevalenzaAndata && calcolo.portataPompa);
    const double prevalenza = *calcolo.prevalenzaAndata;
    EXPECT_NEAR(*calcolo.portataPompa, portata * (tee + 1), 1e-6);
    EXPECT_NEAR(main.front()->PortataAValle, portata * (tee + 1), 1e-6);
    const auto circuito = [](double finoAlTee, const TrattoRete& t) {
        return finoAlTee + t.DPTubo + t.DPBilanciamento + t.DPAValle;
    };
    double lungoIlMain = 0;
    for (const TrattoRete* t : main)
        lungoIlMain += t->DPTubo;
    EXPECT_GT(prevalenza, 100);
    EXPECT_NEAR(circuito(main.front()->DPTubo, Stacco(*main.front())), prevalenza,
                1e-9 * prevalenza);
    EXPECT_NEAR(circuito(lungoIlMain, Stacco(*main.back())), prevalenza, 1e-9 * prevalenza);
    EXPECT_DOUBLE_EQ(main.front()->DPAValle + main.front()->DPTubo, prevalenza);

    // The farthest strip's segment found by its number; the pipes of the
    // trees gathered; everything freed, on a small stack as well.
    const TrattoRete& lontano = main.back()->TrattiAValle->Item(2);
    const TrattoRete* trovato = nullptr;
    project::RaggiuntiDallaCentrale nelleReti;
    EXPECT_TRUE(SuPilaRidotta([&] {
        trovato = reti[0]->Cerca(lontano.ID_Tratto);
        nelleReti = TubiNelleReti(reti);
    }));
    EXPECT_EQ(trovato, &lontano);
    EXPECT_EQ(nelleReti.tubi.size(), 2 * tee + 1);
    EXPECT_TRUE(SuPilaRidotta([&] {
        valutazione = {};
        reti = {};
    }));
}

// The same, shorter, through the stored networks: written with the
// evaluation and with the calculation's results, and read back whole.
TEST_F(ReteProfonda, ADeepNetworkIsStoredAndReadBack)
{
    const int tee = 5000;
    Disegna(tee);
    RetiAnalizzate caricate;
    ASSERT_TRUE(SuPilaRidotta([&] {
        Valuta(true);
        CalcolaInMemoria();
        ScriviCalcolo(*d, reti, calcolo);
        caricate = CaricaReti(*d);
    }));
    ASSERT_TRUE(calcolo.andataBilanciata);
    const QStringList calcolate = Righe(*reti[0]);
    ASSERT_EQ(calcolate.size(), 2 * tee + 1);
    ASSERT_NE(caricate[0], nullptr);
    EXPECT_EQ(Righe(*caricate[0]), calcolate);
    EXPECT_EQ(int(LungoIlMain(*caricate[0]).size()), tee);
    EXPECT_EQ(d->Valore(QStringLiteral("SELECT Portata FROM DatiTubiCalcolo WHERE ID_Tratto = ?"),
                        {reti[0]->Item(1).ID_Tratto})
                  .toDouble(),
              Arrotonda(portata * (tee + 1), 1));
    EXPECT_TRUE(SuPilaRidotta([&] {
        caricate = {};
        valutazione = {};
        reti = {};
    }));
}
