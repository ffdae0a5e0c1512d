#pragma once
// Closes connections that take too long over a request. The HTTP library only times out a connection
// that falls silent; a client that sends a header line every few seconds would keep it forever. Each
// watched connection has a deadline that the server moves as the request goes on, and a thread shuts
// down the sockets whose deadline has passed, which the library then sees as the client leaving.
// It also shuts down a connection that waits on a client who has ended its sending side: the library
// misses an end that arrives together with the last bytes it reads, and would wait out the deadline
// for a request that can no longer be finished.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace backend {

class ConnectionDeadlines {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto NONE = Clock::time_point::max();

    struct Watch {
        int Socket = -1; // our own duplicate, so the number is never another connection's meanwhile
        std::atomic<Clock::time_point> Deadline{NONE};
        // Sweeps in a row that found the client's side ended while the connection waited on it.
        int FinishedSweeps = 0;
    };

    ConnectionDeadlines();
    ~ConnectionDeadlines();
    ConnectionDeadlines(const ConnectionDeadlines&) = delete;
    ConnectionDeadlines& operator=(const ConnectionDeadlines&) = delete;

    // Starts watching a connection's socket; nullptr when it cannot be duplicated (it is then not watched).
    Watch* Open(int socket, Clock::time_point deadline);
    static void Set(Watch* watch, Clock::time_point deadline) {
        if (watch)
            watch->Deadline.store(deadline, std::memory_order_relaxed);
    }
    void Close(Watch* watch);
    // Sends `answer` on the connection and ends its sending side at once, then closes it after
    // `grace`, while the rest of what the client sends is read and dropped (closing at once with
    // unread bytes would reset the connection and could lose the answer). For a request refused in
    // the middle of its body, which this HTTP library cannot answer itself.
    static void CutShort(Watch* watch, const std::string& answer, Clock::duration grace);
    // Whether the client has ended its sending side (a half-close), without reading anything.
    static bool PeerFinished(Watch* watch);

private:
    void Sweep();

    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    std::set<Watch*> _watches;
    std::thread _sweeper;
};

} // namespace backend
