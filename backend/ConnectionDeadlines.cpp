#include "backend/ConnectionDeadlines.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace backend {

namespace {
// How often deadlines are looked at: a connection lives at most this much past its deadline.
constexpr auto SWEEP_INTERVAL = std::chrono::milliseconds(100);
// A client's end is acted on once seen at this many sweeps in a row: by then the library, which reads
// a whole request and hands it on in one go, has taken any request that was complete.
constexpr int FINISHED_SWEEPS = 3;
} // namespace

ConnectionDeadlines::ConnectionDeadlines() : _sweeper([this] { Sweep(); }) {}

ConnectionDeadlines::~ConnectionDeadlines() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _sweeper.join();
    for (Watch* watch : _watches) {
        ::close(watch->Socket);
        delete watch;
    }
}

ConnectionDeadlines::Watch* ConnectionDeadlines::Open(int socket, Clock::time_point deadline) {
    const int copy = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return nullptr;
    auto* watch = new Watch;
    watch->Socket = copy;
    watch->Deadline.store(deadline, std::memory_order_relaxed);
    std::lock_guard lock(_mutex);
    _watches.insert(watch);
    return watch;
}

void ConnectionDeadlines::Close(Watch* watch) {
    if (!watch)
        return;
    {
        std::lock_guard lock(_mutex);
        _watches.erase(watch);
    }
    ::close(watch->Socket);
    delete watch;
}

void ConnectionDeadlines::CutShort(Watch* watch, const std::string& answer, Clock::duration grace) {
    if (!watch)
        return;
    // Nothing else is sent on the connection meanwhile; a client too slow to take the answer within
    // the grace loses it.
    const auto giveUp = Clock::now() + grace;
    std::size_t sent = 0;
    while (sent < answer.size() && Clock::now() < giveUp) {
        const auto n = ::send(watch->Socket, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd writable{watch->Socket, POLLOUT, 0};
            ::poll(&writable, 1, 100);
        } else {
            break;
        }
    }
    ::shutdown(watch->Socket, SHUT_WR);
    Set(watch, Clock::now() + grace);
}

bool ConnectionDeadlines::PeerFinished(Watch* watch) {
    char byte = 0;
    return watch && ::recv(watch->Socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

void ConnectionDeadlines::Sweep() {
    std::unique_lock lock(_mutex);
    while (!_wake.wait_for(lock, SWEEP_INTERVAL, [this] { return _stopping; })) {
        const auto now = Clock::now();
        // One poll over the connections that wait on their client tells which have seen its end.
        std::vector<Watch*> waiting;
        std::vector<pollfd> ends;
        for (Watch* watch : _watches) {
            const auto deadline = watch->Deadline.load(std::memory_order_relaxed);
            if (deadline <= now) {
                // Both ways: the library's next read finds the end and closes its side.
                ::shutdown(watch->Socket, SHUT_RDWR);
                watch->Deadline.store(NONE, std::memory_order_relaxed);
            } else if (deadline != NONE) {
                waiting.push_back(watch);
                ends.push_back({watch->Socket, POLLRDHUP, 0});
            } else {
                watch->FinishedSweeps = 0;
            }
        }
        if (ends.empty() || ::poll(ends.data(), ends.size(), 0) < 0)
            continue;
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            Watch* watch = waiting[i];
            // Ended, and nothing left unread that the library could still make a request of.
            const bool finished = (ends[i].revents & (POLLRDHUP | POLLHUP)) && PeerFinished(watch);
            watch->FinishedSweeps = finished ? watch->FinishedSweeps + 1 : 0;
            if (watch->FinishedSweeps >= FINISHED_SWEEPS) {
                ::shutdown(watch->Socket, SHUT_RDWR);
                watch->Deadline.store(NONE, std::memory_order_relaxed);
                watch->FinishedSweeps = 0;
            }
        }
    }
}

} // namespace backend
