#include "vava/util/StoryFiles.h"

#include "kit/Assets.h"

#include "core/Error.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace vava
{
namespace
{
bool isChoiceField(std::string_view key)
{
    return key == "choiceOne" || key == "choiceTwo" || key == "choiceThree";
}

void checkValue(const core::Dynamic& value, const std::string& field, bool choice, const std::string& id)
{
    if (value.isString())
    {
        const std::size_t limit = choice ? StoryFiles::MAX_CHOICE_BYTES : StoryFiles::MAX_TEXT_BYTES;
        const std::size_t size = value.asString().size();
        if (size > limit)
            throw core::Error(id + ": " + (field.empty() ? std::string("(file)") : field) + ": the text is " +
                              std::to_string(size) + " bytes, far more than its box shows (at most " +
                              std::to_string(limit) + ")");
        return;
    }
    if (value.isArray())
    {
        for (std::size_t i = 0; i < value.size(); ++i)
            checkValue(value[i], field + "[" + std::to_string(i) + "]", false, id);
        return;
    }
    if (value.isObject())
        for (const auto& [key, member] : value.fields())
            checkValue(member, field.empty() ? key : field + "." + key, isChoiceField(key), id);
}
} // namespace

core::Dynamic StoryFiles::read(const std::string& id)
{
    // A file's size is looked at before it is read; text served from elsewhere is measured once read.
    const std::string tooLarge = id + ": (file): larger than " + std::to_string(MAX_FILE_BYTES >> 20) + " MiB";
    if (const std::optional<std::string> path = kit::Assets::getPath(id))
    {
        std::error_code error;
        const auto size = std::filesystem::file_size(*path, error);
        if (!error && size > MAX_FILE_BYTES)
            throw core::Error(tooLarge);
    }
    const std::optional<std::string> text = kit::Assets::getText(id);
    if (!text)
        throw core::Error(id + ": (file): the file is missing");
    if (text->size() > MAX_FILE_BYTES)
        throw core::Error(tooLarge);
    core::Dynamic document = core::parseJson(*text, id);
    checkTexts(document, id);
    return document;
}

void StoryFiles::checkTexts(const core::Dynamic& document, const std::string& id)
{
    checkValue(document, std::string(), false, id);
}
} // namespace vava
