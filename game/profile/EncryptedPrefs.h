#pragma once
// The encrypted preferences store: texts under text keys in the platform's preferences store
// (engine::platform::Prefs::Default()), with both the key and the value enciphered by PrefsCipher, so
// neither "PlayerSave" nor the profile can be read in the preferences file.
//
// The key is the current settings' (Config::Current()) "encrypted_store_password" and
// "encrypted_store_salt", read at each use: the store holds no key of its own, so whatever installs
// the settings of a run (the program, a test, a tool) gives the store its key. The cipher of a pair is
// derived once and kept only as long as the settings name that pair. Reading, writing and asking for a
// key while the settings give none logs "Set Your Own Password & Salt!!!" and finds or stores nothing:
// without a key there is no enciphered name to look under, and nothing is ever written in the clear. A value
// that cannot be enciphered is refused with "Encrypt Exception: <reason>"; a stored value that cannot be
// deciphered logs "Decrypt Exception: <reason>" (GetString then hands back the stored text unchanged).
// Neither the password, the salt nor a clear text ever reaches the log. Main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class PrefsCipher;

class EncryptedPrefs {
public:
    EncryptedPrefs() = delete;

    // The current settings give the store a key. An empty password or salt gives none, and neither
    // does a salt shorter than 8 bytes.
    static bool HasUsableKey();
    // The same, saying in the log why not: "Set Your Own Password & Salt!!!" for an empty password or
    // salt, an error for a salt the cipher refuses (the profile's check when it is created).
    static bool CheckKey();

    // True once the enciphered value is in the preferences file.
    static bool SetString(std::string_view key, std::string_view value);
    // The deciphered value; empty when the key is absent; the stored text when it cannot be deciphered.
    static std::string GetString(std::string_view key);
    static bool HasKey(std::string_view key);
    // True when the key is gone from the file. Needs no warning: nothing is read or written in the clear.
    static bool DeleteKey(std::string_view key);

    // The value as it is stored (still enciphered); none when the key is absent.
    static std::optional<std::string> GetStoredText(std::string_view key);
    // The transformation with the store's logging: none when it fails.
    static std::optional<std::string> Encrypt(std::string_view text);
    static std::optional<std::string> Decrypt(std::string_view stored);
    // The names, deciphered, of the enciphered entries other than `key` (an entry another version of
    // the game wrote under a name of its own); entries this store's cipher does not read are not listed.
    static std::vector<std::string> OtherKeys(std::string_view key);

private:
    // The cipher of the current settings; logs the warning when they give none.
    static const PrefsCipher* CipherOrWarn();
};

} // namespace game
