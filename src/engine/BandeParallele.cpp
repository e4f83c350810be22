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
    AvviaInFasi(std::move(lavoro), {}, std::move(fine));
}

void BandeParallele::AvviaInFasi(Lavoro prima, Lavoro poi, std::function<void()> fine)
{
    if (::getpid() != processo_) {
        Qui(prima, poi, fine);
        return;
    }
    {
        std::unique_lock lock(mutex_);
        fatto_.wait(lock, [&] { return inCorso_ == 0; });
        lavoro_ = std::move(prima);
        poi_ = std::move(poi);
        fine_ = std::move(fine);
        inCorso_ = restanti_ = primaRestanti_ = int(fili_.size());
        ++turno_;
    }
    avvio_.notify_all();
}

void BandeParallele::Attendi()
{
    // A forked process ran its jobs whole; the lock may have been held by a
    // thread of the parent when it forked.
    if (::getpid() != processo_)
        return;
    std::unique_lock lock(mutex_);
    fatto_.wait(lock, [&] { return inCorso_ == 0; });
}

void BandeParallele::Qui(const Lavoro& prima, const Lavoro& poi, const std::function<void()>& fine)
{
    // Text caches of their own: the threads' ones hold fonts of threads
    // that are not here.
    std::vector<std::unique_ptr<CacheTesti>> cache;
    for (int k = 0; k < Fili(); ++k) {
        cache.push_back(std::make_unique<CacheTesti>());
        prima(k, *cache.back());
    }
    if (poi)
        for (int k = 0; k < Fili(); ++k)
            poi(k, *cache[size_t(k)]);
    if (fine)
        fine();
}

void BandeParallele::Ciclo(int filo)
{
    uint64_t visto = 0;
    for (;;) {
        Lavoro lavoro, poi;
        {
            std::unique_lock lock(mutex_);
            avvio_.wait(lock, [&] { return ferma_ || turno_ != visto; });
            if (ferma_) {
                cache_[size_t(filo)].reset(); // its fonts belong to this thread
                return;
            }
            visto = turno_;
            lavoro = lavoro_;
            poi = poi_;
        }
        lavoro(filo, *cache_[size_t(filo)]);
        if (poi) {
            {
                std::unique_lock lock(mutex_);
                if (--primaRestanti_ == 0) {
                    primaFatta_ = visto;
                    fase_.notify_all();
                } else {
                    fase_.wait(lock, [&] { return primaFatta_ == visto; });
                }
            }
            poi(filo, *cache_[size_t(filo)]);
        }
        std::function<void()> fine;
        {
            std::unique_lock lock(mutex_);
            if (--restanti_ > 0)
                continue;
            fine = std::move(fine_);
            lavoro_ = nullptr;
            poi_ = nullptr;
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
