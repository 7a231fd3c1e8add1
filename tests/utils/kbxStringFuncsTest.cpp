/*
 * Pins down how the text helpers treat case, word endings, punctuation, digits, braces and blanks,
 * odd results included. Most tests hand a function and a table of inputs and results to one shared
 * helper, which calls the function for each row. Functions with another signature are checked
 * directly. Many rows record the present behaviour rather than good English, so a change to a
 * helper shows up here even where the new result looks better.
 */
#include <gtest/gtest.h>

#include <string>

#include "utils/kbxStringFuncs.h"

using namespace torvane;

namespace {
struct Case {
    std::string input;
    std::string expected;
};

// Takes a plain function pointer, so it fits functions from one string to another. The name comes
// separately because the pointer cannot supply it for the message. A failing row does not stop the
// others.
void ExpectAll(std::string (*function)(const std::string&), const char* name, std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(function(c.input), c.expected) << name << "('" << c.input << "')";
}
} // namespace

// An apostrophe, a hyphen or a digit makes the next letter a capital, hence "3Rd". A final S after
// an apostrophe is lowered again when the word has more than three characters, so "JOHN'S" ends in
// a small s.
TEST(kbxStringFuncs, ProperCaseWord) {
    ExpectAll(ProperCaseWord, "ProperCaseWord",
              {
                  {"o'brien", "O'Brien"},
                  {"JOHN'S", "John's"},
                  {"it's", "It's"},
                  {"A'S", "A'S"}, // three characters: the final S keeps its capital
                  {"mary-ann", "Mary-Ann"},
                  {"3rd", "3Rd"},
                  {"mcDONALD", "Mcdonald"},
                  {"", ""},
              });
}

// Blanks at both ends are dropped and runs between words become one, so a text of blanks gives an
// empty result.
TEST(kbxStringFuncs, ProperCase) {
    ExpectAll(ProperCase, "ProperCase",
              {
                  {"  hello   WORLD  ", "Hello World"},
                  {"u.s.a.", "U.S.A."},
                  {"mr. smith", "MR. Smith"},
                  {"a b", "A B"},
                  {"the lord of the rings", "The Lord Of The Rings"},
                  {"o'brien's garage", "O'Brien's Garage"},
                  {"", ""},
                  {"   ", ""},
              });
}

// Differs from ProperCase in two ways: an apostrophe or a hyphen does not start a new capital, and
// a blank at the end is kept. A tab does separate words.
TEST(kbxStringFuncs, TitleCase) {
    ExpectAll(TitleCase, "TitleCase",
              {
                  {"  the  QUICK fox ", "The Quick Fox "},
                  {"o'brien-SMITH", "O'brien-smith"},
                  {"a\tb c", "A\tb C"},
                  {"", ""},
              });
}

// Two letters are taken as an abbreviation and become capitals; a longer name gets a capital for
// each word.
TEST(kbxStringFuncs, FormatStateName) {
    ExpectAll(FormatStateName, "FormatStateName",
              {
                  {"ca", "CA"},
                  {"quebec", "Quebec"},
                  {"NEW YORK", "New York"},
                  {"q", "Q"},
                  {"", ""},
              });
}

TEST(kbxStringFuncs, PluralizeAndSingularize) {
    // Adds a small "s" unless the text already ends in one of either case, without any spelling
    // rules.
    ExpectAll(Pluralize, "Pluralize",
              {
                  {"Install bay", "Install bays"},
                  {"Technician", "Technicians"},
                  {"box", "boxs"},
                  {"BUS", "BUS"},
                  {"Bays", "Bays"},
                  {"", ""},
              });
    // The longest ending counts first: "ies" becomes a small "y" whatever the case of the word,
    // then "es" is cut, then "s". With the order reversed, "Categories" would become "Categorie".
    // The text "es" by itself loses just its "s".
    ExpectAll(Singularize, "Singularize",
              {
                  {"Technicians", "Technician"},
                  {"Categories", "Category"},
                  {"CATEGORIES", "CATEGORy"},
                  {"CLASSES", "CLASS"},
                  {"Houses", "Hous"},
                  {"bus", "bu"},
                  {"s", ""},
                  {"es", "e"},
                  {"ies", "y"},
                  {"bay", "bay"},
                  {"", ""},
              });
}

// A mark gets a blank on each side and the blank already there stays, so two follow the comma in
// "Hello ,  world !". Blanks at the ends are trimmed afterwards.
TEST(kbxStringFuncs, SpacePunctuation) {
    ExpectAll(SpacePunctuation, "SpacePunctuation",
              {
                  {"Hello, world!", "Hello ,  world !"},
                  {"a b.", "a b."},       // after a one-letter word it stays attached
                  {"a,", "a ,"},          // a result of one character has no space before its last
                  {"?", "?"},             // nothing before it
                  {"12.5", "12 . 5"},     // digits are not spaced, the point is
                  {"x_y [z]", "x_y [z]"}, // the six characters between Z and a count as letters
                  {"  hi  ", "hi"},
                  {"", ""},
              });
}

