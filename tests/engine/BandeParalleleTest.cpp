#include "engine/BandeParallele.h"
#include "engine/ListaVisualizzazione.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using engine::BandeParallele;
using engine::CacheTesti;

namespace
{

// Runs one job and returns which parts ran (one bit per part) once it ended.
int Parti(BandeParallele& bande)
{
    std::atomic<int> parti{0};
    std::atomic<bool> finito{false};
    bande.Avvia([&](int filo, CacheTesti&) { parti |= 1 << filo; }, [&] { finito = true; });
    bande.Attendi();
    return finito ? parti.load() : -1;
}

// Runs a job in two steps: whether every second step began after every
// first one ended, on the thread and with the cache of its first, and the
// end ran.
bool InFasi(BandeParallele& bande)
{
    const int n = bande.Fili();
    std::atomic<int> primi{0};
    std::atomic<bool> bene{true}, finito{false};
    std::vector<CacheTesti*> cache(size_t(n), nullptr);
    std::vector<std::thread::id> fili{size_t(n)};
    bande.AvviaInFasi(
        [&](int filo, CacheTesti& c) {
            if (filo == 0) // the others are at the second step first
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            cache[size_t(filo)] = &c;
            fili[size_t(filo)] = std::this_thread::get_id();
            ++primi;
        },
        [&](int filo, CacheTesti& c) {
            if (primi != n || cache[size_t(filo)] != &c ||
                fili[size_t(filo)] != std::this_thread::get_id())
                bene = false;
        },
        [&] { finito = true; });
    bande.Attendi();
    return finito && bene;
}

} // namespace

TEST(BandeParallele, EveryPartRunsOnceAndTheEndAfterThem)
{
    BandeParallele bande(3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Parti(bande), 0b111);
}

TEST(BandeParallele, TheSecondStepOfAJobWaitsForEveryFirstOne)
{
    for (int fili : {1, 3}) {
        BandeParallele bande(fili);
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(InFasi(bande)) << fili << " threads, job " << k;
        EXPECT_EQ(Parti(bande), (1 << fili) - 1);
    }
}

// A forked process has only the thread that forked: a job there runs whole
// on it instead of waiting for threads that are not there.
TEST(BandeParallele, AJobInAForkedProcessRunsOnTheCallingThread)
{
    BandeParallele bande(3);
    ASSERT_EQ(Parti(bande), 0b111);
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        ::alarm(20); // a job waiting for lost threads ends the child
        const bool bene = Parti(bande) == 0b111 && InFasi(bande) && Parti(bande) == 0b111;
        ::_exit(bene ? 0 : 1);
    }
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFEXITED(stato)) << "child ended by signal " << WTERMSIG(stato);
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    EXPECT_EQ(Parti(bande), 0b111); // the parent's threads still run
}

// A process forked while the threads run jobs (one of them may hold their
// lock at that moment) waits for nothing of theirs: waiting for a job there
// returns at once.
TEST(BandeParallele, AProcessForkedDuringJobsIsNotHeldByTheirLock)
{
    BandeParallele bande(3);
    std::atomic<bool> basta{false};
    std::thread lavori([&] {
        while (!basta) {
            bande.AvviaInFasi([](int, CacheTesti&) {}, [](int, CacheTesti&) {});
            bande.Attendi();
        }
    });
    int fermi = 0;
    for (int k = 0; k < 200 && fermi == 0; ++k) {
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            ::alarm(2);
            bande.Attendi();
            ::_exit(0);
        }
        int stato = 0;
        ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
        fermi += !WIFEXITED(stato);
    }
    basta = true;
    lavori.join();
    EXPECT_EQ(fermi, 0) << "children held by the lock";
}

// On a machine of one core one painting thread paints the whole image: its
// cache holds a zoom level of a large drawing (some 21,000 texts in view),
// so that from the third frame on nothing is laid out again.
TEST(BandeParallele, OneThreadsCacheHoldsAZoomLevelOfALargeDrawing)
{
    engine::ListaVisualizzazione l;
    for (int i = 0; i < 21000; ++i)
        l.testi.push_back(QStringLiteral("T %1").arg(i));
    BandeParallele bande(1);
    auto fotogramma = [&] {
        std::atomic<size_t> disposti{0}, tenuti{0};
        bande.Avvia([&](int, CacheTesti& cache) {
            const size_t prima = cache.Disposti();
            cache.NuovoTurno();
            const CacheTesti::Font& f = cache.FontDi(l, -1, 9, QFont());
            for (int i = 0; i < int(l.testi.size()); ++i)
                tenuti += cache.Testo(l, i, 9, f) != nullptr;
            disposti = cache.Disposti() - prima;
        });
        bande.Attendi();
        return std::pair{disposti.load(), tenuti.load()};
    };
    fotogramma();
    fotogramma();
    EXPECT_EQ(fotogramma(), std::pair(size_t(0), l.testi.size()));
}
