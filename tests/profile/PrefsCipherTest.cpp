#include "game/profile/PrefsCipher.h"

#include "tests/profile/ProfileFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game {
namespace {

using testing::PASSWORD;
using testing::SALT;

TEST(PrefsCipherTest, MatchesAnIndependentImplementation) {
    // Stored texts worked out with the OpenSSL command line (PBKDF2-HMAC-SHA1 555, DES-CBC, PKCS #7).
    struct Row {
        std::string text, stored;
    };
    const std::vector<Row> rows = {
        {"PlayerSave", "RWRnZXdpc2UkU2FsdDIxNhWqGAjaEZ3u8pnZ5mj/YBE="},
        {R"({"a":1})", "RWRnZXdpc2UkU2FsdDIxNjM4f9irsUMu"},
        {"", "RWRnZXdpc2UkU2FsdDIxNnJStxntaU5v"},
        // A whole block gets a whole block of padding.
        {"0123456789abcdef", "RWRnZXdpc2UkU2FsdDIxNt3gV3HQs/ybhLixPcdhuj8Vb6hkcEIG4Q=="},
        {"Żółw ✓ 🐢", "RWRnZXdpc2UkU2FsdDIxNhsoC4+UyPDIIUW6A4Up7vAJERFRBrxEjg=="},
    };
    const PrefsCipher cipher(PASSWORD, SALT);
    for (const auto& row : rows) {
        EXPECT_EQ(cipher.Encrypt(row.text), row.stored) << row.text;
        EXPECT_EQ(cipher.Decrypt(row.stored), row.text);
    }
    // Deterministic: the same text gives the same stored text, so keys can be looked up again.
    EXPECT_EQ(cipher.Encrypt("PlayerSave"), cipher.Encrypt("PlayerSave"));
    const std::string longText(10000, 'x');
    EXPECT_EQ(cipher.Decrypt(cipher.Encrypt(longText)), longText);
}

TEST(PrefsCipherTest, DecipheringTakesTheSaltFromTheStoredText) {
    const PrefsCipher writer(PASSWORD, "Other$SaltOf16ch");
    const PrefsCipher reader(PASSWORD, SALT);
    EXPECT_EQ(reader.Decrypt(writer.Encrypt("hello")), "hello");
    // The password is not stored: another one cannot read it.
    const PrefsCipher stranger("Another#Pass1234", SALT);
    EXPECT_THROW(stranger.Decrypt(reader.Encrypt(R"({"crystals":10})")), PrefsCipherError);
}

TEST(PrefsCipherTest, UnreadableStoredTextsAreRefusedWithoutQuotingAnything) {
    const PrefsCipher cipher(PASSWORD, SALT);
    const std::string good = cipher.Encrypt("a secret nickname");
    const std::vector<std::string> bad = {
        "{\"plain\":\"json\"}",               // never enciphered
        "RWRn",                               // Base64, but shorter than the salt
        "RWRnZXdpc2UkU2FsdDIxNg==",           // the salt alone
        good.substr(0, good.size() - 4),      // a cut-off block
        good.substr(0, 24) + "AAAAAAAAAAA=",  // a block that does not decipher to valid padding
        "RWRnZXdpc2UkU2FsdDIxNjM4f9irsUMu\n", // trailing garbage
    };
    for (const auto& stored : bad) {
        try {
            (void)cipher.Decrypt(stored);
            ADD_FAILURE() << "deciphered " << stored;
        } catch (const PrefsCipherError& e) {
            const std::string why = e.what();
            EXPECT_EQ(why.find(PASSWORD), std::string::npos);
            EXPECT_EQ(why.find(SALT), std::string::npos);
            EXPECT_EQ(why.find("secret"), std::string::npos);
        }
    }
    EXPECT_THROW(PrefsCipher(PASSWORD, "short"), PrefsCipherError);
    EXPECT_THROW((void)cipher.Encrypt("\xff\xfe"), PrefsCipherError);
}

} // namespace
} // namespace game
