// How the debugger's log shows an entry: prefix, colour, size, font flags, a sound, whether the console
// opens, and a callback. The log window is never built here, so the styles exist as data only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class LogStyle
{
public:
    using Callback = std::function<void()>;

    /// Every argument left out (or null) takes its default: "", "FFFFFF", 12, no flags, no sound, no callback.
    explicit LogStyle(std::optional<std::string> prefix = std::nullopt, std::optional<std::string> color = std::nullopt,
                      std::optional<std::int32_t> size = std::nullopt, std::optional<bool> bold = std::nullopt,
                      std::optional<bool> italic = std::nullopt, std::optional<bool> underlined = std::nullopt,
                      std::optional<std::string> errorSound = std::nullopt,
                      std::optional<bool> openConsole = std::nullopt, Callback callbackFunction = nullptr);

    std::string prefix;
    /// Six hexadecimal digits RRGGBB.
    std::string color;
    std::int32_t size;
    bool bold;
    bool italic;
    bool underlined;
    /// An asset path without extension; nullopt for none.
    std::optional<std::string> errorSound;
    bool openConsole;
    Callback callbackFunction;

    static inline std::shared_ptr<LogStyle> NORMAL = std::make_shared<LogStyle>();
    static inline std::shared_ptr<LogStyle> WARNING =
        std::make_shared<LogStyle>("[WARNING] ", "D9F85C", 12, false, false, false, "gx/sounds/beep", true);
    static inline std::shared_ptr<LogStyle> ERROR =
        std::make_shared<LogStyle>("[ERROR] ", "FF8888", 12, false, false, false, "gx/sounds/beep", true);
    static inline std::shared_ptr<LogStyle> NOTICE =
        std::make_shared<LogStyle>("[NOTICE] ", "5CF878", 12, false, false, false);
    static inline std::shared_ptr<LogStyle> CONSOLE =
        std::make_shared<LogStyle>("&#62; ", "5A96FA", 12, false, false, false);
};
