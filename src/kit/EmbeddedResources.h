// The named byte blocks built into the program (built-in fonts, images, sounds and data), looked up by
// exact name. The table is generated at build time from the files the asset generators make.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit
{
class EmbeddedResources
{
public:
    EmbeddedResources() = delete;

    /// The bytes of the block of that exact name, valid for the whole run; std::nullopt when there is none.
    [[nodiscard]] static std::optional<std::span<const std::uint8_t>> find(std::string_view name);
    /// Every block name, sorted.
    [[nodiscard]] static std::vector<std::string> names();
};

namespace detail
{
/// One row of the generated table.
struct EmbeddedEntry
{
    const char* name;
    const std::uint8_t* bytes;
    std::size_t size;
};
/// Defined by the generated source.
extern const EmbeddedEntry EMBEDDED_ENTRIES[];
extern const std::size_t EMBEDDED_COUNT;
} // namespace detail
} // namespace kit
