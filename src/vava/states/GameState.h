// The town map on which the seven days are played: the nine regions, both HUDs, the decorations and the two
// sides' stamps; it runs the turns and days, opens the turn banner, the story screen, the newspaper and the
// pause screen, and plays the computer's turn in a one-player game.
#pragma once
#include "vava/states/VavaState.h"

#include "gx/group/GxTypedGroup.h"
#include "gx/math/GxPoint.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GxSound;
class GxSprite;
class GxSubState;
class GxTimer;
class GxTween;

namespace vava
{
class Decoration;
class PigsHud;
class Region;
class StoryState;
class VavaHud;

class GameState : public VavaState
{
public:
    static inline const std::string MapBg = "assets/images/gameState/map.png";
    static inline const std::string MapDecoration = "assets/images/gameState/decoration.png";
    static inline const std::string IconPigs = "assets/images/gameState/hud/stamp_pigs.png";
    static inline const std::string IconVava = "assets/images/gameState/hud/stamp_vava.png";
    static inline const std::string ItemCookie = "assets/images/gameState/items/cookie.png";
    static inline const std::string ItemFlour = "assets/images/gameState/items/flour.png";
    static inline const std::string ItemHerb = "assets/images/gameState/items/herb.png";
    static inline const std::string ItemLime = "assets/images/gameState/items/lemon.png";
    static inline const std::string ItemWheat = "assets/images/gameState/items/wheat.png";
    static inline const std::string PigsHoof = "assets/images/gameState/pigsHoof.png";
    static inline const std::string VavaPaw = "assets/images/gameState/vavaPaw.png";

    static inline const std::string ImgBadSide = "assets/images/gameState/locations/bad00.png";
    static inline const std::string ImgBarn = "assets/images/gameState/locations/bar00.png";
    static inline const std::string ImgCityHall = "assets/images/gameState/locations/cityhall00.png";
    static inline const std::string ImgCulinaryInstitute = "assets/images/gameState/locations/culinary00.png";
    static inline const std::string ImgGroceryStore = "assets/images/gameState/locations/grocery00.png";
    static inline const std::string ImgLake = "assets/images/gameState/locations/lake00.png";
    static inline const std::string ImgNeighborhood = "assets/images/gameState/locations/nb00.png";
    static inline const std::string ImgWitchsHut = "assets/images/gameState/locations/witch00.png";
    static inline const std::string ImgMarrowick = "assets/images/gameState/locations/mrw00.png";
    static inline const std::string HoverBadSide = "assets/images/gameState/locations/bad01.png";
    static inline const std::string HoverBarn = "assets/images/gameState/locations/bar01.png";
    static inline const std::string HoverCityHall = "assets/images/gameState/locations/cityhall01.png";
    static inline const std::string HoverCulinaryInstitute = "assets/images/gameState/locations/culinary01.png";
    static inline const std::string HoverGroceryStore = "assets/images/gameState/locations/grocery01.png";
    static inline const std::string HoverLake = "assets/images/gameState/locations/lake01.png";
    static inline const std::string HoverNeighborhood = "assets/images/gameState/locations/nb01.png";
    static inline const std::string HoverWitchsHut = "assets/images/gameState/locations/witch01.png";
    static inline const std::string HoverMarrowick = "assets/images/gameState/locations/mrw01.png";
    static inline const std::string LabelBadSide = "assets/images/gameState/hud/l_badside.png";
    static inline const std::string LabelBarn = "assets/images/gameState/hud/l_bar.png";
    static inline const std::string LabelCityHall = "assets/images/gameState/hud/l_cityhall.png";
    static inline const std::string LabelCulinaryInstitute = "assets/images/gameState/hud/l_culinary.png";
    static inline const std::string LabelGroceryStore = "assets/images/gameState/hud/l_grocery.png";
    static inline const std::string LabelLake = "assets/images/gameState/hud/l_lake.png";
    static inline const std::string LabelNeighborhood = "assets/images/gameState/hud/l_neighbourhood.png";
    static inline const std::string LabelWitchsHut = "assets/images/gameState/hud/l_witch.png";
    static inline const std::string LabelMarrowick = "assets/images/gameState/hud/l_mrw.png";
    static inline const std::string jsonBadSide = "assets/story/badSide/vava.json";
    static inline const std::string jsonBarn = "assets/story/barn/vava.json";
    static inline const std::string jsonCityHall = "assets/story/cityHall/vava.json";
    static inline const std::string jsonCulinaryInstitute = "assets/story/culinaryInstitute/vava.json";
    static inline const std::string jsonGroceryStore = "assets/story/groceryStore/vava.json";
    static inline const std::string jsonLake = "assets/story/lake/vava.json";
    static inline const std::string jsonNeighborhood = "assets/story/neighborhood/vava.json";
    static inline const std::string jsonWitchsHut = "assets/story/witchsHut/vava.json";
    static inline const std::string jsonMarrowick = "assets/story/marrowick/vava.json";

