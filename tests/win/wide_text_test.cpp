// Names between UTF-16 and UTF-8 (wide_text.h): every UTF-16 name the system
// can hold comes back unit for unit.
#include "wide_text.h"

#include <gtest/gtest.h>

#include <string>

namespace suite::wide {
namespace {

std::string utf8_of(const std::u16string& text) {
    std::string out(utf8_length(text.c_str()) + 1, '?');
    to_utf8(text.c_str(), out.data());
    EXPECT_EQ(out.back(), '\0');
    out.pop_back();
    return out;
}

std::u16string utf16_of(const std::string& text, std::size_t capacity = 64) {
    std::u16string out(capacity, u'?');
    if (!to_utf16(text.c_str(), out.data(), capacity)) {
        return u"(too long)";
    }
    return out.substr(0, out.find(u'\0'));
}

TEST(WideText, EveryUtf16NameGoesToUtf8AndBack) {
    const struct Case {
        const char* what;
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {"ASCII", u"voice.wav", "voice.wav"},
        {"two bytes", u"g\u0142os.wav", "g\xC5\x82os.wav"},
        {"three bytes", u"\u20AC\uFFFF", "\xE2\x82\xAC\xEF\xBF\xBF"},
        {"a surrogate pair is one code point", u"\U0001F600.bmp", "\xF0\x9F\x98\x80.bmp"},
        {"a high surrogate alone", std::u16string(u"a") + char16_t(0xD83D) + u"b",
         "a\xED\xA0\xBD"
         "b"},
        {"a low surrogate alone", std::u16string(1, char16_t(0xDE00)), "\xED\xB8\x80"},
        {"two high surrogates", std::u16string{char16_t(0xD800), char16_t(0xD800)},
         "\xED\xA0\x80\xED\xA0\x80"},
        {"a high surrogate at the end", std::u16string(u"x") + char16_t(0xDBFF), "x\xED\xAF\xBF"},
        {"empty", u"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8_of(c.utf16), c.utf8);
        EXPECT_EQ(utf16_of(c.utf8), c.utf16);
    }
}

TEST(WideText, BytesThatStartNoSequenceBecomeTheReplacementCharacter) {
    EXPECT_EQ(utf16_of("a\x80z"), u"a\uFFFDz");        // a lone continuation byte
    EXPECT_EQ(utf16_of("\xC5"), u"\uFFFD");            // cut short at the end
    EXPECT_EQ(utf16_of("\xC0\xAF"), u"\uFFFD\uFFFD");  // an overlong "/"
    EXPECT_EQ(utf16_of("\xF4\x90\x80\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD");  // beyond U+10FFFF
}

TEST(WideText, ANameThatDoesNotFitIsRefused) {
    EXPECT_EQ(utf16_of("abc", 4), u"abc");
    EXPECT_EQ(utf16_of("abcd", 4), u"(too long)");
    EXPECT_EQ(utf16_of("\xF0\x9F\x98\x80", 3), u"\U0001F600");  // a pair and the zero
    EXPECT_EQ(utf16_of("\xF0\x9F\x98\x80", 2), u"(too long)");
}

}  // namespace
}  // namespace suite::wide
