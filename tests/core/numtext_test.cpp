/*
 * Pins the conversions between text and numbers in both directions. Reading takes the longest
 * number at the start of a text and ignores the rest, either as a bare value or, through
 * scanNumber, with the place where it ended. Writing rounds to fifteen significant digits, so the
 * residues of binary arithmetic vanish, and then applies a sign blank or the caller's decimal
 * separator. The tests share no state and may run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/shared/numtext.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

struct ReadCase {
    const char* name;
    // A string rather than a literal pointer, since some rows build texts of a million characters.
    std::string text;
    double expected;
};

TEST(ReadNumber, ReadsLeniently)
{
    // Blanks, tabs and line feeds are skipped wherever they stand, even inside digits or an
    // exponent, while a carriage return ends the number. One sign is accepted, so "--2" reads as
    // 0. E and D both introduce an exponent, in either case, but count only if digits follow:
    // "7E+x" is 7. Text without a leading number gives 0, not an error.
    const ReadCase cases[] = {
        {"plain decimal", "0.320", 0.32},
        {"comma ends the number", "0,320", 0},
        {"empty", "", 0},
        {"leading blank and suffix", " 1.2k", 1.2},
        {"capital suffix", "4.7K", 4.7},
        {"unit after blank", "3.2 V", 3.2},
        {"blank inside digits", "1 2", 12},
        {"negative", "-2", -2},
        {"exponent", "1e3", 1000},
        {"letters only", "abc", 0},
        {"explicit plus", "+2", 2},
        {"no integer part", ".5", 0.5},
        {"trailing point", "5.", 5},
        {"second point ends", "1.2.3", 1.2},
        {"tabs and line feeds anywhere", "\t3\n.\t2 ", 3.2},
        {"blank between sign and digits", "- 2", -2},
        {"double sign", "--2", 0},
        {"lone point", ".", 0},
        {"lone sign", "-", 0},
        {"D exponent", "1D3", 1000},
        {"lower-case d exponent", "2d-1", 0.2},
        {"blanks around exponent", "1 e - 3", 0.001},
        {"exponent without digits", "1e", 1},
        {"exponent sign without digits", "7E+x", 7},
        {"grid label", " 8.2M", 8.2},
        {"hex prefix is no number", "&H10", 0},
        {"octal prefix is no number", "&O17", 0},
        {"carriage return ends", "1\r2", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(readNumber(c.text), c.expected);
    }
}

TEST(ReadNumber, OutOfRangeSaturatesInsteadOfGivingGarbage)
{
    // The range is judged on the whole value, not on the exponent alone: 0.1e310 is 1e309, beyond
    // the largest double of about 1.8e308.
    const ReadCase cases[] = {
        {"overflow", "1e999", inf},
        {"negative overflow", "-1e999", -inf},
        {"overflow by mantissa", "0.1e310", inf},
        {"huge exponent", "1e99999999999999999999", inf},
        {"underflow", "1e-999", 0},
        {"underflow by leading zeros", "0." + std::string(400, '0') + "1", 0},
        {"huge negative exponent", "5e-99999999999999999999", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readNumber(c.text), c.expected);
    }
    // -0.0 compares equal to 0, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(readNumber("-0")));
}

// A long run of digits moves the point as far as any exponent does; the two
// together must still give the value, whatever the sizes.
TEST(ReadNumber, LongMantissaAndLargeExponentTogether)
{
    // In the first row a million zeros and a 1 make 1e-1000001, and the exponent 1000010 brings
    // that to 1e9; capping either part too early would give 0 or infinity. 9007199254740993 lies
    // midway between two doubles and alone would round to the even one, ...992. The 1 a thousand
    // places later tips it to ...994, so far digits cannot simply be dropped.
    const ReadCase cases[] = {
        {"million zeros after the point, large exponent", "0." + std::string(1000000, '0') + "1e1000010", 1e9},
        {"million zeros before, large negative exponent", "1" + std::string(1000005, '0') + "e-1000005", 1},
        {"leading zeros do not count", std::string(500000, '0') + "25", 25},
        {"digits past those a double needs", "1." + std::string(2000, '0') + "1", 1},
        {"halfway decided by a far digit", "9007199254740993." + std::string(1000, '0') + "1", 9007199254740994.0},
        {"exponent digits past the cap", "1e-" + std::string(30, '9') + " 9", 0},
        {"smallest subnormal", "4.9406564584124654e-324", 4.9406564584124654e-324},
        {"largest double", "1.7976931348623157e308", 1.7976931348623157e308},
        {"just past the largest", "1.7976931348623159e308", inf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Exact comparison, because a tolerance of a few units in the last place would accept the
        // neighbouring double in the halfway and limit rows.
        EXPECT_EQ(readNumber(c.text), c.expected);
    }
}

TEST(ReadNumber, LongTextIsReadWhole)
{
    EXPECT_DOUBLE_EQ(readNumber(std::string(100000, '1')), inf);
    EXPECT_DOUBLE_EQ(readNumber("3" + std::string(100000, 'x')), 3);
    EXPECT_DOUBLE_EQ(readNumber(std::string(100000, ' ') + "4.5"), 4.5);
}

struct TextCase {
    const char* name;
    double number;
    const char* expected;
};

TEST(SignedText, SignPositionAndFifteenDigits)
{
    // A number that is not negative, -0.0 included, gets a blank where the minus would stand. 0.1
    // + 0.2 is 0.30000000000000004 and becomes 0.3 at fifteen digits. 999999999999999 still fits
    // in fifteen digits; 1e15 needs sixteen and switches to an exponent of at least two digits.
    const TextCase cases[] = {
        {"one", 1, " 1"},
        {"decimal", 4.7, " 4.7"},
        {"residue above", 220.00000000000003, " 220"},
        {"residue below", 8199999.999999999, " 8200000"},
        {"whole", 4700, " 4700"},
        {"negative", -5, "-5"},
        {"820 from the table", 819.9999999999999, " 820"},
        {"zero", 0, " 0"},
        {"negative zero", -0.0, " 0"},
        {"below one keeps its leading zero", 0.47, " 0.47"},
        {"negative below one", -0.5, "-0.5"},
        {"largest without exponent", 999999999999999, " 999999999999999"},
        {"exponent from 1E15", 1e15, " 1E+15"},
        {"small exponent", 0.00001, " 1E-05"},
        {"sixteenth digit rounds", 0.1 + 0.2, " 0.3"},
        {"infinity", inf, " Inf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(signedText(c.number), c.expected);
    }
}

struct DisplayCase {
    const char* name;
    double number;
    const char* italian;
    const char* english;
};

TEST(DisplayText, UsesTheGivenSeparator)
{
    // No leading blank here, unlike signedText. The separator replaces just the decimal point, so
    // values without decimals read the same in both columns.
    const DisplayCase cases[] = {
        {"resistance", 27.5, "27,5", "27.5"},
        {"table residue", 819.9999999999999, "820", "820"},
        {"power residue", 4.5600000000000005, "4,56", "4.56"},
        {"negative", -440, "-440", "-440"},
        {"leading zero", 0.125, "0,125", "0.125"},
        {"negative below one", -0.004, "-0,004", "-0.004"},
        {"negative zero", -0.0, "0", "0"},
        {"exponent keeps its point out", 1.5e20, "1,5E+20", "1.5E+20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(displayText(c.number, ","), c.italian);
        EXPECT_EQ(displayText(c.number, "."), c.english);
    }
    // The literal is split before the 5 because a hex escape takes in every hex digit that follows
    // it.
    EXPECT_EQ(displayText(2.5, "\xD9\xAB"), "2\xD9\xAB" "5") << "a multi-byte separator";
}

TEST(DisplayText, TextsPassAndEmptyStaysEmpty)
{
    // A value can hold a text, a number or nothing; only the number is formatted, so "4.7" keeps
    // its point despite the comma separator.
    EXPECT_EQ(displayText(DisplayValue{std::string("7")}, ","), "7");
    EXPECT_EQ(displayText(DisplayValue{std::string("4.7")}, ","), "4.7") << "a text is not reformatted";
    EXPECT_EQ(displayText(DisplayValue{}, ","), "");
    EXPECT_EQ(displayText(DisplayValue{-1.0}, ","), "-1");
}

TEST(FloorWhole, RoundsTowardsNegativeInfinity)
{
    EXPECT_EQ(floorWhole(2.7), 2);
    EXPECT_EQ(floorWhole(3), 3);
    // Truncation would give 0 here. The next line shows that a residue just below a whole number
    // is not rounded up first.
    EXPECT_EQ(floorWhole(-0.5), -1);
    EXPECT_EQ(floorWhole(11999.999999999993), 11999);
}

}  // namespace

namespace {

TEST(ScanNumber, TellsWhereTheNumberEndedUnderEitherMark)
{
    struct Case {
        const char* text;
        DecimalMark mark;
        double value;
        // Offset of the first character not consumed, counting skipped blanks: in " 4,5 V" the
        // scan passes a blank, three characters and another blank, and stops at 5.
        std::size_t end;
        // Tells a typed 0 from no number at all, as the value is 0 in both cases.
        bool found;
    };
    // PointOrComma accepts one mark per number, whichever comes first, so "4,5.6" stops after 4,5.
    // There is no thousands grouping: "1.000" is 1. When nothing is found, the end still lies past
    // leading blanks, 2 for "  abc", but not past a lone mark.
    const Case cases[] = {
        {"4,5", DecimalMark::Point, 4, 1, true},
        {"4,5", DecimalMark::PointOrComma, 4.5, 3, true},
        {"4.5", DecimalMark::PointOrComma, 4.5, 3, true},
        {"4,5,6", DecimalMark::PointOrComma, 4.5, 3, true},
        {"4,5.6", DecimalMark::PointOrComma, 4.5, 3, true},
        {"1.000", DecimalMark::PointOrComma, 1, 5, true},
        {",5", DecimalMark::PointOrComma, 0.5, 2, true},
        {" 4,5 V", DecimalMark::PointOrComma, 4.5, 5, true},
        {"2,5e1x", DecimalMark::PointOrComma, 25, 5, true},
        {"2 e", DecimalMark::PointOrComma, 2, 2, true},
        {"  abc", DecimalMark::PointOrComma, 0, 2, false},
        {",", DecimalMark::PointOrComma, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const NumberScan scan = scanNumber(c.text, c.mark);
        EXPECT_DOUBLE_EQ(scan.value, c.value);
        EXPECT_EQ(scan.end, c.end);
        EXPECT_EQ(scan.found, c.found);
        // readNumber takes only the point as a mark, so the two agree under Point alone: for "4,5"
        // it gives 4, where PointOrComma gives 4.5.
        if (c.mark == DecimalMark::Point) {
            EXPECT_EQ(scan.value, readNumber(c.text));
        }
    }
}

}  // namespace
