/*
 * Checks two text helpers: ColorString, which wraps a text in a colour tag, and IsNullOrEmpty,
 * which is called with a string, a C string, a pointer to a string and an optional.
 */
#include "game/core/TextExtensions.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace game;

TEST(TextExtensions, ColorStringQuotesTheColourName) {
    EXPECT_EQ(TextExtensions::ColorString("Bot", Enums::ColorNames::red), "<color=\"red\">Bot</color>");
    EXPECT_EQ(TextExtensions::ColorString("Anna", Enums::ColorNames::yellow),
              "<color=\"yellow\">Anna</color>");
    // An empty text still gets both tags, so the result is not itself empty.
    EXPECT_EQ(TextExtensions::ColorString("", Enums::ColorNames::green), "<color=\"green\"></color>");
    EXPECT_EQ(TextExtensions::ColorString("a b", Enums::ColorNames::white), "<color=\"white\">a b</color>");
}

TEST(TextExtensions, IsNullOrEmpty) {
    const std::string empty;
    const std::string text = "x";
    EXPECT_TRUE(TextExtensions::IsNullOrEmpty(empty));
    EXPECT_FALSE(TextExtensions::IsNullOrEmpty(text));
    // The cast gives the null a type; a bare nullptr would not say which pointer form is under
    // test.
    EXPECT_TRUE(TextExtensions::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(TextExtensions::IsNullOrEmpty(""));
    // A single space counts as content: nothing is trimmed.
    EXPECT_FALSE(TextExtensions::IsNullOrEmpty(" "));
    EXPECT_TRUE(TextExtensions::IsNullOrEmpty(static_cast<const std::string*>(nullptr)));
    EXPECT_TRUE(TextExtensions::IsNullOrEmpty(&empty));
    EXPECT_FALSE(TextExtensions::IsNullOrEmpty(&text));
    EXPECT_TRUE(TextExtensions::IsNullOrEmpty(std::optional<std::string>{}));
    EXPECT_FALSE(TextExtensions::IsNullOrEmpty(std::optional<std::string>{"y"}));
}
