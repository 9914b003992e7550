// Reading the story files (the region stories, fortune decks, endings, introduction and newspaper): with the
// validator's size cap, and with every text held to a bound far beyond what its box shows, so a damaged or
// hostile file is refused with its name instead of exhausting the game.
#pragma once
#include "kit/FileReader.h"

#include "core/Dynamic.h"

#include <cstddef>
#include <span>
#include <string>

namespace vava
{
class StoryFiles
{
public:
    /// Largest story file read, as for the validator: 1 MiB, some 70 times the largest shipped (15 KB).
    static constexpr std::size_t MAX_FILE_BYTES = kit::FileReader::MAX_STORY_BYTES;
    /// Longest choice text (a field named choiceOne, choiceTwo or choiceThree): its box shows about 110
    /// characters.
    static constexpr std::size_t MAX_CHOICE_BYTES = 1024;
    /// Longest other text: typed texts show about 190 characters at a time, and the longest shipped is under 300.
    static constexpr std::size_t MAX_TEXT_BYTES = 4096;

    StoryFiles() = delete;

    /// The parsed document of the story file with this asset id. Throws core::Error "<id>: (file): <reason>"
    /// when it is missing, no regular file, larger than MAX_FILE_BYTES or no JSON, and "<id>: <field>: <reason>"
    /// for a text over its bound.
    [[nodiscard]] static core::Dynamic read(const std::string& id);
    /// Throws as read does for the first text of the document over its bound.
    static void checkTexts(const core::Dynamic& document, const std::string& id);

    /// What a field of a record holds.
    enum class Holds
    {
        Text,
        Number,
        Boolean,
        Record,
        TextOrNumber
    };
    struct FieldRule
    {
        const char* name;
        Holds holds;
    };
    /// Throws core::Error "<id>: <at>.<field>: expected <what it holds>, found <kind>" for the first field of the
    /// record, in the rules' order, that holds anything else; at is the record's place in the file ("" at the
    /// top). An absent or null field passes: it reads as null.
    static void checkFields(const core::Dynamic& record, std::span<const FieldRule> rules, const std::string& id,
                            const std::string& at);
    /// Throws core::Error "<id>: <at>: <fault> at byte <n>" for the first brace of a text carrying stat tokens that
    /// breaks the token rules (StatsUtil::tokenFaults), as the story validator refuses it. A value that is no text
    /// passes.
    static void checkTokens(const core::Dynamic& text, const std::string& id, const std::string& at);
    /// Throws core::Error "<id>: <at>: expected a record, found <kind>" unless value is a record.
    static void expectRecord(const core::Dynamic& value, const std::string& id, const std::string& at);
};
} // namespace vava
