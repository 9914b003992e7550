// A seeded random player for the whole game: it looks at the innermost open screen and does what a person
// might there, through the driver's clicks and keys: picks buttons, regions, choices and sides, and, when
// mischievous, also pauses, opens the settings and the credits, leaves story screens and presses keys at odd
// moments. It never quits the program.
#pragma once
#include "support/GameDriver.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

class GxSprite;
class GxState;

namespace support
{
class GamePlayer
{
public:
    struct Options
    {
        std::uint32_t seed = 1;
        /// Chosen on the player-selection screen.
        bool twoPlayers = false;
        /// Pauses, settings, credits, leaving story screens, stray keys and clicks.
        bool mischief = true;
        /// May also go back to the title from the pause menu or the player selection.
        bool mayAbandon = false;
        /// Seconds to look at a newly opened screen before acting on it.
        double linger = 0;
        /// Called every frame with the innermost screen and how long it has been the innermost.
        std::function<void(GxState* screen, double secondsOnScreen)> onFrame;
    };

    /// What one game showed, counted as the screens opened.
    struct Record
    {
        std::int32_t newspapers = 0;
        std::int32_t turnBanners = 0;
        std::int32_t stories = 0;
        std::int32_t pauses = 0;
        std::int32_t settings = 0;
        std::int32_t credits = 0;
        std::int32_t endings = 0;
        /// Times the player chose Back to Title in the pause.
        std::int32_t backToTitle = 0;
        std::int32_t highestDay = 0;
        /// Names of the screens in the order they opened.
        std::vector<std::string> screens;
    };

    GamePlayer(GameDriver& driver, Options options);

    /// Acts until done() holds; false when maxSeconds of game time pass first, or when one screen stays the
    /// innermost for longer than a person could be kept there (a hang).
    bool playUntil(const std::function<bool()>& done, double maxSeconds);
    /// One decision on the innermost screen, then a short random wait.
    void act();

    [[nodiscard]] const Record& record() const { return _record; }
    void clearRecord() { _record = Record(); }
    /// Why playUntil gave up; empty when it did not.
    [[nodiscard]] const std::string& failure() const { return _failure; }

    /// The class name of a screen ("TitleState", ...).
    [[nodiscard]] static std::string nameOf(const GxState* screen);

private:
    [[nodiscard]] bool chance(double probability);
    [[nodiscard]] int pick(int count);
    void wait(int maxFrames);
    void clickOn(const GxSprite* object);
    void clickAnywhere();
    void strayKey();
    void observe();

    void onTitle(GxState& screen);
    void onPlayerSelect(GxState& screen);
    void onMap(GxState& screen);
    void onStory(GxState& screen);
    void onPause(GxState& screen);
    void onSettings(GxState& screen);
    void onEnding(GxState& screen);
    void confirmOrClick();

    GameDriver& _driver;
    Options _options;
    std::mt19937 _random;
    Record _record;
    std::string _failure;
    const GxState* _lastScreen = nullptr;
    double _lastScreenSince = 0;
};
} // namespace support
