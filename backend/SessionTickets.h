#pragma once
// Random identifiers from the system's CSPRNG: session tickets and account ids.
#include <cstdint>
#include <string>

namespace backend {

class SessionTickets {
public:
    static constexpr std::int64_t LIFETIME_MS = 24LL * 60 * 60 * 1000;

    // 256 random bits in hex.
    static std::string NewTicket();
    // What the store keeps instead of the ticket: its SHA-256, in hex.
    static std::string Digest(const std::string& ticket);
    // An account id in the API's style: 16 upper-case hex digits.
    static std::string NewPlayFabId();
};

} // namespace backend
