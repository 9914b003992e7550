/*
 * Brings the real game to one screen after another by stepping its clock and sending it keys and
 * clicks, and hands each over as a GameScreen owning its driver. Helpers wait for a state to
 * become innermost and throw if it does not. For some screens a recorder walks the live state
 * tree, or a fixed list of sprites, after a frame and flattens it into pictures and placed quads,
 * which a hand-written counterpart can draw without the game. The record callback must have run at
 * least once before scene is asked for. Screens share the game's globals (Reg, GxG), so opening
 * one resets what another relied on.
 */
#include "GameScreens.h"

#include "vava/Reg.h"
#include "vava/entities/Region.h"
#include "vava/entities/hud/Pin.h"
#include "vava/states/CreditsState.h"
#include "vava/states/EndState.h"
#include "vava/states/GameState.h"
#include "vava/states/NewspaperState.h"
#include "vava/states/PausedState.h"
#include "vava/states/PlayerTurnState.h"
#include "vava/states/SettingsState.h"
#include "vava/states/StoryState.h"
#include "vava/states/TitleState.h"
#include "vava/util/TypeText.h"
#include "vava/util/Util.h"

#include "support/FullHdDisplay.h"

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/GxSubState.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/group/IGxTypedGroup.h"
#include "gx/math/GxRect.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/ui/GxButton.h"
#include "gx/input/keyboard/GxKey.h"

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <unordered_map>

namespace bench
{
namespace
{
using vava::Reg;

// Null when the innermost state is of another type, so the same call serves to poll for a screen's
// arrival and to fetch it. The pointer is borrowed from the game.
template <typename T> T* innermostAs(support::GameDriver& driver)
{
    return dynamic_cast<T*>(driver.innermost());
}

// Has to run before a GameDriver is made, because the game starts up under these settings. The
// volumes follow the reset so that it cannot overwrite them, and the empty exit hooks keep a
// menu's exit from ending the benchmark's process.
void quietGame()
{
    Reg::resetForTests();
    Reg::soundVolume = 0;
    Reg::musicVolume = 0;
    support::useFullHdDisplay();
    vava::TitleState::exitProgram = [](int) {};
    vava::PausedState::exitProgram = [](int) {};
}

// Takes down, frame after frame, what a screen's sprites show and where, as its hand-written counterpart's
// scene: a sprite's picture once, the first time it is drawn (a picture of one colour as a solid rectangle,
// one that shows nothing not at all), then in every frame the corners of the quad it was drawn with (its
// drawing matrix as the last frame left it) and its colour multipliers, in drawing order, the pointer last.
class SceneRecorder
{
public:
    explicit SceneRecorder(std::vector<const GxSprite*> changing) : _changing(std::move(changing)) {}

