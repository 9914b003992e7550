// A typewriter text: a GxText that keeps its whole text apart and shows a longer (or, erasing, shorter)
// beginning of it on every frame, with steps of several characters, a random step time, a blinking cursor,
// a prefix, skipping by key or click, erasing, an automatic erase after a wait and pre-broken lines.
// Lengths count code points, so a step never shows part of a multi-byte character.
#pragma once
#include "gx/text/GxText.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GxSound;
class GxTimer;

namespace vava
{
class TypeText : public GxText
{
public:
    using Callback = std::function<void()>;

    /// How long typing stays true after completion, seconds.
    static constexpr double TYPING_DONE_DELAY = 1.0 / 30;
    static inline const std::string DEFAULT_SND = "assets/sounds/ogg/narrator_start_1.ogg";

    /// An empty text at (x, y), wrapping at width, that will type text; loads the sound (default
    /// DEFAULT_SND) without ever playing it. Create it with std::make_shared.
    TypeText(double textX, double textY, std::int32_t fieldWidth, const std::string& initialText, std::int32_t size = 8,
             bool embeddedFont = true, const std::optional<std::string>& soundAsset = std::nullopt);
    ~TypeText() override;

    /// Starts typing (from the present length unless forceRestart). Absent arguments keep the present delay,
    /// skip keys and callback; autoErase is always assigned. A text already shown whole completes at the
    /// next update.
    void start(std::optional<double> startDelay = std::nullopt, bool forceRestart = false, bool autoEraseOn = false,
               std::optional<std::vector<std::int32_t>> keys = std::nullopt, Callback callback = nullptr);
    /// Starts erasing; with forceRestart from the whole text.
    void erase(std::optional<double> startEraseDelay = std::nullopt, bool forceRestart = false,
               std::optional<std::vector<std::int32_t>> keys = std::nullopt, Callback callback = nullptr);
    /// Empties the shown text and makes text the final text; typing, erasing, pause and wait stop.
    void resetText(const std::string& newText);
    /// Variation on or off; the amount is clamped to [0, 1].
    void setTypingVariation(double amount = 0.5, bool on = true);
    /// While erasing or waiting: empties at once. While typing: the whole text. Otherwise nothing.
    void skip();
    /// Loads another typing sound (never played) in place of the present one, which goes back to the sound
    /// list.
    void reloadSound(const std::string& asset);
    /// Replaces with line feeds the spaces where word wrap breaks the final text.
    void insertBreakLines();
    void update(double elapsed) override;
    /// The typing sound goes back to the sound list, then the text's destroy.
    void destroy() override;
    /// The completion step.
    void onComplete();
    /// typingTimer's callback: typing ends.
    void typingDone(GxTimer& timer);
    /// The erasing's end.
    void onErased();

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    /// The final text with its pre-broken lines.
    [[nodiscard]] const std::string& get_finalText() const { return _finalText; }
    /// Code points of the final text shown.
    [[nodiscard]] std::int32_t get_length() const { return _length; }
    [[nodiscard]] bool get_erasing() const { return _erasing; }
    [[nodiscard]] bool get_waiting() const { return _waiting; }

    /// Seconds between two typing steps.
    double delay = 0.05;
    /// Seconds between two erasing steps.
    double eraseDelay = 0.02;
    bool showCursor = false;
    /// Its first character is the cursor.
    std::string cursorCharacter = "|";
    /// One blink cycle, seconds.
    double cursorBlinkSpeed = 0.5;
    /// Shown ahead of the text at all times, never typed.
    std::string prefix;
    bool autoErase = false;
    /// Seconds between completion and the automatic erase.
    double waitTime = 1.0;
    /// Freezes typing, erasing and the wait (not the cursor).
    bool paused = false;
    /// From start until TYPING_DONE_DELAY after the text is complete.
    bool typing = false;
    /// Declared only; nothing reads it.
    std::vector<std::shared_ptr<GxSound>> sounds;
    /// Declared only; nothing reads it.
    bool useDefaultSound = false;
    /// Key codes that skip; negative codes are ignored.
    std::vector<std::int32_t> skipKeys;
    Callback completeCallback;
    Callback eraseCallback;
    /// Characters added or removed by one step.
    std::int32_t charsPerInterval = 1;
    bool typingVariation = false;
    /// Owned by the global timer manager while it runs.
    std::shared_ptr<GxTimer> typingTimer;

private:
    /// Byte offset of the first code points of `text` (count code points; past the end: its size).
    [[nodiscard]] static std::size_t byteOffset(const std::string& source, std::int32_t codePoints);
    [[nodiscard]] static std::int32_t countCodePoints(const std::string& source);
    void setFinalText(const std::string& value);
    void showText(const std::string& value);

    std::string _finalText;
    /// Code points of _finalText.
    std::int32_t _finalLength = 0;
    double _timer = 0;
    double _waitTimer = 0;
    std::int32_t _length = 0;
    bool _erasing = false;
    bool _waiting = false;
    double _cursorTimer = 0;
    double _typeVarPercent = 0.5;
    std::string _soundAsset;
    std::shared_ptr<GxSound> _sound;
    /// Set by start when nothing is left to type, so the next update completes.
    bool _completePending = false;

    /// One working string for every typewriter text; valid only during one update.
    static inline std::string helperString;
};
} // namespace vava
