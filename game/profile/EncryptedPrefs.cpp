#include "game/profile/EncryptedPrefs.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/profile/PrefsCipher.h"

#include <memory>

namespace game {
namespace {

using engine::Log;
using engine::platform::Prefs;

std::unique_ptr<PrefsCipher>& Cipher() {
    static std::unique_ptr<PrefsCipher> cipher;
    return cipher;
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

void EncryptedPrefs::Initialize(const std::string& password, const std::string& salt) {
    if (password.empty() || salt.empty()) {
        Cipher().reset();
        Log::Warning("Set Your Own Password & Salt!!!");
        return;
    }
    try {
        Cipher() = std::make_unique<PrefsCipher>(password, salt);
    } catch (const PrefsCipherError& e) {
        Cipher().reset();
        Log::Error(std::string("EncryptedPrefs: cannot use the configured salt: ") + e.what());
    }
}

bool EncryptedPrefs::IsInitialized() {
    return Cipher() != nullptr;
}

void EncryptedPrefs::Reset() {
    Cipher().reset();
}

const PrefsCipher* EncryptedPrefs::CipherOrWarn() {
    if (!Cipher())
        Log::Warning("Set Your Own Password & Salt!!!");
    return Cipher().get();
}

bool EncryptedPrefs::SetString(std::string_view key, std::string_view value) {
    const PrefsCipher* cipher = CipherOrWarn();
    if (!cipher)
        return false;
    const auto storedKey = EncryptWith(*cipher, key);
    const auto storedValue = storedKey ? EncryptWith(*cipher, value) : std::nullopt;
    if (!storedValue)
        return false;
    return Prefs::Default().SetString(*storedKey, *storedValue);
}

std::string EncryptedPrefs::GetString(std::string_view key) {
    const PrefsCipher* cipher = CipherOrWarn();
    if (!cipher)
        return {};
    const auto storedKey = EncryptWith(*cipher, key);
    if (!storedKey || !Prefs::Default().HasKey(*storedKey))
        return {};
    const std::string stored = Prefs::Default().GetString(*storedKey);
    return Decrypt(stored).value_or(stored);
}

bool EncryptedPrefs::HasKey(std::string_view key) {
    const PrefsCipher* cipher = CipherOrWarn();
    if (!cipher)
        return false;
    const auto storedKey = EncryptWith(*cipher, key);
    return storedKey && Prefs::Default().HasKey(*storedKey);
}

bool EncryptedPrefs::DeleteKey(std::string_view key) {
    if (!Cipher())
        return false;
    const auto storedKey = EncryptWith(*Cipher(), key);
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

std::vector<std::string> EncryptedPrefs::OtherKeys(std::string_view key) {
    std::vector<std::string> names;
    if (!Cipher())
        return names;
    for (const std::string& stored : Prefs::Default().StringKeys()) {
        // The settings are stored in the clear beside the enciphered entries: those are not ours.
        try {
            std::string name = Cipher()->Decrypt(stored);
            if (name != key)
                names.push_back(std::move(name));
        } catch (const PrefsCipherError&) {
        }
    }
    return names;
}

} // namespace game