    // Must come before anything is recorded for a frame: add() appends to the last entry of the
    // track, and scene() reads that entry too.
    void startFrame() { _scene.track.emplace_back(); }
    /// What a state draws: its members, then its open sub-state's.
    void state(GxState& state)
    {
        basic(state);
        if (state.subState && state.persistentDraw)
            this->state(*state.subState);
    }
    /// A member as its draw walks it: a group's members in order, a sprite, a button's label over it.
    void basic(GxBasic& b)
    {
        // Tested on groups as well, so a hidden group leaves out everything below it, whatever its
        // members' own flags say.
        if (!b.exists || !b.visible)
            return;
        if (auto* group = dynamic_cast<IGxTypedGroup*>(&b))
        {
            for (std::int32_t i = 0; i < group->get_length(); ++i)
                if (GxBasic* member = group->memberAt(i))
                    basic(*member);
            return;
        }
        if (auto* s = dynamic_cast<GxSprite*>(&b))
            sprite(*s);
        if (auto* button = dynamic_cast<GxButton*>(&b); button && button->label && button->label->visible)
            sprite(*button->label);
    }
    // Looks at alpha and frame only. The exists and visible flags are tested in basic(), so a
    // caller that comes here directly records the sprite whatever they say.
    void sprite(GxSprite& s)
    {
        if (s.alpha <= 0 || !s.frame)
            return;
        const std::size_t picture = pictureOf(s);
        if (picture == NOTHING)
            return;
        const RawScreen::Picture& p = _scene.pictures[picture];
        const double w = p.width, h = p.height;
        const kit::Matrix& m = s._matrix;
        RawScreen::Place place;
        place.picture = picture;
        // Top left, top right, bottom left, bottom right, in the picture's own pixels; the matrix
        // then takes them to the stage. A 200 x 80 picture moved by (100, 50) without scaling
        // gives (100, 50), (300, 50), (100, 130), (300, 130).
        const double corners[8] = {0, 0, w, 0, 0, h, w, h};
        for (int c = 0; c < 4; ++c)
        {
            const double x = corners[c * 2], y = corners[c * 2 + 1];
            place.corners[c * 2] = static_cast<float>(m.a * x + m.c * y + m.tx);
            place.corners[c * 2 + 1] = static_cast<float>(m.b * x + m.d * y + m.ty);
        }
        const kit::ColorTransform& ct = s.colorTransform;
        const double tint[4] = {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier};
        for (int c = 0; c < 4; ++c)
            place.tint[c] = static_cast<float>(std::clamp(tint[c], 0.0, 1.0));
        add(place);
    }
    /// The pointer's picture where the stage shows it.
    void pointer()
    {
        // The conditional makes a temporary shared_ptr, which the reference keeps alive to the end
        // of the method, so the container cannot go away meanwhile.
        const std::shared_ptr<kit::Sprite>& holder = GxG::mouse ? GxG::mouse->cursorContainer : nullptr;
        if (!holder || !holder->get_visible() || holder->children().empty())
            return;
        auto* cursor = dynamic_cast<kit::Bitmap*>(holder->children().front().get());
        if (!cursor || !cursor->get_visible() || !cursor->get_bitmapData())
            return;
        const kit::BitmapData& pixels = *cursor->get_bitmapData();
        // The size is read before the push, so it is the index the new picture gets. The pixels
        // are copied only the first time this bitmap is seen.
        auto [at, fresh] = _known.try_emplace(cursor, _scene.pictures.size());
        if (fresh)
            _scene.pictures.push_back(premultiplied(pixels, 0, 0, pixels.get_width(), pixels.get_height(), false));
        // The cursor's offset inside its holder is scaled by the holder: a holder at 960 with
        // scale 2 and an offset of -4 puts the left edge at 952.
        const double x = holder->get_x() + cursor->get_x() * holder->get_scaleX();
        const double y = holder->get_y() + cursor->get_y() * holder->get_scaleY();
        const double w = pixels.get_width() * cursor->get_scaleX() * holder->get_scaleX();
        const double h = pixels.get_height() * cursor->get_scaleY() * holder->get_scaleY();
        RawScreen::Place place;
        place.picture = at->second;
        const double corners[8] = {x, y, x + w, y, x, y + h, x + w, y + h};
        for (int c = 0; c < 8; ++c)
            place.corners[c] = static_cast<float>(corners[c]);
        add(place);
    }

    /// A picture that changes is drawn as it was last, where it lay last, in every frame.
    [[nodiscard]] RawScreen::Scene scene() const
    {
        // Works on a copy, leaving the recording as it was. Only the latest pixels of a changing
        // picture are kept, so its older quads must go too: a text 300 wide in the first frame and
        // 420 in the last would otherwise be squeezed into 300.
        RawScreen::Scene scene = _scene;
        for (const RawScreen::Place& last : scene.track.back())
            if (scene.pictures[last.picture].changes)
                for (std::vector<RawScreen::Place>& places : scene.track)
                    for (RawScreen::Place& place : places)
                        if (place.picture == last.picture)
                            place = last;
        return scene;
    }

private:
    // The largest size_t, which no index reaches. It is stored in _known as well, so an unchanging
    // sprite that shows nothing is not examined again.
    static constexpr std::size_t NOTHING = static_cast<std::size_t>(-1);

    // Premultiplied as the kit uploads it, so the counterpart samples the same bytes: columns [x, x + width)
    // of rows [y, y + height) of bitmap.
    static RawScreen::Picture premultiplied(const kit::BitmapData& bitmap, int x, int y, int width, int height,
                                            bool changes)
    {
        // The rectangle must lie inside the bitmap, as nothing here clips it. Adding 127 before
        // dividing by 255 rounds to the nearest: 0x80FF4000 has alpha 128 and becomes the bytes
        // 128, 32, 0, 128 in the order red, green, blue, alpha.
        RawScreen::Picture p;
        p.width = width;
        p.height = height;
        p.changes = changes;
        p.rgba.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        const std::span<const std::uint32_t> pixels = bitmap.pixels();
        for (int row = y; row < y + height; ++row)
            for (int column = x; column < x + width; ++column)
            {
                // Rows are stepped by the bitmap's full width, not the rectangle's, since a frame
                // may be a small part of a larger sheet.
                const std::uint32_t argb =
                    pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.get_width()) +
                           static_cast<std::size_t>(column)];
                const std::uint32_t a = argb >> 24;
                for (const int shift : {16, 8, 0})
                    p.rgba.push_back(static_cast<std::uint8_t>((((argb >> shift) & 0xFF) * a + 127) / 255));
                p.rgba.push_back(static_cast<std::uint8_t>(a));
            }
        return p;
    }

