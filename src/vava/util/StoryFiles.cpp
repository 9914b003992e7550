/*
 * Loads a story's JSON and refuses data that breaks its bounds, throwing core::Error for the first
 * fault with the file's id and the place in it. read runs the size checks, the parse and the
 * text-length walk in that order, so a document it returns has already passed checkTexts. Field
 * kinds, stat tokens and record shapes are not part of read: a caller checks them with the other
 * functions on the parsed values. Nothing is repaired, and nothing is kept between calls.
 */
#include "vava/util/StoryFiles.h"

#include "vava/util/StatsUtil.h"

#include "kit/Assets.h"
#include "kit/FileReader.h"

#include "core/Error.h"
#include "core/Json.h"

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

// A value's kind as a fault message names it.
std::string kindOf(const core::Dynamic& value)
{
    switch (value.kind())
    {
    case core::Dynamic::Kind::Null:
        return "null";
    case core::Dynamic::Kind::Bool:
        return "true or false";
    case core::Dynamic::Kind::Int:
    case core::Dynamic::Kind::Float:
        return "a number";
    case core::Dynamic::Kind::String:
        return "a text";
    case core::Dynamic::Kind::Array:
        return "an array";
    case core::Dynamic::Kind::Object:
        return "a record";
    case core::Dynamic::Kind::Function:
        break;
    }
    return "a function";
}

// Null satisfies no kind here, so checkFields lets null pass before it asks.
bool holds(const core::Dynamic& value, StoryFiles::Holds what)
{
    switch (what)
    {
    case StoryFiles::Holds::Text:
        return value.isString();
    case StoryFiles::Holds::Number:
        return value.isNumber();
    case StoryFiles::Holds::Boolean:
        return value.isBool();
    case StoryFiles::Holds::Record:
        return value.isObject();
    case StoryFiles::Holds::TextOrNumber:
        break;
    }
    return value.isString() || value.isNumber();
}

// The wording matches kindOf, so a message reads like "expected a text, found a number".
const char* nameOf(StoryFiles::Holds what)
{
    switch (what)
    {
    case StoryFiles::Holds::Text:
        return "a text";
    case StoryFiles::Holds::Number:
        return "a number";
    case StoryFiles::Holds::Boolean:
        return "true or false";
    case StoryFiles::Holds::Record:
        return "a record";
    case StoryFiles::Holds::TextOrNumber:
        break;
    }
    return "a text or a number";
}

// Walks the value depth first and builds the place as it goes: key "events", index 2 and key
// "choiceOne" give "events[2].choiceOne". Numbers, booleans and null pass unchecked.
void checkValue(const core::Dynamic& value, const std::string& field, bool choice, const std::string& id)
{
    if (value.isString())
    {
        // The limits count bytes, not characters, and are inclusive: a choice of 1024 bytes
        // passes, one of 1025 throws.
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
        // Array elements get the longer limit even under a choice key, since only a text held
        // directly by that key counts as a choice.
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
    // A file is looked at before it is read, so that what the reader would refuse (a FIFO, a folder, a file over
    // the cap) is named here with its reason; text served from elsewhere is measured once read.
    if (const std::optional<std::string> path = kit::Assets::getPath(id))
        if (const std::optional<std::string> refused = kit::FileReader::refusal(*path, MAX_FILE_BYTES))
            throw core::Error(id + ": (file): " + *refused);
    // Shifting right by 20 divides by 1048576, so the cap prints in whole MiB.
    const std::string tooLarge = id + ": (file): larger than " + std::to_string(MAX_FILE_BYTES >> 20) + " MiB";
    const std::optional<std::string> text = kit::Assets::getText(id);
    if (!text)
        throw core::Error(id + ": (file): the file is missing");
    // Measured before parsing, so an oversized text never reaches the parser.
    if (text->size() > MAX_FILE_BYTES)
        throw core::Error(tooLarge);
    core::Dynamic document = core::parseJson(*text, id);
    checkTexts(document, id);
    return document;
}

void StoryFiles::checkTexts(const core::Dynamic& document, const std::string& id)
{
    // The empty place marks the top of the document; a text standing there is reported as
    // "(file)".
    checkValue(document, std::string(), false, id);
}

void StoryFiles::checkFields(const core::Dynamic& record, std::span<const FieldRule> rules, const std::string& id,
                             const std::string& at)
{
    for (const FieldRule& rule : rules)
    {
        // Only fields with a rule are looked at; others in the record pass unnoticed.
        const core::Dynamic& value = record[rule.name];
        if (!value.isNull() && !holds(value, rule.holds))
            throw core::Error(id + ": " + (at.empty() ? std::string() : at + ".") + rule.name + ": expected " +
                              nameOf(rule.holds) + ", found " + kindOf(value));
    }
}

void StoryFiles::checkTokens(const core::Dynamic& text, const std::string& id, const std::string& at)
{
    if (!text.isString())
        return;
    const std::vector<StatsUtil::TokenFault> faults = StatsUtil::tokenFaults(text.asString());
    // Only the first fault is reported. Offsets count from 0, so "ab}" fails at byte 2.
    if (!faults.empty())
        throw core::Error(id + ": " + at + ": " + faults.front().reason + " at byte " +
                          std::to_string(faults.front().offset));
}

void StoryFiles::expectRecord(const core::Dynamic& value, const std::string& id, const std::string& at)
{
    // Unlike in checkFields, null fails here, with "found null".
    if (!value.isObject())
        throw core::Error(id + ": " + at + ": expected a record, found " + kindOf(value));
}
} // namespace vava
