#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace engine
{

// The bands of a frame still to paint, by the thread whose they are. A
// thread takes its own from the first; one with none left takes the last of
// the thread with most left, so that a thread slowed down (its core busy
// with other work) holds the frame back less.
class TurniBande
{
public:
    explicit TurniBande(int fili);
    // Band `banda` is thread `filo`'s, after those given before.
    void Aggiungi(int filo, size_t banda);
    // The next band for thread `filo` and the thread whose it is (-1: none left).
    std::pair<size_t, int> Prendi(int filo);

private:
    std::mutex mutex_;
    std::vector<std::deque<size_t>> code_;
};

} // namespace engine