    // The part of its graphic the sprite's frame shows, untinted and unflipped, as the camera draws it.
    std::size_t pictureOf(GxSprite& s)
    {
        // A sprite outside the changing list is examined on first sight only, and that answer
        // holds for every later frame. One whose picture alters during the recording must
        // therefore be listed, or its first picture is drawn throughout.
        auto [at, fresh] = _known.try_emplace(&s, NOTHING);
        const bool changes = std::find(_changing.begin(), _changing.end(), &s) != _changing.end();
        if (!fresh && !changes)
            return at->second;
        const std::shared_ptr<GxGraphic> graphic = s._frame ? s._frame->get_parent() : nullptr;
        if (!graphic || !graphic->bitmap || !s._frame->frame)
            return NOTHING;
        const GxRect& r = *s._frame->frame;
        RawScreen::Picture p = premultiplied(*graphic->bitmap, static_cast<int>(r.x), static_cast<int>(r.y),
                                             static_cast<int>(r.width), static_cast<int>(r.height), changes);
        const auto texel = [&](std::size_t i) {
            return std::array<std::uint8_t, 4>{p.rgba[i], p.rgba[i + 1], p.rgba[i + 2], p.rgba[i + 3]};
        };
        // Both stay true for a picture without pixels, as the loop never runs, so an unchanging
        // one of zero size counts as showing nothing.
        bool empty = true, same = true;
        for (std::size_t i = 0; i < p.rgba.size(); i += 4)
        {
            empty = empty && p.rgba[i + 3] == 0;
            same = same && texel(i) == texel(0);
        }
        // A changing picture is kept even when blank, for instance a text before its first letter,
        // because later frames may fill it.
        if (empty && !changes)
            return NOTHING;
        // The colour stays premultiplied, scaled to 0..1: bytes 128, 32, 0, 128 become about 0.50,
        // 0.13, 0, 0.50. Clearing the pixels marks nothing by itself; the colour in solid stands
        // in for them.
        if (same && !changes && !p.rgba.empty())
        {
            for (int c = 0; c < 4; ++c)
                p.solid[c] = static_cast<float>(p.rgba[static_cast<std::size_t>(c)]) / 255.0f;
            p.rgba.clear();
        }
        if (!fresh)
            _scene.pictures[at->second] = std::move(p); // taken again, as it is now
        else
        {
            at->second = _scene.pictures.size();
            _scene.pictures.push_back(std::move(p));
        }
        return at->second;
    }

    void add(const RawScreen::Place& place)
    {
        // The box around all four corners is tested, so turned and mirrored quads work too. One
        // reaching from x = -50 to 0 only touches the frame and is dropped; one reaching to 1 is
        // kept.
        const float* c = place.corners;
        const float x0 = std::min({c[0], c[2], c[4], c[6]}), x1 = std::max({c[0], c[2], c[4], c[6]});
        const float y0 = std::min({c[1], c[3], c[5], c[7]}), y1 = std::max({c[1], c[3], c[5], c[7]});
        // Off the frame it is not drawn.
        if (x1 <= 0 || y1 <= 0 || x0 >= 1920 || y0 >= 1080)
            return;
        _scene.track.back().push_back(place);
    }

    // Pictures are appended or replaced in place, never removed, so the indices held by places and
    // by _known stay good.
    RawScreen::Scene _scene;
    std::vector<const GxSprite*> _changing;
    // Keyed by the address of a sprite or of the cursor's bitmap. These must live as long as the
    // recording, or a new object at an old address would be taken for the former one.
    std::unordered_map<const void*, std::size_t> _known;
};

// A counterpart recorded from the whole state tree (the pointer over it) after every frame before the
// measured ones.
void recordStates(GameScreen& screen, std::vector<const GxSprite*> changing = {})
{
    // Shared because record and scene are separate, copyable callbacks that must work on the same
    // recording, and because they outlive this function.
    auto recorder = std::make_shared<SceneRecorder>(std::move(changing));
    screen.record = [recorder]
    {
        recorder->startFrame();
        // The state is looked up at each call, so a sub-state opened after this set-up is recorded
        // as well; titleWith depends on that.
        recorder->state(*GxG::get_state());
        recorder->pointer();
    };
    screen.scene = [recorder] { return recorder->scene(); };
}

