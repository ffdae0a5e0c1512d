/*
 * Draws bytes from the kernel and writes them as hex text for tickets and account ids; a ticket's
 * digest goes through the same hex step.
 */
#include "backend/SessionTickets.h"

#include <cerrno>
#include <nettle/sha2.h>
#include <stdexcept>
#include <sys/random.h>

namespace backend {

namespace {
std::string Hex(const unsigned char* bytes, std::size_t size, const char* digits) {
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High half first, so byte 0xAF gives "af" or "AF", depending on `digits`, which must hold
        // 16 characters.
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

template <std::size_t N> void FillRandom(unsigned char (&bytes)[N]) {
    std::size_t done = 0;
    while (done < N) {
        // May return fewer bytes than asked, or be interrupted by a signal, so the loop goes on
        // from `done` until the array is full.
        const ssize_t got = getrandom(bytes + done, N - done, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("getrandom failed");
        }
        done += static_cast<std::size_t>(got);
    }
}
} // namespace

std::string SessionTickets::NewTicket() {
    unsigned char bytes[32];
    FillRandom(bytes);
    return Hex(bytes, sizeof bytes, "0123456789abcdef");
}

std::string SessionTickets::Digest(const std::string& ticket) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    // Hashes the ticket's text as given, not the bytes its hex stands for.
    sha256_update(&ctx, ticket.size(), reinterpret_cast<const std::uint8_t*>(ticket.data()));
    unsigned char digest[SHA256_DIGEST_SIZE];
    sha256_digest(&ctx, sizeof digest, digest);
    return Hex(digest, sizeof digest, "0123456789abcdef");
}

std::string SessionTickets::NewPlayFabId() {
    unsigned char bytes[8];
    FillRandom(bytes);
    return Hex(bytes, sizeof bytes, "0123456789ABCDEF");
}

} // namespace backend
