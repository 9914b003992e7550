/*
 * Fills a log style from optional arguments, putting a default in place of each absent text,
 * number or flag, while the error sound may stay absent.
 */
#include "gx/system/debug/log/LogStyle.h"

#include <utility>

// Only an absent value takes the default: a size of 0 stays 0 and does not become 12.
LogStyle::LogStyle(std::optional<std::string> prefixValue, std::optional<std::string> colorValue,
                   std::optional<std::int32_t> sizeValue, std::optional<bool> boldValue,
                   std::optional<bool> italicValue, std::optional<bool> underlinedValue,
                   std::optional<std::string> errorSoundValue, std::optional<bool> openConsoleValue, Callback callback)
    : prefix(std::move(prefixValue).value_or("")), color(std::move(colorValue).value_or("FFFFFF")),
      size(sizeValue.value_or(12)), bold(boldValue.value_or(false)), italic(italicValue.value_or(false)),
      underlined(underlinedValue.value_or(false)), errorSound(std::move(errorSoundValue)),
      openConsole(openConsoleValue.value_or(false)), callbackFunction(std::move(callback))
{
}