// What the game draws beneath `over` (and the pointer), as the counterpart's kept picture: the frame drawn
// again without them, the clock standing, read back as opaque RGBA; then the frame as it was drawn again.
std::vector<std::uint8_t> drawnBeneath(support::GameDriver& driver, const std::vector<GxSprite*>& over)
{
    kit::Stage& stage = driver.harness().stage();
    const std::shared_ptr<kit::Sprite> pointer = GxG::mouse ? GxG::mouse->cursorContainer : nullptr;
    // Remembered so that a pointer the game had hidden is not switched on by the second pass.
    const bool pointerShown = pointer && pointer->get_visible();
    const auto show = [&](bool on)
    {
        for (GxSprite* s : over)
            s->visible = on;
        if (pointerShown)
            pointer->set_visible(on);
        stage.dispatchEnterFrame();
        stage.render();
    };
    show(false);
    const std::vector<std::uint32_t> argb = stage.readPixels();
    show(true);
    std::vector<std::uint8_t> rgba;
    rgba.reserve(argb.size() * 4);
    // From 0xAARRGGBB to four bytes: 0x00336699 becomes 0x33, 0x66, 0x99, 255. The alpha read back
    // is ignored.
    for (const std::uint32_t p : argb)
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                 static_cast<std::uint8_t>(p), 255});
    return rgba;
}

// Throws instead of returning a flag, so a benchmark cannot go on to measure a screen other than
// the one it names.
void require(bool reached, const std::string& what)
{
    if (!reached)
        throw std::runtime_error("benchmark: " + what + " not reached");
}

GameScreen title()
{
    quietGame();
    auto driver = std::make_unique<support::GameDriver>(nullptr, true);
    require(driver->runUntil([] { return dynamic_cast<vava::TitleState*>(GxG::get_state().get()) != nullptr; }, 30),
            "title");
    driver->step(180);
    GameScreen screen{std::move(driver), {}, {}, {}};
    recordStates(screen);
    return screen;
}

// Takes a function that makes the overlay, not the overlay itself: it must be constructed after
// title() has reset the globals and started the game.
GameScreen titleWith(const std::function<std::shared_ptr<GxSubState>()>& overlay)
{
    GameScreen screen = title();
    GxG::get_state()->openSubState(overlay());
    screen.driver->step(180);
    return screen;
}

GameScreen newspaperAtRest()
{
    auto driver = mapAtRest(true);
    // The newspaper is constructed while curDay is 1, and the day is moved to 2 before the next
    // step runs, so these assignments cannot be gathered in one place.
    Reg::curDay = 1;
    Reg::turnsTaken = 2;
    Reg::openedNewspaper = true;
    innermostAs<vava::GameState>(*driver)->openSubState(std::make_shared<vava::NewspaperState>());
    Reg::curDay = 2;
    driver->step(180);
    require(innermostAs<vava::NewspaperState>(*driver) != nullptr, "newspaper");
    return {std::move(driver), {}, {}, {}};
}

GameScreen pauseOverStory()
{
    GameScreen screen = storyWhileTyping(true);
    screen.driver->pressKey(GxKey::P);
    screen.driver->step(180);
    require(innermostAs<vava::PausedState>(*screen.driver) != nullptr, "pause");
    // Only the driver is passed on. The story's keepGoing would restart the text beneath the
    // pause, and its record and scene know nothing of the pause screen.
    return {std::move(screen.driver), {}, {}, {}};
}

GameScreen endingWhileTyping()
{
    quietGame();
    Reg::playerOne = "Pigs";
    auto driver = std::make_unique<support::GameDriver>(&vava::EndState::CLASS_INFO(), true);
    // Borrowed from the game; keepGoing holds it too. Moving the driver into the screen moves only
    // the unique_ptr, so the address stays valid while the game remains in this state.
    auto* end = dynamic_cast<vava::EndState*>(GxG::get_state().get());
    require(end != nullptr && driver->runUntil([&] { return !end->fadingIn && end->endingTypeTxt->typing; }, 30),
            "ending text");
    GameScreen screen{std::move(driver), {}, {}, {}};
    // The typed text is listed as changing, so its picture is taken again at each recorded frame
    // as letters are added.
    recordStates(screen, {end->endingTypeTxt.get()});
    screen.keepGoing = [end]
    {
        if (!end->endingTypeTxt->typing)
        {
            end->endingTypeTxt->resetText("And so the week ended, as weeks do, with everybody a little wiser.");
            end->endingTypeTxt->start(0.03, true);
        }
    };
    return screen;
}
} // namespace

