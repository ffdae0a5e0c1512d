#pragma once
// The transformation that hides keys and values of the encrypted preferences store.
//
// Enciphering a text T with a password P and a salt S (both UTF-8):
//   K = the first 8 bytes of PBKDF2-HMAC-SHA1(P, S, 555 iterations)
//   C = DES-CBC(key K, IV the first 8 bytes of S, PKCS #7 padding) of T
//   stored = Base64(S followed by C)
// It is deterministic, so an enciphered key can be looked up again. Deciphering reads the salt back from
// the front of the stored bytes (as many bytes as the configured salt has) and derives the key from it.
// The key for the configured salt is derived once.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

class PrefsCipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PrefsCipher {
public:
    static constexpr int ITERATIONS = 555;
    static constexpr std::size_t KEY_BYTES = 8;

    // The salt must have at least 8 bytes (the initialisation vector); PrefsCipherError otherwise.
    // Neither text is ever put into an error message.
    PrefsCipher(std::string password, std::string salt);

    // PrefsCipherError when `text` is not UTF-8 (nothing to recover from, so it is refused).
    std::string Encrypt(std::string_view text) const;
    // PrefsCipherError when the stored text is not Base64, too short, not whole DES blocks, badly padded
    // (a wrong password or salt), or not UTF-8 once deciphered. The message never quotes the text.
    std::string Decrypt(std::string_view stored) const;

private:
    using Key = std::array<std::uint8_t, KEY_BYTES>;
    Key DeriveKey(std::string_view salt) const;

    std::string _password;
    std::string _salt;
    Key _key{};
};

} // namespace game
