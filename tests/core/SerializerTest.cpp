/*
 * Fixes the exact text Serializer writes for each kind of value in the table and checks that
 * Unserializer restores it. A value starts with a one-letter tag; arrays run from a to h and
 * records from o to g. Strings go into a table as they are written, and a repeat becomes R with
 * its index, counted from 0. Field names and string values share that table, so writer and reader
 * must fill it in the same order.
 */
#include "core/Serializer.h"

#include "core/Error.h"
#include "core/Unserializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using core::Dynamic;
using core::Serializer;
using core::Unserializer;

namespace
{
// Equality that also tells Int from Float and NaN from NaN, which deepEquals does not.
bool sameValue(const Dynamic& a, const Dynamic& b)
{
    // The branches below read b with the accessors of a's kind, so the kinds have to match first.
    if (a.kind() != b.kind())
        return false;
    switch (a.kind())
    {
    case Dynamic::Kind::Float:
        // NaN is not equal to itself, so it needs its own test.
        if (std::isnan(a.asFloat()))
            return std::isnan(b.asFloat());
        // 0.0 == -0.0 is true; only the sign bit tells d0 from d-0.
        return a.asFloat() == b.asFloat() && std::signbit(a.asFloat()) == std::signbit(b.asFloat());
    case Dynamic::Kind::Array:
        // Reads past the end give null, so without this check a shorter b could pass for an array
        // ending in nulls.
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameValue(a[i], b[i]))
                return false;
        return true;
    case Dynamic::Kind::Object:
        // This compares names and their order, so the same fields in another order count as
        // different.
        if (a.keys() != b.keys())
            return false;
        for (const auto& key : a.keys())
            if (!sameValue(a[key], b[key]))
                return false;
        return true;
    default:
        return a == b;
    }
}

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();
} // namespace

// Every row is written to exactly its text and read back to the same value, kind included.
TEST(Serializer, WritesEachKindAndReadsItBack)
{
    const struct
    {
        const char* label;
        // Floats carry at most fifteen digits: 123456789012345 is written out, while 1e15 would
        // need sixteen and takes an exponent. A single null is n, and a longer run is u with its
        // count, so 1, null, null, 2, null becomes i1u2i2n.
        Dynamic value;
        // A string's length counts the escaped text, so the two bytes of one character give
        // y6:%C3%A9. In the row with the shared table, a is string 0 and b is string 1, so the
        // array of both is written aR0R1h.
        std::string text;
    } CASES[] = {
        {"null", Dynamic(), "n"},
        {"true", true, "t"},
        {"false", false, "f"},
        {"zero", 0, "z"},
        {"int", 100, "i100"},
        {"negative int", -3, "i-3"},
        {"int max", 2147483647, "i2147483647"},
        {"int min", std::numeric_limits<int>::min(), "i-2147483648"},
        {"half", 0.5, "d0.5"},
        {"whole float stays float", 1.0, "d1"},
        {"float zero", 0.0, "d0"},
        {"negative zero", -0.0, "d-0"},
        {"small exponent", 2.5e-7, "d2.5e-07"},
        {"large exponent", 1e21, "d1e+21"},
        {"fifteen digits fixed", 123456789012345.0, "d123456789012345"},
        {"sixteen digits go exponent", 1e15, "d1e+15"},
        {"fixed down to 1e-4", 0.0001, "d0.0001"},
        {"exponent below 1e-4", 0.00001, "d1e-05"},
        {"negative float", -1.25, "d-1.25"},
        {"NaN", NaN, "k"},
        {"infinity", INF, "p"},
        {"negative infinity", -INF, "m"},
        {"empty string", "", "y0:"},
        {"plain string", "Barn", "y4:Barn"},
        {"two-byte character", "\xC3\xA9", "y6:%C3%A9"},
        {"three-byte character", "\xE6\x97\xA5", "y9:%E6%97%A5"},
        {"cut multi-byte sequence", "a\xC3", "y4:a%C3"},
        {"blank, ampersand, slash", "a b&c/", "y12:a%20b%26c%2F"},
        {"percent and plus", "5%+1", "y8:5%25%2B1"},
        {"the eight unescaped marks", "!'()*-._", "y8:!'()*-._"},
        {"tilde, colon, control", "~:\n", "y9:%7E%3A%0A"},
        {"empty array", Dynamic::array(), "ah"},
        {"repeated string", Dynamic::array({"Barn", nullptr, "Barn"}), "ay4:BarnnR0h"},
        {"null run at the end", Dynamic::array({nullptr, nullptr, nullptr}), "au3h"},
        {"runs of one and two", Dynamic::array({1, nullptr, nullptr, 2, nullptr}), "ai1u2i2nh"},
        {"empty object", Dynamic::object(), "og"},
        {"engine slot", Dynamic::object({{"volume", 0.5}, {"mute", false}}), "oy6:volumed0.5y4:mutefg"},
        {"null run in a field", Dynamic::object({{"list", Dynamic::array({nullptr, nullptr, nullptr, 5})}}),
         "oy4:listau3i5hg"},
        {"field names share the string table", Dynamic::object({{"a", "a"}, {"b", Dynamic::array({"a", "b"})}}),
         "oy1:aR0y1:baR0R1hg"},
        {"nested records", Dynamic::object({{"o", Dynamic::object({{"o", Dynamic::array({Dynamic::object()})}})}}),
         "oy1:ooR0aoghgg"},
    };
    for (const auto& row : CASES)
    {
        const std::string written = Serializer::run(row.value);
        EXPECT_EQ(written, row.text) << row.label;
        const Dynamic read = Unserializer::run(row.text);
        // Reading makes new arrays and records, which == would call different from the originals,
        // so the contents are compared.
        EXPECT_TRUE(sameValue(read, row.value)) << row.label << ": read back " << read.toString();
        EXPECT_EQ(Serializer::run(read), row.text) << row.label << ": second write differs";
    }
}

