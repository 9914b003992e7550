/*
 * Checks the text form of a version and the numbers the engine gives itself. The revision is a
 * static string shared by the whole program, so the fixture saves it before each test and puts it
 * back afterwards, whatever the test wrote there.
 */
#include "gx/system/GxVersion.h"

#include "gx/GxG.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class GxVersionTest : public ::testing::Test
{
protected:
    void SetUp() override { saved = GxVersion::sha; }
    void TearDown() override { GxVersion::sha = saved; }
    std::string saved;
};
} // namespace

TEST_F(GxVersionTest, TextIsNameNumbersAndShortRevision)
{
    const std::string name = GxVersion::ENGINE_NAME;
    const struct
    {
        int major, minor, patch;
        const char* sha;
        std::string text;
    } CASES[] = {
        {4, 2, 1, "", name + " 4.2.1"},
        {4, 2, 1, "0123456789abcdef0123456789abcdef01234567\n", name + " 4.2.1@0123456"},
        {4, 2, 1, "abc", name + " 4.2.1@abc"},
        {10, 0, 12, "", name + " 10.0.12"},
    };
    for (const auto& c : CASES)
    {
        // Set before the version is built and printed. A long revision is cut to seven characters,
        // a shorter one stays whole, and an empty one drops the "@" too.
        GxVersion::sha = c.sha;
        EXPECT_EQ(GxVersion(c.major, c.minor, c.patch).toString(), c.text) << "sha '" << c.sha << "'";
    }
}

TEST_F(GxVersionTest, EngineIsVersion421AndTheBuildRevisionIsWellFormed)
{
    GxG::initStatics();
    EXPECT_EQ(GxG::VERSION->major, 4);
    EXPECT_EQ(GxG::VERSION->minor, 2);
    EXPECT_EQ(GxG::VERSION->patch, 1);
    // Fixed at build time: empty, or 40 lowercase hex digits and a line feed.
    const std::string& sha = saved;
    if (!sha.empty())
    {
        ASSERT_EQ(sha.size(), 41u);
        EXPECT_EQ(sha.back(), '\n');
        // The first character outside the set sits at index 40, so the forty before it are all hex
        // digits.
        EXPECT_EQ(sha.find_first_not_of("0123456789abcdef"), 40u);
    }
}
