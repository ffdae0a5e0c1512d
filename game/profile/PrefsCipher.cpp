/*
 * Turns UTF-8 text into Base64 of salt and DES-CBC cipher text, and back, on top of nettle. The
 * constructor derives the key that both directions share; Encrypt checks, pads, enciphers and
 * encodes, and Decrypt undoes those stages in reverse, checking each layer before it relies on it.
 * Failed checks throw PrefsCipherError. A wrong password is not detected directly but shows up as
 * bad padding or as bytes that are not UTF-8.
 */
#include "game/profile/PrefsCipher.h"

#include <algorithm>
#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/pbkdf2.h>
#include <vector>

namespace game {
namespace {

const std::uint8_t* Bytes(std::string_view text) {
    // The unsigned view matters to IsUtf8 as well as to nettle: plain char may be signed, which
    // would upset comparisons such as c < 0x80.
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text) {
    const auto* s = Bytes(text);
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const std::uint8_t c = s[i];
        std::size_t length = 0;
        std::uint32_t min = 0;
        std::uint32_t point = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            // `min` is the smallest code point that needs this length, and `point` starts with the
            // lead byte's payload bits. For C3 A9 it starts at 3 and becomes (3 << 6) | 0x29 =
            // 0xE9, which passes; C0 80 yields 0, below 0x80, and is refused.
            length = 2, min = 0x80, point = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, min = 0x800, point = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, min = 0x10000, point = c & 0x07;
        } else {
            // A continuation byte with no lead byte before it, or a byte from 0xF8 up.
            return false;
        }
        // Must precede the loop below, which would otherwise read past the end of a cut-off
        // sequence.
        if (i + length > n)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (s[i + k] & 0x3F);
        }
        if (point < min || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// The block functions in the shape the chaining mode calls them.
void DesEncrypt(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    // Casting the function pointer instead of wrapping it would make the call undefined, since the
    // context parameter types differ.
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}
void DesDecrypt(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

std::string ToBase64(const std::vector<std::uint8_t>& bytes) {
    // The raw length has no room for a terminating zero and needs none: 16 bytes give exactly 24
    // characters.
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(), bytes.data());
    return out;
}

std::vector<std::uint8_t> FromBase64(std::string_view text) {
    // The standard alphabet only, padded to whole groups of four.
    if (text.size() % 4 != 0)
        throw PrefsCipherError("the stored text is not Base64 (its length is not a multiple of 4)");
    // Checked by hand because nettle's decoder skips white space. Misplaced '=' signs are left for
    // the decoder to reject.
    for (const char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
              c == '/' || c == '='))
            throw PrefsCipherError("the stored text is not Base64 (it has characters outside the alphabet)");
    // An upper bound, cut down once the decoder reports the real count: 24 characters reserve 18
    // bytes, yet with two '=' signs they hold 16.
    std::vector<std::uint8_t> out(BASE64_DECODE_LENGTH(text.size()));
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    std::size_t length = out.size();
    if (!base64_decode_update(&ctx, &length, out.data(), text.size(), text.data()) ||
        !base64_decode_final(&ctx))
        throw PrefsCipherError("the stored text is not Base64");
    out.resize(length);
    return out;
}

} // namespace

PrefsCipher::PrefsCipher(std::string password, std::string salt)
    : _password(std::move(password)), _salt(std::move(salt)) {
    // Tests the member, as the parameter has already been moved from. Encrypt and Decrypt both
    // copy a whole block from the salt and rely on this minimum.
    if (_salt.size() < DES_BLOCK_SIZE)
        throw PrefsCipherError("the salt is shorter than 8 bytes");
    _key = DeriveKey(_salt);
}

PrefsCipher::Key PrefsCipher::DeriveKey(std::string_view salt) const {
    Key key{};
    pbkdf2_hmac_sha1(_password.size(), Bytes(_password), ITERATIONS, salt.size(), Bytes(salt), key.size(),
                     key.data());
    return key;
}

std::string PrefsCipher::Encrypt(std::string_view text) const {
    // Decrypt makes the same check, so text refused here could not have been read back.
    if (!IsUtf8(text))
        throw PrefsCipherError("the text is not valid UTF-8");
    des_ctx des;
    // A weak key (one in about 2^52 passwords) still works, as the toolkit sets it anyway.
    (void)des_set_key(&des, _key.data());

    // Ranges from 1 to 8, never 0: 5 bytes of text get three bytes of value 3, and 8 bytes get a
    // whole extra block of eights. The last byte is therefore always a count Decrypt can read.
    const std::size_t padding = DES_BLOCK_SIZE - text.size() % DES_BLOCK_SIZE;
    std::vector<std::uint8_t> plain(text.begin(), text.end());
    plain.insert(plain.end(), padding, static_cast<std::uint8_t>(padding));

    std::vector<std::uint8_t> out(_salt.begin(), _salt.end());
    out.resize(_salt.size() + plain.size());
    std::uint8_t iv[DES_BLOCK_SIZE];
    // cbc_encrypt overwrites the vector as it chains, so it gets a copy and _salt stays intact.
    std::copy_n(Bytes(_salt), DES_BLOCK_SIZE, iv);
    cbc_encrypt(&des, DesEncrypt, DES_BLOCK_SIZE, iv, plain.size(), out.data() + _salt.size(), plain.data());
    return ToBase64(out);
}

std::string PrefsCipher::Decrypt(std::string_view stored) const {
    const std::vector<std::uint8_t> bytes = FromBase64(stored);
    const std::size_t saltBytes = _salt.size();
    // Guarantees at least one cipher block, so the subtraction below cannot wrap and plain.back()
    // has a byte to read.
    if (bytes.size() < saltBytes + DES_BLOCK_SIZE)
        throw PrefsCipherError("the stored text is too short to hold a salt and a cipher block");
    const std::size_t cipherBytes = bytes.size() - saltBytes;
    if (cipherBytes % DES_BLOCK_SIZE != 0)
        throw PrefsCipherError("the stored cipher text is not made of whole 8-byte blocks");

    const std::string_view salt(reinterpret_cast<const char*>(bytes.data()), saltBytes);
    // The usual case skips the 555 iterations. A text stored under another salt of the same length
    // still deciphers if the password is the same.
    const Key key = salt == _salt ? _key : DeriveKey(salt);
    des_ctx des;
    (void)des_set_key(&des, key.data());
    std::uint8_t iv[DES_BLOCK_SIZE];
    std::copy_n(bytes.data(), DES_BLOCK_SIZE, iv);
    std::vector<std::uint8_t> plain(cipherBytes);
    cbc_decrypt(&des, DesDecrypt, DES_BLOCK_SIZE, iv, cipherBytes, plain.data(), bytes.data() + saltBytes);

    const std::uint8_t padding = plain.back();
    // The range is settled before the loop runs, which keeps its index inside the last block. A
    // final byte of 3 requires the last three bytes all to be 3.
    bool padded = padding >= 1 && padding <= DES_BLOCK_SIZE;
    for (std::size_t i = 0; padded && i < padding; ++i)
        padded = plain[plain.size() - 1 - i] == padding;
    if (!padded)
        throw PrefsCipherError("the padding is invalid (the password or salt does not match)");
    std::string text(plain.begin(), plain.end() - padding);
    // A wrong key can produce valid padding by chance, about once in 256 tries through a final
    // byte of 1; this catches most of those cases.
    if (!IsUtf8(text))
        throw PrefsCipherError("the deciphered text is not valid UTF-8");
    return text;
}

} // namespace game