TEST(Serializer, FloatsKeepFifteenDigitsSoTheTextIsStable)
{
    // 0.1 + 0.2 is 0.30000000000000004; fifteen digits make it 0.3, and 0.3 writes the same text again.
    const std::string text = Serializer::run(0.1 + 0.2);
    EXPECT_EQ(text, "d0.3");
    const Dynamic back = Unserializer::run(text);
    // The comparison is exact: the text 0.3 must read as the same double as the literal, not as
    // the original sum.
    EXPECT_EQ(back.asFloat(), 0.3);
    EXPECT_EQ(Serializer::run(back), text);
    // This text reads back as a number slightly below 1/3; what stays stable is the text, not each
    // bit of the float.
    EXPECT_EQ(Serializer::run(1.0 / 3.0), "d0.333333333333333");
}

TEST(Serializer, RefusesFunctionsAndCycles)
{
    try
    {
        (void)Serializer::run(
            Dynamic::object({{"f", Dynamic(Dynamic::FunctionData([](const auto&) { return Dynamic(); }))}}));
        FAIL() << "a function was written";
    }
    catch (const core::Error& e)
    {
        EXPECT_STREQ(e.what(), "Cannot serialize function");
    }

    Dynamic looped = Dynamic::array();
    looped.push(1);
    // Arrays are shared by reference, so looped now contains itself, and writing it without a
    // cycle check would not end.
    looped.push(looped);
    EXPECT_THROW((void)Serializer::run(looped), core::Error);
    looped.mutableElements().clear(); // the shared cycle would outlive the test

    // The same record twice is not a cycle: it is written out in full both times.
    const Dynamic shared = Dynamic::object({{"k", 1}});
    // The second record is written in full, but its field name k is already string 0: the first
    // gives oy1:ki1g, the second oR0i1g.
    EXPECT_EQ(Serializer::run(Dynamic::array({shared, shared})), "aoy1:ki1goR0i1gh");
}
