// The game's registry: game-wide values that live across state switches (settings, the current game,
// screen flags, the master save and the music handles). Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GxSave;
class GxSound;

namespace vava
{
class FortuneTeller;
class StatsUtil;

class Reg
{
public:
    Reg() = default;

    /// The master save slot; the title screen binds a new one to MASTER_SAVE each time it opens.
    static inline std::shared_ptr<GxSave> masterSave;
    static inline const std::string MASTER_SAVE = "MARROWICK_MASTER_SAVE_0_9_7_A";

    static inline std::shared_ptr<GxSound> musicTitle;
    /// First game-music layer; on the ending screen the ending music.
    static inline std::shared_ptr<GxSound> musicGameLayer01;
    static inline std::shared_ptr<GxSound> musicGameLayer02;
    static inline std::shared_ptr<GxSound> musicEnd;

    /// Settings, 0..100.
    static inline std::int32_t musicVolume = 100;
    static inline std::int32_t soundVolume = 100;

    static constexpr std::int32_t VOLUME_SCALE = 100;
    static constexpr double MUSIC_SCALE = 0.3;
    static constexpr std::int32_t DAYS_PER_GAME = 7;
    static constexpr std::int32_t PLAYERS_PER_TURN = 2;
    static constexpr std::int32_t TURNS_PER_GAME = 14;
    static constexpr std::int32_t PRIORITY_REGION = 1;
    static constexpr std::int32_t PRIORITY_DECORATION = 2;
    static constexpr std::int32_t PRIORITY_MENU = 3;

    static inline std::shared_ptr<FortuneTeller> fortuneTeller;
    /// Window size as an EResolution value, 0..2.
    static inline std::int32_t resolution = 0;
    static inline std::shared_ptr<StatsUtil> stats;
    static inline bool singlePlayer = true;
    static inline bool playerTwoTurn = false;
    static inline bool switchPlayer = false;
    /// Sides: "Vava" or "Pigs"; empty before the player selection.
    static inline std::string playerOne;
    static inline std::string playerTwo;
    static inline std::string curPlayer;
    /// Key of the region whose hover picture shows; empty for none.
    static inline std::string lastHoverRegion;
    static inline std::vector<std::string> pigsChoices;
    static inline std::vector<std::string> vavaChoices;
    static inline std::int32_t curDay = 1;
    static inline std::int32_t turnsTaken = 0;
    static inline bool openedNewspaper = false;
    static inline bool decorationHover = false;
    static inline bool dirtyResolution = false;
    static inline bool dragging = false;
    static inline bool fullScreen = false;
    static inline bool paused = false;
    static inline bool introPlayer = false;
    static inline bool inStoryState = false;

    /// Drops the registry's handles on engine objects (the master save, the music, the fortune teller and the
    /// stats); the program's shutdown calls it while the engine still stands.
    static void release();
    /// Puts every field back to its program-start value and drops the handles (tests only: the game
    /// itself never resets the registry whole).
    static void resetForTests();
};
} // namespace vava
