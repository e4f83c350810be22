#pragma once

#include <unistd.h>
#include <utility>

namespace platform
{

// An open file descriptor of the system, closed when the object goes.
class Descrittore
{
public:
    explicit Descrittore(int fd = -1) : fd_(fd) {}
    ~Descrittore()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descrittore(Descrittore&& altro) noexcept : fd_(altro.Rilascia()) {}
    Descrittore& operator=(Descrittore&& altro) noexcept
    {
        std::swap(fd_, altro.fd_);
        return *this;
    }
    Descrittore(const Descrittore&) = delete;
    Descrittore& operator=(const Descrittore&) = delete;

    int fd() const { return fd_; }
    // Hands the descriptor over; this object no longer closes it.
    int Rilascia() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
};

} // namespace platform
