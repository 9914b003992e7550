// Story files served from memory in place of the asset catalogue, for the rules that read them.
#pragma once
#include "kit/AssetLibrary.h"
#include "kit/AssetType.h"
#include "kit/Assets.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vava::test
{
class TextAssets : public kit::AssetLibrary
{
public:
    /// Registers a new library as the default one; every earlier library is dropped.
    static std::shared_ptr<TextAssets> install()
    {
        kit::Assets::reset();
        auto library = std::make_shared<TextAssets>();
        kit::Assets::registerLibrary("default", library);
        return library;
    }

    bool exists(const std::string& id, std::optional<kit::AssetType> type) override
    {
        return texts.contains(id) && (!type || type == kit::AssetType::TEXT);
    }
    std::optional<std::string> getText(const std::string& id) override
    {
        const auto found = texts.find(id);
        return found == texts.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    std::vector<std::string> list(std::optional<kit::AssetType>) override
    {
        std::vector<std::string> ids;
        for (const auto& [id, text] : texts)
            ids.push_back(id);
        return ids;
    }

    std::map<std::string, std::string> texts;
};
} // namespace vava::test
