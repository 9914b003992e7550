// Fuzz target for the story file reader: any text up to the story files' cap either fails with core::Error or
// reads to a value that writes and reads back to the same text; the text checks of the content validator take
// every string read.
#include "storycheck/TextRules.h"

#include "vava/util/StoryFiles.h"

#include "core/Error.h"
#include "core/Json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace
{
void checkTexts(const core::Dynamic& value)
{
    if (value.isString())
    {
        (void)storycheck::TextRules::typedTextFaults(value.asString(), true, storycheck::TextRules::ENDING_BOX);
        (void)storycheck::TextRules::choiceTextFaults(value.asString(), storycheck::TextRules::MAIN_CHOICE_BOX);
        return;
    }
    for (const auto& item : value.elements())
        checkTexts(item);
    for (const auto& field : value.fields())
        checkTexts(field.second);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The validator, as the game, refuses a story file over the cap before it parses it.
    if (size > vava::StoryFiles::MAX_FILE_BYTES)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    core::Dynamic value;
    try
    {
        value = core::parseJson(text, "fuzz.json");
    }
    catch (const core::Error&)
    {
        return 0;
    }
    const std::string written = core::toJson(value);
    if (core::toJson(core::parseJson(written, "written.json")) != written)
        std::abort();
    checkTexts(value);
    return 0;
}