TEST(kbxStringFuncs, DigitsAndPhoneNumbers) {
    ExpectAll(StripNonASCII, "StripNonASCII", {{"caf\xC3\xA9 ok", "caf ok"}, {"", ""}});
    ExpectAll(DigitsOnly, "DigitsOnly", {{"(555) 123-4567", "5551234567"}, {"abc", ""}});
    // Other characters are dropped before the digits are counted, and with fewer than seven digits
    // the original text comes back. Seven to ten digits are grouped from the right, as in
    // 12-345-6789. Eleven starting with 1 give 1-3-3-4, while other long numbers are cut from the
    // left into 3, 4, 4 and the rest.
    ExpectAll(FormatPhoneNumber, "FormatPhoneNumber",
              {
                  {"(555) 123-4567", "555-123-4567"},
                  {"1 800 555 1234", "1-800-555-1234"},
                  {"x12", "x12"},
                  {"12-34-56", "12-34-56"}, // six digits: unchanged
                  {"1234567", "123-4567"},
                  {"12345678", "1-234-5678"},
                  {"123456789", "12-345-6789"},
                  {"22345678901", "223-4567-8901"}, // eleven digits, not starting with 1
                  {"44 20 7946 0958", "442-0794-6095-8"},
                  {"1234567890123", "123-4567-8901-23"},
                  {"", ""},
              });
}

// Up to four characters give a fixed "XXXX", which shows neither the digits nor their number.
// Longer texts keep the last four and their length.
TEST(kbxStringFuncs, MaskCardNumber) {
    ExpectAll(MaskCardNumber, "MaskCardNumber",
              {
                  {"", ""},
                  {"123", "XXXX"},
                  {"1234", "XXXX"},
                  {"12345", "x2345"},
                  {"4111111111111111", "xxxxxxxxxxxx1111"},
              });
}

TEST(kbxStringFuncs, BracesLineBreaksAndSpaces) {
    EXPECT_EQ(CountChar("a.b.c", '.'), 2);
    EXPECT_EQ(CountChar("AaA", 'a'), 1);
    // At most one brace goes from each end, and either kind counts at either end, so "}{" becomes
    // empty.
    ExpectAll(StripBraces, "StripBraces", {{"{{a}}", "{a}"}, {"}{", ""}, {"a}", "a"}, {"", ""}});
    ExpectAll(AddBraces, "AddBraces", {{"a", "{a}"}, {"{a}", "{a}"}, {"", "{}"}});
    ExpectAll(TrimTrailingLineBreaks, "TrimTrailingLineBreaks",
              {
                  {"abc\r\n\r\n", "abc"},
                  {"abc \n", "abc "},
                  {"\r\nx\n\r", "\r\nx"},
                  {"\r\n", ""},
                  {"", ""},
              });
    ExpectAll(CollapseSpaces, "CollapseSpaces",
              {{"     ", " "}, {"a  b   c ", "a b c "}, {"a\t\tb", "a\t\tb"}, {"", ""}});
}

// An entity already in the text is escaped a second time, so a text must pass through once. The
// apostrophe stays, so the result suits attributes in double quotes and not those in single
// quotes.
TEST(kbxStringFuncs, XMLEscape) {
    ExpectAll(XMLEscape, "XMLEscape",
              {
                  {"Smith & Sons <\"Audio\">", "Smith &amp; Sons &lt;&quot;Audio&quot;&gt;"},
                  {"O'Brien", "O'Brien"},
                  {"&amp;", "&amp;amp;"},
                  {"line\nbreak\ttab", "line\nbreak\ttab"},
                  {"Caf\xc3\xa9", "Caf\xc3\xa9"},
                  {"", ""},
              });
}

TEST(kbxStringFuncs, NewGUIDString) {
    const std::string a = NewGUIDString();
    const std::string b = NewGUIDString();
    // "{", 8, 4, 4, 4 and 12 upper-case hexadecimal digits joined by "-", "}".
    const std::string form = "{HHHHHHHH-HHHH-HHHH-HHHH-HHHHHHHHHHHH}";
    for (const std::string& guid : {a, b}) {
        // Has to stop the test on a wrong length, because the loop below indexes the text by the
        // positions of the form.
        ASSERT_EQ(guid.size(), form.size()) << guid;
        for (size_t i = 0; i < form.size(); ++i) {
            const char c = guid[i];
            if (form[i] == 'H')
                EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << guid;
            else
                EXPECT_EQ(c, form[i]) << guid;
        }
    }
    EXPECT_NE(a, b);
}
