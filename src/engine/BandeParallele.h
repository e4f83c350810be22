#pragma once

#include "engine/CacheTesti.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine
{

// A few painting threads that run one job together, each with its own text
// cache (fonts stay in the thread that made them). In a process forked from
// the one that made them the threads are not there: a job runs whole on the
// calling thread.
class BandeParallele
{
public:
    explicit BandeParallele(int fili);
    ~BandeParallele();
    BandeParallele(const BandeParallele&) = delete;
    BandeParallele& operator=(const BandeParallele&) = delete;

    int Fili() const { return int(fili_.size()); }
    using Lavoro = std::function<void(int filo, CacheTesti& cache)>;
    // Runs the job once on every thread and returns at once (after the
    // previous job ended); `fine` runs on the thread that ends last.
    void Avvia(Lavoro lavoro, std::function<void()> fine = {});
    // As Avvia, in two steps: every thread runs `prima`, then, once they all
    // have, `poi` (on the same thread with the same cache).
    void AvviaInFasi(Lavoro prima, Lavoro poi, std::function<void()> fine = {});
    // Waits for the job running, if any.
    void Attendi();

private:
    void Ciclo(int filo);
    // Runs the job's parts one after the other here, then its end.
    void Qui(const Lavoro& prima, const Lavoro& poi, const std::function<void()>& fine);

    std::mutex mutex_;
    std::condition_variable avvio_, fatto_, fase_;
    std::vector<std::thread> fili_;
    std::vector<std::unique_ptr<CacheTesti>> cache_;
    Lavoro lavoro_, poi_;
    std::function<void()> fine_;
    uint64_t turno_ = 0;
    int inCorso_ = 0;
    int restanti_ = 0;
    int primaRestanti_ = 0;   // threads still on the first step
    uint64_t primaFatta_ = 0; // the job whose first step all threads ended
    bool ferma_ = false;
    long processo_ = 0; // the process whose threads these are
};

} // namespace engine
