#pragma once
// A failure of the store itself: it did not answer in time, the connection broke, it refused a write,
// or its file is no longer the one the service opened. The text is for the service's log (it may name
// files, hosts, statements and the system's errors); a client is only told that the service is
// unavailable for now.
#include <stdexcept>
#include <string>

namespace backend {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace backend
