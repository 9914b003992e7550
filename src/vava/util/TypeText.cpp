#include "vava/util/TypeText.h"

#include "gx/GxG.h"
#include "gx/input/GxInputStatus.h"
#include "gx/input/keyboard/GxKeyboard.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/math/GxRandom.h"
#include "gx/system/GxSound.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/util/GxTimer.h"

#include "kit/TextField.h"

#include <algorithm>

namespace vava
{
namespace
{
bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

std::shared_ptr<GxSound> loadSilently(const std::string& asset)
{
    return GxG::sound ? GxG::sound->load(asset) : nullptr;
}

// The sound is never played: it goes back to the sound list for the next load to take.
void release(std::shared_ptr<GxSound>& sound)
{
    if (sound)
        sound->reset();
    sound = nullptr;
}
} // namespace

TypeText::TypeText(double textX, double textY, std::int32_t fieldWidth, const std::string& initialText,
                   std::int32_t size, bool embeddedFont, const std::optional<std::string>& soundAsset)
    : GxText(textX, textY, fieldWidth, std::string(), size, embeddedFont)
{
    typingTimer = std::make_shared<GxTimer>();
    setFinalText(initialText);
    _soundAsset = soundAsset.value_or(std::string());
    _sound = loadSilently(soundAsset ? *soundAsset : DEFAULT_SND);
}

TypeText::~TypeText() = default;

void TypeText::start(std::optional<double> startDelay, bool forceRestart, bool autoEraseOn,
                     std::optional<std::vector<std::int32_t>> keys, Callback callback)
{
    if (startDelay)
        delay = *startDelay;
    _erasing = false;
    paused = false;
    typing = true;
    _waiting = false;
    // A typingDone still pending from the previous text would end this one's typing early.
    typingTimer->cancel();
    if (forceRestart)
    {
        showText(std::string());
        _length = 0;
    }
    autoErase = autoEraseOn;
    if (keys)
        skipKeys = std::move(*keys);
    if (callback)
        completeCallback = std::move(callback);
    insertBreakLines();
    // Nothing left to type changes nothing on screen; completion must still follow, at the next update, so a
    // callback set after start is still called.
    _completePending = _length >= _finalLength;
}

void TypeText::erase(std::optional<double> startEraseDelay, bool forceRestart,
                     std::optional<std::vector<std::int32_t>> keys, Callback callback)
{
    _erasing = true;
    paused = false;
    typing = false;
    _waiting = false;
    _completePending = false;
    if (startEraseDelay)
        eraseDelay = *startEraseDelay;
    if (forceRestart)
    {
        _length = _finalLength;
        showText(_finalText);
    }
    if (keys)
        skipKeys = std::move(*keys);
    if (callback)
        eraseCallback = std::move(callback);
}

void TypeText::resetText(const std::string& newText)
{
    showText(std::string());
    setFinalText(newText);
    typing = false;
    _erasing = false;
    paused = false;
    _waiting = false;
    _completePending = false;
    _length = 0;
}

void TypeText::setTypingVariation(double amount, bool on)
{
    typingVariation = on;
    _typeVarPercent = std::clamp(amount, 0.0, 1.0);
}

void TypeText::skip()
{
    if (_erasing || _waiting)
    {
        _length = 0;
        _waiting = false;
    }
    else if (typing)
        _length = _finalLength;
}

void TypeText::reloadSound(const std::string& asset)
{
    release(_sound);
    _soundAsset = asset;
    _sound = loadSilently(asset);
}

void TypeText::destroy()
{
    release(_sound);
    GxText::destroy();
}

void TypeText::insertBreakLines()
{
    if (!textField)
        return;
    const std::string remembered = text;
    // Spaces are single bytes, so searching and replacing bytes never cuts a multi-byte character.
    std::size_t end = _finalText.size();
    std::string candidate;
    while (end > 0)
    {
        const std::size_t space = _finalText.rfind(' ', end - 1);
        if (space == std::string::npos || space == 0)
            break;
        end = space;
        showText(prefix + _finalText);
        const int before = textField->get_numLines();
        candidate = _finalText;
        candidate[space] = '\n';
        showText(prefix + candidate);
        const int after = textField->get_numLines();
        if (before == after)
            _finalText = candidate;
    }
    showText(remembered);
}

void TypeText::update(double elapsed)
{
    // 1. Skip input: a skip key, else a click once a few characters show.
    if (!skipKeys.empty() && GxG::keys &&
        GxG::keys->checkKeyArrayState(skipKeys, GxInputStatus::JUST_PRESSED))
        skip();
    else if (GxG::mouse && GxG::mouse->get_justReleased() && _length >= 5)
        skip();

    // 2. Pause and wait; 3. time towards the next step.
    bool gather = !paused;
    if (gather && _waiting)
    {
        _waitTimer -= elapsed;
        if (_waitTimer > 0)
            gather = false;
        else
        {
            _erasing = true;
            _waiting = false;
        }
    }
    if (gather)
    {
        if (typing && _length < _finalLength)
            _timer += elapsed;
        if (_erasing && _length > 0)
            _timer += elapsed;
    }

    // 4. At most one step per frame; the time beyond the step is dropped.
    if (typing || _erasing)
    {
        const bool typeStep = typing && _timer >= delay;
        const bool eraseStep = _erasing && _timer >= eraseDelay;
        if (typeStep && charsPerInterval > 0)
            _length = std::min(_length + charsPerInterval, _finalLength);
        if (eraseStep && charsPerInterval > 0)
            _length = std::max(_length - charsPerInterval, 0);
        if (typeStep || eraseStep)
        {
            if (typingVariation)
            {
                const double d = typing ? delay : eraseDelay;
                const double spread = d * _typeVarPercent / 2;
                _timer = GxG::random ? GxG::random->float_(-spread, spread) : 0;
            }
            else
                _timer = 0;
        }
    }

    // 5. The text to show, built in the shared buffer.
    helperString.assign(prefix);
    helperString.append(_finalText, 0, byteOffset(_finalText, _length));

    // 6. The cursor blinks in the second half of each cycle, never just before a line break.
    if (showCursor)
    {
        _cursorTimer += elapsed;
        const std::size_t at = helperString.size() - prefix.size();
        const bool beforeBreak = at < _finalText.size() && _finalText[at] == '\n';
        if (!beforeBreak && _cursorTimer > cursorBlinkSpeed / 2 && !cursorCharacter.empty())
            helperString.append(cursorCharacter, 0, byteOffset(cursorCharacter, 1));
        if (_cursorTimer > cursorBlinkSpeed)
            _cursorTimer = 0;
    }

    // 7. Completion and erasure are noticed when the shown text changes (or a finished start waits).
    const bool changed = helperString != text;
    if (changed)
        showText(helperString);
    if ((changed || _completePending) && _length >= _finalLength && typing && !_waiting && !_erasing)
        onComplete();
    if (changed && _length == 0 && _erasing && !typing && !_waiting)
        onErased();

    // 8. The sprite's own update.
    GxText::update(elapsed);
}

void TypeText::onComplete()
{
    _timer = 0;
    _completePending = false;
    std::weak_ptr<GxBasic> weak = weak_from_this();
    typingTimer->start(
        TYPING_DONE_DELAY,
        [weak](GxTimer& timer) {
            if (const auto self = weak.lock())
                static_cast<TypeText&>(*self).typingDone(timer);
        },
        1);
    // A copy, so a callback that sets a new one runs this one to its end.
    if (const Callback callback = completeCallback)
        callback();
    if (autoErase)
    {
        if (waitTime <= 0)
            _erasing = true;
        else
        {
            _waitTimer = waitTime;
            _waiting = true;
        }
    }
}

void TypeText::typingDone(GxTimer& /*timer*/)
{
    typingTimer->cancel();
    typing = false;
}

void TypeText::onErased()
{
    _timer = 0;
    _erasing = false;
    if (const Callback callback = eraseCallback)
        callback();
}

std::size_t TypeText::byteOffset(const std::string& source, std::int32_t codePoints)
{
    std::size_t at = 0;
    for (std::int32_t n = 0; n < codePoints && at < source.size(); ++n)
    {
        ++at;
        while (at < source.size() && isContinuationByte(source[at]))
            ++at;
    }
    return at;
}

std::int32_t TypeText::countCodePoints(const std::string& source)
{
    std::int32_t count = 0;
    for (const char byte : source)
        if (!isContinuationByte(byte))
            ++count;
    return count;
}

void TypeText::setFinalText(const std::string& value)
{
    _finalText = value;
    _finalLength = countCodePoints(_finalText);
}

void TypeText::showText(const std::string& value)
{
    set_text(value);
}

const core::ClassInfo& TypeText::CLASS_INFO()
{
    static const core::ClassInfo info("vava.util.TypeText", &GxText::CLASS_INFO(), nullptr);
    return info;
}
} // namespace vava
