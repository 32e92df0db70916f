/*
 * Compares exact bytes of the JSON text made for doubles, strings and whole values. Doubles go
 * through one parameterised test fed by a table of value and expected text, while strings and
 * values are checked by direct calls to quote, is_utf8 and dump. The tests share no state, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "store/json_text.h"

namespace {

using qs::json_text::append_f64;
using qs::json_text::dump;
using qs::json_text::quote;

struct FloatCase {
    double value;
    const char* text;
};

class FloatLayout : public ::testing::TestWithParam<FloatCase> {};

// The text is compared first because -0.0 == 0.0 for doubles, so a lost sign shows up in the
// string alone. Infinities and NaN become null, which strtod cannot read back, hence the isfinite
// check.
TEST_P(FloatLayout, IsShortestRoundTripWithPointOrExponent) {
    std::string out;
    append_f64(out, GetParam().value);
    EXPECT_EQ(out, GetParam().text);
    if (std::isfinite(GetParam().value)) {
        EXPECT_EQ(std::strtod(out.c_str(), nullptr), GetParam().value) << "must read back";
    }
}

// The rows pin where plain digits give way to an exponent: 1e15 is written out in full but 1e16 is
// not, and 1e-5 becomes 0.00001 while 1e-6 stays short.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FloatLayout,
    ::testing::Values(FloatCase{120.0, "120.0"}, FloatCase{5.0, "5.0"}, FloatCase{0.0, "0.0"},
                      FloatCase{-0.0, "-0.0"}, FloatCase{0.1, "0.1"}, FloatCase{-3.25, "-3.25"},
                      FloatCase{1.0 / 3.0, "0.3333333333333333"}, FloatCase{1e15, "1000000000000000.0"},
                      FloatCase{1e16, "1e16"}, FloatCase{1.5e17, "1.5e17"}, FloatCase{1e-5, "0.00001"},
                      FloatCase{1e-6, "1e-6"}, FloatCase{2.5e-7, "2.5e-7"}, FloatCase{1.7976931348623157e308,
                      "1.7976931348623157e308"}, FloatCase{5e-324, "5e-324"},
                      FloatCase{std::numeric_limits<double>::infinity(), "null"},
                      FloatCase{-std::numeric_limits<double>::infinity(), "null"},
                      FloatCase{std::numeric_limits<double>::quiet_NaN(), "null"}));

TEST(JsonStrings, EscapeQuotesBackslashesAndControlsAndKeepUtf8) {
    EXPECT_EQ(quote("a\"b\\c"), R"("a\"b\\c")");
    EXPECT_EQ(quote("\n\r\t\b\f"), R"("\n\r\t\b\f")");
    // The length 3 is passed because the bytes end in a NUL, where a plain C string would stop.
    EXPECT_EQ(quote(std::string("\x01\x1f\0", 3)), R"("\u0001\u001f\u0000")");
    EXPECT_EQ(quote("Ölçü — 文字 🙂 /"), "\"Ölçü — 文字 🙂 /\"");
}

TEST(JsonStrings, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    // The literals are split because a hex escape swallows following hex digits: "\xffb" would be
    // one escape, not a byte and a letter.
    EXPECT_EQ(quote("a\xff" "b"), "\"a\xEF\xBF\xBD" "b\"");
    EXPECT_EQ(quote("\xC3"), "\"\xEF\xBF\xBD\"");                  // cut short
    EXPECT_EQ(quote("\xC0\xAF"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\"");  // overlong
    EXPECT_EQ(quote("\xED\xA0\x80"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");  // surrogate
    EXPECT_FALSE(qs::json_text::is_utf8("\xED\xA0\x80"));
    EXPECT_TRUE(qs::json_text::is_utf8("\xF0\x9F\x99\x82"));
}

TEST(JsonValues, AreCompactWithObjectKeysInByteOrder) {
    nlohmann::json value = {{"b", 1}, {"a", {1.0, nullptr, true}}, {"B", "x"}, {"_", -2}};
    EXPECT_EQ(dump(value), R"({"B":"x","_":-2,"a":[1.0,null,true],"b":1})");
    EXPECT_EQ(dump(nlohmann::json::object()), "{}");
    EXPECT_EQ(dump(nlohmann::json::array()), "[]");
    // This is 2^64 - 1, which would lose digits if it passed through a double.
    EXPECT_EQ(dump(nlohmann::json(18446744073709551615ULL)), "18446744073709551615");
}

}  // namespace
