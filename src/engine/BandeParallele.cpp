#include "engine/BandeParallele.h"

#include <algorithm>
#include <unistd.h>

namespace engine
{

namespace
{
// The band threads' caches start with a share of what a whole view's keeps,
// each one at least a zoom level's share of a large drawing.
constexpr size_t kTestiBanda = 2000;
// Together they grow up to a zoom level of a large drawing (about 21,000
// texts) with the texts on the bands' edges, which two threads paint.
constexpr size_t kTestiBande = 24000;
} // namespace

BandeParallele::BandeParallele(int fili) : processo_(::getpid())
{
    const size_t quota =
        std::max(CacheTesti::kTestiMassimi / size_t(std::max(fili, 1)), kTestiBanda);
    const size_t iniziali = quota * size_t(std::max(fili, 0));
    auto riserva =
        std::make_shared<CacheTesti::Riserva>(kTestiBande > iniziali ? kTestiBande - iniziali : 0);
    for (int k = 0; k < fili; ++k)
        cache_.push_back(std::make_unique<CacheTesti>(quota, CacheTesti::kTettoTesti, riserva));
    for (int k = 0; k < fili; ++k)
        fili_.emplace_back([this, k] { Ciclo(k); });
}

BandeParallele::~BandeParallele()
{
    if (::getpid() != processo_) {
        // Threads of another process: nothing to stop or join.
        for (auto& t : fili_)
            t.detach();
        return;
    }
    {
        std::unique_lock lock(mutex_);
        fatto_.wait(lock, [&] { return inCorso_ == 0; });
        ferma_ = true;
    }
    avvio_.notify_all();
    for (auto& t : fili_)
        t.join();
}

void BandeParallele::Avvia(Lavoro lavoro, std::function<void()> fine)
{
    if (::getpid() != processo_) {
        Qui(lavoro, fine);
        return;
    }
    {
        std::unique_lock lock(mutex_);
        fatto_.wait(lock, [&] { return inCorso_ == 0; });
        lavoro_ = std::move(lavoro);
        fine_ = std::move(fine);
        inCorso_ = restanti_ = int(fili_.size());
        ++turno_;
    }
    avvio_.notify_all();
}

void BandeParallele::Attendi()
{
    std::unique_lock lock(mutex_);
    fatto_.wait(lock, [&] { return inCorso_ == 0; });
}

void BandeParallele::Qui(const Lavoro& lavoro, const std::function<void()>& fine)
{
    // Text caches of their own: the threads' ones hold fonts of threads
    // that are not here.
    for (int k = 0; k < Fili(); ++k) {
        CacheTesti cache;
        lavoro(k, cache);
    }
    if (fine)
        fine();
}

void BandeParallele::Ciclo(int filo)
{
    uint64_t visto = 0;
    for (;;) {
        Lavoro lavoro;
        {
            std::unique_lock lock(mutex_);
            avvio_.wait(lock, [&] { return ferma_ || turno_ != visto; });
            if (ferma_) {
                cache_[size_t(filo)].reset(); // its fonts belong to this thread
                return;
            }
            visto = turno_;
            lavoro = lavoro_;
        }
        lavoro(filo, *cache_[size_t(filo)]);
        std::function<void()> fine;
        {
            std::unique_lock lock(mutex_);
            if (--restanti_ > 0)
                continue;
            fine = std::move(fine_);
            lavoro_ = nullptr;
        }
        // The job counts as running until its end has run.
        if (fine)
            fine();
        {
            std::unique_lock lock(mutex_);
            inCorso_ = 0;
        }
        fatto_.notify_all();
    }
}

} // namespace engine