    static inline const std::string SndRegion = "assets/sounds/ogg/map_appear_1.ogg";
    static inline const std::string SndRegionMrw = "assets/sounds/ogg/map_appear_2.ogg";
    /// Seconds between two hops of the computer's stamp.
    static constexpr double CpuIconDur = 1.25;
    /// Hops per computer turn; the last is the pick.
    static constexpr std::int32_t CpuIconMoves = 3;
    /// Shift of a stamp placed on the other stamp's point, both axes.
    static constexpr std::int32_t IconOffset = 40;

    static constexpr std::int32_t PinBadX = 1385;
    static constexpr std::int32_t PinBadY = 650;
    static constexpr std::int32_t PinBarX = 425;
    static constexpr std::int32_t PinBarY = 375;
    static constexpr std::int32_t PinCitX = 1165;
    static constexpr std::int32_t PinCitY = 395;
    static constexpr std::int32_t PinCulX = 985;
    static constexpr std::int32_t PinCulY = 125;
    static constexpr std::int32_t PinGroX = 810;
    static constexpr std::int32_t PinGroY = 430;
    static constexpr std::int32_t PinLakX = 250;
    static constexpr std::int32_t PinLakY = 460;
    static constexpr std::int32_t PinNeiX = 1465;
    static constexpr std::int32_t PinNeiY = 270;
    static constexpr std::int32_t PinMrwX = 725;
    static constexpr std::int32_t PinMrwY = 840;
    static constexpr std::int32_t PinWitX = 270;
    static constexpr std::int32_t PinWitY = 860;

    /// The stamp points of the regions; never changed.
    static inline const GxPoint pntBad{PinBadX, PinBadY};
    static inline const GxPoint pntBar{PinBarX, PinBarY};
    static inline const GxPoint pntCit{PinCitX, PinCitY};
    static inline const GxPoint pntCul{PinCulX, PinCulY};
    static inline const GxPoint pntGro{PinGroX, PinGroY};
    static inline const GxPoint pntLak{PinLakX, PinLakY};
    static inline const GxPoint pntNei{PinNeiX, PinNeiY};
    static inline const GxPoint pntWit{PinWitX, PinWitY};
    static inline const GxPoint pntMrw{PinMrwX, PinMrwY};

    /// The nine region keys in region order.
    static const std::vector<std::string>& regionKeys();

    /// Field values only; create builds the map. Create it with std::make_shared.
    explicit GameState(std::int32_t stateMaxSize = 0);
    ~GameState() override;

    /// Builds the map and starts its opening sequence.
    void create() override;
    /// The turn flow, the pause key and the computer's turn.
    void update(double elapsed) override;
    /// Drops the references and timers, then destroys the members.
    void destroy() override;

    /// Opening callbacks; the tween is not read.
    void playRegionSound(GxTween& tween);
    void tweenOutPaw(GxTween& tween);
    void finishIntro(GxTween& tween);
    /// The end of the opening: the stamps, the first turn banner and the day text.
    void finishIntro();

    /// The stamp point of a region, or null for any other key.
    [[nodiscard]] static const GxPoint* getRegionPoint(const std::optional<std::string>& regionKey);
    /// Places a side's stamp ("Vava", else the Pigs') on the region; without a key, on the side's pick of the
    /// current day. A stamp with no known region stays where it is.
    void displayIcon(const std::string& player, const std::optional<std::string>& regionKey = std::nullopt);
    /// Takes back the current side's pick of the day and returns its stamp to where it stood before.
    void putIconBack();
    /// Fades the black cover in to 0.8; nothing calls it.
    void showRegionButtons();

