/*
 * Tests the field checks with tables of typed text and the answer each should get. The plain
 * checks go through ExpectAll. CheckTimeLimit and CheckServerName are given their box as a
 * std::string they may rewrite, so their tests also compare the text left in the box after the
 * check.
 */
#include "launcher/core/field_checks.h"

#include <gtest/gtest.h>

namespace hostdeck {
namespace {

// One typed text and whether the check should accept it.
struct CheckCase {
  std::string text;
  bool accepted;
};

// `check` only names the check in a failure message. `test` takes a std::string_view, so checks
// that rewrite their box cannot be passed here.
void ExpectAll(const char* check, bool (*test)(std::string_view),
               const std::vector<CheckCase>& cases) {
  for (const CheckCase& c : cases) {
    EXPECT_EQ(test(c.text), c.accepted) << check << "(\"" << c.text << "\")";
  }
}

// Values 1 to 20 pass, including those with a single leading zero. "020" is refused though its
// value is 20, so the length of the text counts as well as its value. Spaces and signs are
// refused.
TEST(FieldChecksTest, NumberOfPlayers) {
  ExpectAll("CheckNumberOfPlayers", CheckNumberOfPlayers,
            {{"1", true},
             {"01", true},
             {"9", true},
             {"10", true},
             {"20", true},
             {"06", true},
             {"0", false},
             {"00", false},
             {"21", false},
             {"6 ", false},
             {"", false},
             {"+6", false},
             {"020", false}});
}

// As with the players, "010" passes and "0100" is refused, though both lie within 10 to 500.
TEST(FieldChecksTest, PointsLimit) {
  ExpectAll("CheckPointsLimit", CheckPointsLimit,
            {{"10", true},
             {"20", true},
             {"500", true},
             {"010", true},
             {"9", false},
             {"501", false},
             {"1000", false},
             {"0100", false},
             {"", false},
             {"1e2", false},
             {"20 ", false}});
}

// Five characters are allowed here, so "00080" passes. Decimals, group separators, signs,
// exponents, a hex prefix and a leading space are all refused.
TEST(FieldChecksTest, Port) {
  ExpectAll("CheckPort", CheckPort,
            {{"1", true},
             {"7777", true},
             {"65535", true},
             {"00080", true},
             {"0", false},
             {"65536", false},
             {"100000", false},
             {"", false},
             {"80.5", false},
             {"1,000", false},
             {"-1", false},
             {"1E3", false},
             {" 80", false},
             {"0x50", false},
             {"+80", false}});
}

// Empty text passes and stays empty; otherwise 0 or 5 to 60 pass. Only "00" is rewritten, to "0".
// "05" stays as typed, and refused text is left untouched.
TEST(FieldChecksTest, TimeLimitAndItsTidying) {
  struct TimeCase {
    std::string typed;
    bool accepted;
    std::string shown_after;
  };
  for (const TimeCase& c : std::vector<TimeCase>{{"", true, ""},
                                                 {"0", true, "0"},
                                                 {"00", true, "0"},
                                                 {"5", true, "5"},
                                                 {"05", true, "05"},
                                                 {"60", true, "60"},
                                                 {"4", false, "4"},
                                                 {"61", false, "61"},
                                                 {"5 ", false, "5 "},
                                                 {"005", false, "005"}}) {
    // A copy, since the check may rewrite what it is given.
    std::string box = c.typed;
    EXPECT_EQ(CheckTimeLimit(box), c.accepted) << "\"" << c.typed << "\"";
    EXPECT_EQ(box, c.shown_after) << "\"" << c.typed << "\"";
  }
}

// Every character the URL cannot carry becomes '_' whether or not the name is accepted: spaces,
// '?', '=', tabs, quotes, NUL, the control characters and 0x7f. Bytes from 0x80 up are kept, and
// only the empty name is refused.
TEST(FieldChecksTest, ServerNameReplacesWhatTheUrlCannotCarryWhateverTheAnswer) {
  struct TitleCase {
    std::string typed;
    bool accepted;
    std::string shown_after;
  };
  // The NUL case is built with an explicit length so the NUL stays in the string instead of ending
  // the literal.
  for (const TitleCase& c :
       std::vector<TitleCase>{{"a b?c=d", true, "a_b_c_d"},
                              {"   ", true, "___"},
                              {"a\tb", true, "a_b"},
                              {"say \"hi\"", true, "say__hi_"},
                              {"\"", true, "_"},
                              {std::string("a\0b", 3), true, "a_b"},
                              {"\x01\x08\n\r\x1b\x1f\x7f", true, "_______"},
                              // Kept: what the URL can carry, letters of the code page among it.
                              {"ZARNServer", true, "ZARNServer"},
                              {"-x\\y&z;'$(1)%P%!~#", true, "-x\\y&z;'$(1)%P%!~#"},
                              {"Gr\xfcn\xa0\x80\xff", true, "Gr\xfcn\xa0\x80\xff"},
                              {"", false, ""}}) {
    // A copy, since the check rewrites the characters it replaces.
    std::string box = c.typed;
    EXPECT_EQ(CheckServerName(box), c.accepted) << "\"" << c.typed << "\"";
    EXPECT_EQ(box, c.shown_after) << "\"" << c.typed << "\"";
  }
}

// Unlike the field checks, Cislo takes any number of leading zeros. Its bounds are inclusive at
// both ends.
TEST(FieldChecksTest, CisloTakesPlainDigitsWithinInclusiveBoundsOnly) {
  EXPECT_TRUE(Cislo("10", 10, 500));
  EXPECT_TRUE(Cislo("500", 10, 500));
  EXPECT_TRUE(Cislo("0000000000000000000042", 1, 65535));  // leading zeros, any number
  // Twenty-three digits, beyond even 64-bit range, and the value is refused.
  EXPECT_FALSE(Cislo("99999999999999999999999", 1, 65535));
  // The largest int is accepted when it is itself the upper bound.
  EXPECT_TRUE(Cislo("2147483647", 0, 2147483647));
  for (const char* refused : {"", "9", "501", "-5", "1.0", "1,0", "1E1", "1e1", " 50", "50 ", "+50",
                              "$50", "&H20", "5O"}) {
    EXPECT_FALSE(Cislo(refused, 10, 500)) << "\"" << refused << "\"";
  }
}

}  // namespace
}  // namespace hostdeck
