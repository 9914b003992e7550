#include "kit/EmbeddedResources.h"

#include <algorithm>

namespace kit
{
std::optional<std::span<const std::uint8_t>> EmbeddedResources::find(std::string_view name)
{
    // A few dozen blocks: a plain walk is all the lookup needs.
    for (std::size_t i = 0; i < detail::EMBEDDED_COUNT; ++i)
        if (name == detail::EMBEDDED_ENTRIES[i].name)
            return std::span<const std::uint8_t>(detail::EMBEDDED_ENTRIES[i].bytes, detail::EMBEDDED_ENTRIES[i].size);
    return std::nullopt;
}

std::vector<std::string> EmbeddedResources::names()
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < detail::EMBEDDED_COUNT; ++i)
        out.emplace_back(detail::EMBEDDED_ENTRIES[i].name);
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace kit
