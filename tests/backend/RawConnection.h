#pragma once
// A TCP connection to the service that sends whatever bytes a test gives it, as a careless or hostile
// client would, and reads back what the service answers.
#include <string>
#include <string_view>

namespace backend::test {

class RawConnection {
public:
    // Connects to 127.0.0.1:port from `source`, a loopback address of the connection's own (127.x.y.z),
    // so that many connections stand for many clients; empty: the system picks.
    explicit RawConnection(int port, const std::string& source = "");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return _socket >= 0; }
    // False once the service has closed its side or reset the connection.
    bool Send(std::string_view bytes);
    // Ends the sending side: the service sees the end of the request stream.
    void CloseSending();
    // Reads one whole answer (its headers and Content-Length bytes of body), or until the service
    // closes or `seconds` pass: what arrived.
    std::string ReadAnswer(double seconds);
    // Waits up to `seconds` for the service to close the connection; true when it did.
    bool ClosedByService(double seconds);
    // Whether an answer has begun to arrive, without waiting.
    bool AnswerWaiting();

private:
    int _socket = -1;
    std::string _pending;
};

// The status of an HTTP answer ("HTTP/1.1 413 ..." -> 413), 0 when there is none.
int StatusOf(const std::string& answer);
// One header's value in an answer, empty when absent.
std::string HeaderOf(const std::string& answer, const std::string& name);
// The body of an answer.
std::string BodyOf(const std::string& answer);

} // namespace backend::test
