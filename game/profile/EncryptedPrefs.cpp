/*
 * Stores texts in the platform preferences with names and values both enciphered under the current
 * settings' password and salt. Every operation first gets the cipher from CurrentCipher, which
 * derives it again only when the settings change, then enciphers the name to find the entry.
 * Lookup therefore depends on the same name giving the same enciphered text each time. Cipher
 * exceptions are caught here and become empty results, usually with a log line.
 */
#include "game/profile/EncryptedPrefs.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/core/Config.h"
#include "game/profile/PrefsCipher.h"

#include <memory>

namespace game {
namespace {

using engine::Log;
using engine::platform::Prefs;

// The cipher of one (password, salt) pair, or why the pair gives none.
struct DerivedCipher {
    std::string password;
    std::string salt;
    std::unique_ptr<PrefsCipher> cipher;
    // Why the cipher refused the pair; stays empty when the password or salt is merely empty,
    // which is how CheckKey tells the two cases apart.
    std::string saltError;
};

// The current settings' cipher (null when they give none). Deriving a key costs a PBKDF2 run, so the
// last pair's cipher is kept; it is a cache of that pair only, never a key the store would use once
// the settings name another pair. It starts as the empty pair's, which gives no cipher.
const DerivedCipher& CurrentCipher() {
    static DerivedCipher derived;
    const Config& config = Config::Current();
    const std::string& password = config.Get("encrypted_store_password");
    const std::string& salt = config.Get("encrypted_store_salt");
    // Also the way out for empty settings on the first call: they equal the initial empty pair,
    // whose cipher is null.
    if (derived.password == password && derived.salt == salt)
        return derived;
    // The pair is recorded before deriving, so a refused salt is remembered with its reason and
    // not tried again at each use.
    derived = DerivedCipher{password, salt, nullptr, {}};
    if (!password.empty() && !salt.empty()) {
        try {
            derived.cipher = std::make_unique<PrefsCipher>(password, salt);
        } catch (const PrefsCipherError& e) {
            derived.saltError = e.what();
        }
    }
    return derived;
}

// The pointer is borrowed from the cached pair: it dangles once the settings name another pair and
// the cipher is asked for again, so fetch it per operation and do not keep it.
const PrefsCipher* Cipher() {
    return CurrentCipher().cipher.get();
}

std::optional<std::string> EncryptWith(const PrefsCipher& cipher, std::string_view text) {
    try {
        return cipher.Encrypt(text);
    } catch (const PrefsCipherError& e) {
        Log::Warning(std::string("Encrypt Exception: ") + e.what());
        return std::nullopt;
    }
}

} // namespace

bool EncryptedPrefs::HasUsableKey() {
    return Cipher() != nullptr;
}

bool EncryptedPrefs::CheckKey() {
    const DerivedCipher& derived = CurrentCipher();
    if (derived.cipher)
        return true;
    if (derived.saltError.empty())
        Log::Warning("Set Your Own Password & Salt!!!");
    else
        Log::Error("EncryptedPrefs: cannot use the configured salt: " + derived.saltError);
    return false;
}

// A refused salt gets the same warning here as an empty setting; CheckKey is the one that logs the
// reason.
const PrefsCipher* EncryptedPrefs::CipherOrWarn() {
    const PrefsCipher* cipher = Cipher();
    if (!cipher)
        Log::Warning("Set Your Own Password & Salt!!!");
    return cipher;
}

bool EncryptedPrefs::SetString(std::string_view key, std::string_view value) {
    const PrefsCipher* cipher = CipherOrWarn();
    if (!cipher)
        return false;
    const auto storedKey = EncryptWith(*cipher, key);
    // The value is enciphered only if the name was, so one failure gives one warning and nothing
    // is half written.
    const auto storedValue = storedKey ? EncryptWith(*cipher, value) : std::nullopt;
    if (!storedValue)
        return false;
    return Prefs::Default().SetString(*storedKey, *storedValue);
}

// An empty result can mean no key, an absent entry or a stored empty text; HasKey or GetStoredText
// tells an absent entry from an empty one.
std::string EncryptedPrefs::GetString(std::string_view key) {
    const PrefsCipher* cipher = CipherOrWarn();
    if (!cipher)
        return {};
    const auto storedKey = EncryptWith(*cipher, key);
    if (!storedKey || !Prefs::Default().HasKey(*storedKey))
        return {};
    const std::string stored = Prefs::Default().GetString(*storedKey);
    // Decrypt has already logged the failure when the fallback to the stored text is used.
    return Decrypt(stored).value_or(stored);
}

bool EncryptedPrefs::HasKey(std::string_view key) {
    const PrefsCipher* cipher = CipherOrWarn();
    if (!cipher)
        return false;
    const auto storedKey = EncryptWith(*cipher, key);
    return storedKey && Prefs::Default().HasKey(*storedKey);
}

// False also covers the case where no cipher exists, when nothing was looked up or removed.
bool EncryptedPrefs::DeleteKey(std::string_view key) {
    const PrefsCipher* cipher = Cipher();
    if (!cipher)
        return false;
    const auto storedKey = EncryptWith(*cipher, key);
    return storedKey && Prefs::Default().DeleteKey(*storedKey);
}

std::optional<std::string> EncryptedPrefs::GetStoredText(std::string_view key) {
    const PrefsCipher* cipher = CipherOrWarn();
    if (!cipher)
        return std::nullopt;
    const auto storedKey = EncryptWith(*cipher, key);
    if (!storedKey || !Prefs::Default().HasKey(*storedKey))
        return std::nullopt;
    return Prefs::Default().GetString(*storedKey);
}

std::optional<std::string> EncryptedPrefs::Encrypt(std::string_view text) {
    const PrefsCipher* cipher = CipherOrWarn();
    return cipher ? EncryptWith(*cipher, text) : std::nullopt;
}

std::optional<std::string> EncryptedPrefs::Decrypt(std::string_view stored) {
    const PrefsCipher* cipher = CipherOrWarn();
    if (!cipher)
        return std::nullopt;
    try {
        return cipher->Decrypt(stored);
    } catch (const PrefsCipherError& e) {
        Log::Warning(std::string("Decrypt Exception: ") + e.what());
        return std::nullopt;
    }
}

// Calls the cipher directly, not through Decrypt, which would log a warning for each entry that is
// not enciphered.
std::vector<std::string> EncryptedPrefs::OtherKeys(std::string_view key) {
    std::vector<std::string> names;
    const PrefsCipher* cipher = Cipher();
    if (!cipher)
        return names;
    for (const std::string& stored : Prefs::Default().StringKeys()) {
        // The settings are stored in the clear beside the enciphered entries: those are not ours.
        try {
            std::string name = cipher->Decrypt(stored);
            // Compared after deciphering, so `key` is given in the clear.
            if (name != key)
                names.push_back(std::move(name));
        } catch (const PrefsCipherError&) {
        }
    }
    return names;
}

} // namespace game