// The names are set after quietGame, whose reset comes first, and before the driver creates the
// state. The map counts as reached when the turn banner has become innermost, ENTER has dismissed
// it and the map is innermost again.
std::unique_ptr<support::GameDriver> mapAtRest(bool render)
{
    quietGame();
    Reg::playerOne = "Vava";
    Reg::playerTwo = "Pigs";
    auto driver = std::make_unique<support::GameDriver>(&vava::GameState::CLASS_INFO(), render);
    require(driver->runUntil([&] { return innermostAs<vava::PlayerTurnState>(*driver) != nullptr; }, 5), "banner");
    driver->step(60);
    driver->pressKey(GxKey::ENTER);
    require(driver->runUntil([&] { return innermostAs<vava::GameState>(*driver) != nullptr; }, 3), "map");
    driver->step(60);
    return driver;
}

GameScreen storyWhileTyping(bool render)
{
    auto driver = mapAtRest(render);
    auto* map = innermostAs<vava::GameState>(*driver);
    const auto& pin = map->lake->pin;
    // Clicks the middle of the pin: x 600 and width 40 give 620.
    driver->click(pin->x + pin->width / 2, pin->y + pin->height / 2);
    require(driver->runUntil([&] { return innermostAs<vava::StoryState>(*driver) != nullptr; }, 2), "story");
    auto* story = innermostAs<vava::StoryState>(*driver);
    // Pick a choice, so the result text types.
    require(driver->runUntil([&] { return story->choiceOneBox && story->choiceOneBox->y < 1000; }, 5), "choices");
    const auto& box = story->choiceOneBox;
    driver->click(box->x + box->width / 2, box->y + box->height / 2);
    require(driver->runUntil([&] { return story->storyTypeTxt && story->storyTypeTxt->typing; }, 5), "typing");
    GameScreen screen{std::move(driver), {}, {}, {}};
    // Over the map and veil as the game drew them, kept: the frame's back, the art, the text box, the typed
    // text and the frame, the pointer over them.
    const std::vector<GxSprite*> over{story->storyFrameBg.get(), story->storyArt.get(), story->storyTxtBox.get(),
                                      story->storyTypeTxt.get(), story->storyFrame.get()};
    auto recorder = std::make_shared<SceneRecorder>(std::vector<const GxSprite*>{story->storyTypeTxt.get()});
    // Records a fixed list in drawing order, back to front, instead of the state tree, since
    // everything below it arrives as one kept picture. The list is captured by value because the
    // local one ends with this function.
    screen.record = [recorder, over]
    {
        recorder->startFrame();
        for (GxSprite* s : over)
            recorder->sprite(*s);
        recorder->pointer();
    };
    // A plain pointer to the driver itself, which stays put when the screen is moved to the
    // caller; a reference to the local screen would dangle.
    support::GameDriver* game = screen.driver.get();
    screen.scene = [recorder, over, game]
    {
        RawScreen::Scene scene = recorder->scene();
        // Renders two more frames of the game, so scene must be called while the driver is alive.
        // Neither frame enters the recording.
        scene.beneath = drawnBeneath(*game, over);
        return scene;
    };
    screen.keepGoing = [story]
    {
        if (!story->storyTypeTxt->typing)
        {
            // At most 300 characters; a shorter text is taken whole.
            story->storyTypeTxt->resetText(story->txtStory.substr(0, 300));
            story->storyTypeTxt->start(0.03, true);
        }
    };
    return screen;
}

// Nothing is opened until a recipe's open is called, and each starts by resetting the game. The
// idle benchmark picks its screens by comparing these names, so renaming one here makes it skip
// that screen.
std::vector<GameScreenRecipe> gameScreens()
{
    return {
        {"title", title},
        {"town map at rest", [] { return GameScreen{mapAtRest(true), {}, {}, {}}; }},
        {"story while typing", [] { return storyWhileTyping(true); }},
        {"newspaper at rest", newspaperAtRest},
        {"pause over story", pauseOverStory},
        {"settings", [] { return titleWith([] { return std::make_shared<vava::SettingsState>(vava::ESettingsType::Title); }); }},
        {"ending while typing", endingWhileTyping},
        {"credits", [] { return titleWith([] { return std::make_shared<vava::CreditsState>(); }); }},
    };
}

// Useful as a difference between two calls: 0.5 s more over 5 s of real time is 0.1 of a core.
// Several busy threads can take the share above 1.
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t)
    { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double loadAverage()
{
    double load[1] = {0};
    // getloadavg returns how many samples it filled in, or -1 when it has none; 0 is reported
    // then.
    return getloadavg(load, 1) == 1 ? load[0] : 0;
}
} // namespace bench
