// The key index of a graphic database against a plain ordered set of the
// same (key, number) entries: inserts, removals, searches and scans, across
// the blocks it keeps its entries in.
#include "engine/IndiceChiavi.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace
{

using Voce = IndiceChiavi::Voce;
using Modello = std::set<Voce>;

std::vector<uint32_t> Numeri(const Modello& m)
{
    std::vector<uint32_t> v;
    for (const Voce& e : m)
        v.push_back(e.numero);
    return v;
}

// The order walked as the database walks it: the first entry, then each
// next one without a search.
std::vector<uint32_t> Cammino(const IndiceChiavi& indice)
{
    std::vector<uint32_t> v;
    for (uint32_t n = indice.Primo(); n;) {
        v.push_back(n);
        uint32_t dopo = 0;
        if (!indice.SuccessivoRapido(n, dopo))
            return {}; // each step must find the entry reached last
        n = dopo;
    }
    return v;
}

// The first entry whose key, padded with blanks, begins with the prefix.
uint32_t CercaNelModello(const Modello& m, const std::string& prefisso)
{
    for (const Voce& e : m) {
        bool ok = true;
        for (size_t i = 0; ok && i < prefisso.size(); ++i)
            ok = (i < e.chiave.size() ? e.chiave[i] : ' ') == prefisso[i];
        if (ok)
            return e.numero;
    }
    return 0;
}

uint32_t SuccessivoNelModello(const Modello& m, const Voce& v)
{
    const auto it = m.upper_bound(v);
    return it == m.end() ? 0 : it->numero;
}

std::vector<uint32_t> PerOgniNelModello(const Modello& m, const std::string& prefisso,
                                        size_t massimo)
{
    std::vector<uint32_t> v;
    for (const Voce& e : m)
        if (v.size() < massimo && e.chiave.starts_with(prefisso))
            v.push_back(e.numero);
    return v;
}

std::vector<uint32_t> PerOgni(const IndiceChiavi& indice, const std::string& prefisso,
                              size_t massimo)
{
    std::vector<uint32_t> v;
    indice.PerOgni(prefisso, [&](uint32_t n) {
        v.push_back(n);
        return v.size() < massimo;
    });
    return v;
}

// Keys of the database's form (a section letter and an id), bytes no lower
// than a blank; now and then a long one, so that blocks also split by bytes.
std::string ChiaveACaso(std::mt19937& rnd)
{
    static const std::string sezioni = "BELNPS";
    static const std::vector<std::string> pezzi = {"0", "1", "2", "9", " ", "A", "\xC3\xA8"};
    std::string k;
    if (rnd() % 16)
        k += sezioni[rnd() % sezioni.size()];
    const size_t n = rnd() % 8 == 0 ? 100 + rnd() % 600 : rnd() % 5;
    for (size_t i = 0; i < n; ++i)
        k += pezzi[rnd() % pezzi.size()];
    return k;
}

class Confronto
{
public:
    void Inserisci(const Voce& v)
    {
        indice.Inserisci(v.chiave, v.numero);
        modello.insert(v);
    }
    void Rimuovi(const Voce& v)
    {
        indice.Rimuovi(v.chiave, v.numero);
        modello.erase(v);
    }
    // Everything the index answers, against the model.
    void Controlla(std::mt19937& rnd, const std::vector<Voce>& sonde)
    {
        ASSERT_EQ(indice.Conta(), modello.size());
        const std::vector<uint32_t> atteso = Numeri(modello);
        ASSERT_EQ(indice.Ordine(), atteso);
        ASSERT_EQ(Cammino(indice), atteso);
        for (const Voce& s : sonde) {
            ASSERT_EQ(indice.Successivo(s.chiave, s.numero), SuccessivoNelModello(modello, s))
                << "after '" << s.chiave << "' " << s.numero;
            for (size_t taglio : {size_t(0), size_t(1), s.chiave.size() / 2, s.chiave.size()}) {
                std::string p = s.chiave.substr(0, taglio);
                const size_t massimo = 1 + rnd() % 4;
                ASSERT_EQ(PerOgni(indice, p, massimo), PerOgniNelModello(modello, p, massimo))
                    << "'" << p << "'";
                p += std::string(rnd() % 3, ' ');
                ASSERT_EQ(indice.Cerca(p), CercaNelModello(modello, p)) << "'" << p << "'";
            }
        }
    }

    IndiceChiavi indice;
    Modello modello;
};

TEST(IndiceChiavi, PerOgniSiFermaQuandoRichiesto)
{
    IndiceChiavi indice;
    for (uint32_t n = 1; n <= 300; ++n)
        indice.Inserisci("E" + std::to_string(n % 7), n);
    for (size_t massimo : {1, 2, 43, 44, 300}) {
        std::vector<uint32_t> v;
        indice.PerOgni("E3", [&](uint32_t n) {
            v.push_back(n);
            return v.size() < massimo;
        });
        EXPECT_EQ(v.size(), std::min<size_t>(massimo, 43)) << massimo;
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    }
}

TEST(IndiceChiavi, ACasoComeUnInsiemeOrdinato)
{
    std::mt19937 rnd(20261215);
    Confronto c;
    std::vector<Voce> fatte;
    for (int passo = 0; passo < 12000; ++passo) {
        const unsigned scelta = rnd() % 10;
        if (scelta < 6 || fatte.empty()) {
            // Numbers repeat under a key, and an entry may be added twice.
            Voce v{ChiaveACaso(rnd), 1 + uint32_t(rnd() % 500)};
            if (!fatte.empty() && rnd() % 8 == 0)
                v = fatte[rnd() % fatte.size()];
            c.Inserisci(v);
            fatte.push_back(v);
        } else {
            // Entries present and gone, and some never added.
            const Voce v = rnd() % 10 ? fatte[rnd() % fatte.size()]
                                      : Voce{ChiaveACaso(rnd), uint32_t(rnd() % 500)};
            c.Rimuovi(v);
        }
        // Churn grows the set, then drains most of it, so blocks split and merge.
        if (passo == 7000)
            for (size_t i = 0; i < fatte.size(); ++i)
                if (i % 7)
                    c.Rimuovi(fatte[i]);
        if (passo % 250 == 0 || passo == 7000) {
            std::vector<Voce> sonde;
            for (int i = 0; i < 30; ++i)
                sonde.push_back(fatte[rnd() % fatte.size()]);
            sonde.push_back({ChiaveACaso(rnd), uint32_t(rnd())});
            sonde.push_back({"", 0});
            sonde.push_back({"\xFF", ~0u});
            c.Controlla(rnd, sonde);
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
    EXPECT_GT(c.modello.size(), 500u);
}

// Sizes about a block's capacity, filled in and emptied in several orders,
// loaded whole, then grown entry by entry between the loaded ones.
TEST(IndiceChiavi, BordiDeiBlocchi)
{
    std::mt19937 rnd(3);
    for (size_t quanti : {1, 2, 31, 32, 33, 96, 127, 128, 129, 255, 256, 257, 1025}) {
        std::vector<Voce> voci;
        for (uint32_t n = 1; n <= quanti; ++n)
            voci.push_back({"E" + std::to_string(n * 2), n});
        std::sort(voci.begin(), voci.end());
        for (int ordine = 0; ordine < 4; ++ordine) {
            SCOPED_TRACE(testing::Message() << quanti << " entries, order " << ordine);
            Confronto c;
            std::vector<Voce> sequenza = voci;
            if (ordine == 1)
                std::reverse(sequenza.begin(), sequenza.end());
            if (ordine == 2)
                std::shuffle(sequenza.begin(), sequenza.end(), rnd);
            if (ordine == 3) {
                c.indice.CaricaOrdinato(std::vector<Voce>(voci));
                c.modello.insert(voci.begin(), voci.end());
                for (const Voce& v : voci)
                    c.Inserisci({v.chiave + "5", v.numero + 5000});
            } else {
                for (const Voce& v : sequenza)
                    c.Inserisci(v);
            }
            c.Controlla(rnd, {voci.front(), voci.back(), voci[voci.size() / 2]});
            // Removed from the front, the back and the middle, down to nothing.
            std::vector<Voce> via(c.modello.begin(), c.modello.end());
            for (size_t i = 0; !via.empty(); ++i) {
                const size_t dove = i % 3 == 0 ? 0 : i % 3 == 1 ? via.size() - 1 : via.size() / 2;
                const Voce v = via[dove];
                via.erase(via.begin() + ptrdiff_t(dove));
                c.Rimuovi(v);
                if (via.size() % 37 == 0 || via.size() < 3)
                    c.Controlla(rnd, {v});
                if (testing::Test::HasFatalFailure())
                    return;
            }
            EXPECT_EQ(c.indice.Primo(), 0u);
        }
    }
}

TEST(IndiceChiavi, CercaConBianchiInCoda)
{
    IndiceChiavi indice;
    indice.CaricaOrdinato({{"", 1}, {"E1", 2}, {"E1 2", 3}, {"E10", 4}, {"E2", 5}, {"L0", 6}});
    const struct {
        const char* prefisso;
        uint32_t atteso;
    } casi[] = {
        {"", 1},     {" ", 1},     {"E", 2},   {"E1", 2},   {"E1 ", 2},  {"E1    ", 2},
        {"E1 2", 3}, {"E1 2 ", 3}, {"E10", 4}, {"E10 ", 4}, {"E2 ", 5},  {"E3", 0},
        {"L", 6},    {"L0  ", 6},  {"L1", 0},  {"Z", 0},    {"E1 3", 0}, {"E100", 0},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(indice.Cerca(caso.prefisso), caso.atteso) << "'" << caso.prefisso << "'";
}

TEST(IndiceChiavi, StessaChiaveInOrdineDiNumero)
{
    IndiceChiavi indice;
    for (uint32_t n : {7u, 3u, 9u, 3u, 1u})
        indice.Inserisci("E5", n);
    indice.Inserisci("E4", 8);
    indice.Inserisci("E6", 2);
    EXPECT_EQ(indice.Conta(), 6u) << "an entry added twice is held once";
    EXPECT_EQ(indice.Ordine(), (std::vector<uint32_t>{8, 1, 3, 7, 9, 2}));
    EXPECT_EQ(indice.Cerca("E5"), 1u);
    // After an entry that is gone, or never was.
    indice.Rimuovi("E5", 3);
    EXPECT_EQ(indice.Successivo("E5", 3), 7u);
    EXPECT_EQ(indice.Successivo("E5", 0), 1u);
    EXPECT_EQ(indice.Successivo("E5", 9), 2u);
    EXPECT_EQ(indice.Successivo("E6", 2), 0u);
    indice.Rimuovi("E5", 42);
    EXPECT_EQ(indice.Conta(), 5u);
}

// The step without a search holds only while the index is unchanged, and
// only from the entry reached last.
TEST(IndiceChiavi, PassoRapidoSoloSenzaCambi)
{
    IndiceChiavi indice;
    for (uint32_t n = 1; n <= 300; ++n)
        indice.Inserisci("E" + std::to_string(n), n);
    uint32_t dopo = 0;
    ASSERT_EQ(indice.Cerca("E15"), 15u);
    EXPECT_FALSE(indice.SuccessivoRapido(16, dopo)) << "not the entry reached last";
    ASSERT_TRUE(indice.SuccessivoRapido(15, dopo));
    EXPECT_EQ(dopo, 150u);
    const struct {
        const char* cambio;
        void (*fai)(IndiceChiavi&);
    } cambi[] = {
        {"insert", [](IndiceChiavi& i) { i.Inserisci("A", 999); }},
        {"insert again", [](IndiceChiavi& i) { i.Inserisci("E151", 151); }},
        {"remove", [](IndiceChiavi& i) { i.Rimuovi("E150", 150); }},
        {"remove absent", [](IndiceChiavi& i) { i.Rimuovi("E999", 1); }},
        {"load",
         [](IndiceChiavi& i) {
             i.CaricaOrdinato({{"E150", 150}, {"E151", 151}});
         }},
        {"empty", [](IndiceChiavi& i) { i.Svuota(); }},
    };
    for (const auto& c : cambi) {
        ASSERT_NE(indice.Successivo("E150", 150), 0u) << c.cambio;
        const uint64_t versione = indice.Versione();
        c.fai(indice);
        EXPECT_GT(indice.Versione(), versione) << c.cambio;
        EXPECT_FALSE(indice.SuccessivoRapido(151, dopo)) << c.cambio;
        indice.CaricaOrdinato({{"E150", 150}, {"E151", 151}, {"E152", 152}});
        ASSERT_EQ(indice.Cerca("E150"), 150u);
    }
    // The last entry steps to the end; the end gives no step.
    ASSERT_EQ(indice.Cerca("E152"), 152u);
    ASSERT_TRUE(indice.SuccessivoRapido(152, dopo));
    EXPECT_EQ(dopo, 0u);
    EXPECT_FALSE(indice.SuccessivoRapido(152, dopo));
    indice.Svuota();
    EXPECT_EQ(indice.Primo(), 0u);
    EXPECT_EQ(indice.Cerca(""), 0u);
    EXPECT_TRUE(indice.Ordine().empty());
}

// The block itself: entries put and taken at its ends and inside, split
// and merged at every place, keys of any length including none.
TEST(BloccoChiavi, DividiEUnisciInOgniPunto)
{
    const std::vector<std::string> chiavi = {"", "A", "B", "BB", std::string(500, 'C'), "D", ""};
    for (size_t punto = 0; punto <= 6; ++punto) {
        BloccoChiavi b;
        // Built out of order: the middle first, then both ends.
        for (size_t i : {3, 4, 5})
            b.Accoda(chiavi[i], uint32_t(i));
        b.Inserisci(0, chiavi[1], 1);
        b.Inserisci(1, chiavi[2], 2);
        b.Inserisci(0, chiavi[0], 0);
        b.Inserisci(b.Conta(), chiavi[6], 6);
        b.Inserisci(6, "X", 7);
        b.Rimuovi(6);
        ASSERT_EQ(b.Conta(), 7u);
        BloccoChiavi dopo = b.Dividi(punto);
        ASSERT_EQ(b.Conta(), punto);
        ASSERT_EQ(dopo.Conta(), 7 - punto);
        for (size_t i = 0; i < 7; ++i) {
            const BloccoChiavi& qui = i < punto ? b : dopo;
            const size_t j = i < punto ? i : i - punto;
            EXPECT_EQ(qui.Chiave(j), chiavi[i]) << punto << " " << i;
            EXPECT_EQ(qui.Numero(j), i);
        }
        b.Unisci(dopo);
        EXPECT_TRUE(dopo.Vuoto());
        ASSERT_EQ(b.Conta(), 7u);
        size_t byte = 0;
        for (size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(b.Chiave(i), chiavi[i]) << punto << " " << i;
            byte += chiavi[i].size();
        }
        EXPECT_EQ(b.Byte(), byte);
    }
}

} // namespace
