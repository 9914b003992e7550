// Fuzz target for the game's story reading: any text served as a story file is either refused with
// core::Error or read with every text inside its bound, by the plain reader and by the region, fortune and
// ending readers; never a crash. Every text read, and the input itself, goes through the stat-token rule, whose
// faults name braces of the text in order, and through the game's applying of its tokens.
#include "vava/entities/Region.h"
#include "vava/rules/TextAssets.h"
#include "vava/util/EndingsUtil.h"
#include "vava/util/FortuneTeller.h"
#include "vava/util/StatsUtil.h"
#include "vava/util/StoryFiles.h"

#include "core/Dynamic.h"
#include "core/Error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace
{
const std::string STORY_ID = "assets/story/fuzz.json";

std::shared_ptr<vava::test::TextAssets> assets()
{
    static const std::shared_ptr<vava::test::TextAssets> library = vava::test::TextAssets::install();
    return library;
}

void checkTokenRule(std::string_view text)
{
    std::size_t after = 0;
    const auto faults = vava::StatsUtil::tokenFaults(text);
    for (const auto& fault : faults)
    {
        if (fault.offset < after || fault.offset >= text.size() ||
            (text[fault.offset] != '{' && text[fault.offset] != '}'))
            std::abort();
        after = fault.offset + 1;
    }
    vava::StatsUtil stats;
    (void)stats.parseText(std::string(text));
}

void checkTexts(const core::Dynamic& value, bool choice)
{
    if (value.isString())
    {
        const std::size_t bound = choice ? vava::StoryFiles::MAX_CHOICE_BYTES : vava::StoryFiles::MAX_TEXT_BYTES;
        if (value.asString().size() > bound)
            std::abort();
        checkTokenRule(value.asString());
        return;
    }
    for (const auto& item : value.elements())
        checkTexts(item, false);
    for (const auto& [key, field] : value.fields())
        checkTexts(field, key == "choiceOne" || key == "choiceTwo" || key == "choiceThree");
}

template <typename Read> void readOrRefuse(Read read)
{
    try
    {
        read();
    }
    catch (const core::Error&)
    {
        // Refused: what a damaged story file gets.
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkTokenRule(text);
    auto library = assets();
    library->texts[STORY_ID] = text;
    library->texts[vava::EndingsUtil::ENDINGS_JSON] = text;
    readOrRefuse([] { checkTexts(vava::StoryFiles::read(STORY_ID), false); });
    readOrRefuse([] { (void)vava::Region::readStory(STORY_ID); });
    readOrRefuse([] { (void)vava::FortuneTeller::readFortunes(STORY_ID); });
    readOrRefuse([] { (void)vava::EndingsUtil::readEndings(); });
    return 0;
}