    /// Ends the current turn: stamp, next side, turn count; at the end of a day the newspaper.
    void switchPlayer();
    /// Opens the story screen for a region.
    void showStoryState(const std::string& regionKey, std::shared_ptr<Region> region, bool cpuTurn = false);
    /// Regions take hover and clicks again.
    void activateRegions();
    /// Regions ignore hover and clicks.
    void deactivateRegions();

    /// The computer's candidates in a new random order.
    void shuffleRegions();
    /// One hop of the computer's stamp.
    void moveCpuRegion(const std::optional<std::string>& regionKey);
    /// Hop timer callback: after the last hop starts the pick timer.
    void checkCpuMove(GxTimer& timer);
    /// Pick timer callback: records the computer's pick and opens its story screen.
    void pickCpuRegion(GxTimer& timer);

    /// The nine regions in region order (null before create and after destroy).
    [[nodiscard]] std::vector<std::shared_ptr<Region>> allRegions() const;
    /// The region of a key, or null.
    [[nodiscard]] std::shared_ptr<Region> regionByKey(const std::string& key) const;
    /// Whether an overlay request is waiting to be carried out at the end of this update.
    [[nodiscard]] bool hasPendingSubState() const;

    /// Uniform [0, 1) source of the computer's shuffle; tests may replace it. Defaults to the standard
    /// library's generator, apart from the engine's seeded one.
    static inline std::function<double()> random;

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    std::shared_ptr<GxSprite> transitionSprite;
    std::shared_ptr<GxSprite> bg;
    std::shared_ptr<Region> badSide;
    std::shared_ptr<Region> barn;
    std::shared_ptr<Region> cityHall;
    std::shared_ptr<Region> culinaryInstitute;
    std::shared_ptr<Region> groceryStore;
    std::shared_ptr<Region> lake;
    std::shared_ptr<Region> neighborhood;
    std::shared_ptr<Region> witchsHut;
    std::shared_ptr<Region> marrowick;
    std::shared_ptr<VavaHud> vavaHud;
    std::shared_ptr<PigsHud> pigsHud;
    std::shared_ptr<Decoration> cookie;
    std::shared_ptr<Decoration> flour;
    std::shared_ptr<Decoration> herb;
    std::shared_ptr<Decoration> wheat;
    /// The nine regions' labels, drawn above every region, pin, stamp, decoration and panel so that a hovered
    /// region's name is never covered; never updated here (each region updates its own label).
    std::shared_ptr<GxTypedGroup<GxSprite>> regionLabels;
    /// The story screen opened last; not owned (the engine owns open overlays), so it reads null once closed.
    std::weak_ptr<StoryState> storyState;
    /// True until the opening sequence has ended; no pause meanwhile.
    bool transitioning = true;
    /// Kept for the data model; never read.
    bool tweenLot = true;
    std::shared_ptr<GxSprite> pigsIcon;
    std::shared_ptr<GxSprite> vavaIcon;
    std::shared_ptr<GxSprite> vavaPaw;
    /// The computer's shuffled candidates; each hop takes the last.
    std::vector<std::string> regions;
    /// Every region by key; cleared by destroy.
    std::map<std::string, std::shared_ptr<Region>> regionMap;
    bool moveCpuIcon = false;
    double moveCpuIconTimer = 0.75;
    std::int32_t moveCpuIconCnt = 0;
    bool pickingForCpu = false;
    std::optional<std::string> cpuRegion;
    std::shared_ptr<GxSound> regionSnd;
    std::shared_ptr<GxSound> regionSndMrw;

private:
    /// A tween callback bound to this screen that does nothing once the screen is destroyed.
    template <typename Arg> auto guarded(void (GameState::*method)(Arg&));
    std::shared_ptr<GxTimer> _hopTimer;
    std::shared_ptr<GxTimer> _pickTimer;
    bool _destroyed = false;
};
} // namespace vava
