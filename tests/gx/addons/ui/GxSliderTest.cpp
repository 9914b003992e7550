// The slider on a running (offscreen) game: the pointer and the left button go in as SDL events through the
// kit, the slider is a member of the current state, and every step is one update.
#include "gx/addons/ui/GxSlider.h"

#include "gx/input/InputFixture.h"
#include "gx/system/FakeSound.h"

#include "gx/GxG.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/math/GxRect.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"
#include "gx/text/GxText.h"

#include "kit/AssetLibrary.h"
#include "kit/Assets.h"
#include "kit/BitmapData.h"

#include "core/Error.h"
#include "core/Number.h"
#include "core/NumericProperties.h"

#include "support/SdlEvents.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A screen's own fields, bound by name: a whole-number volume and a fractional ratio.
class Settings : public core::NumericProperties
{
public:
    // Gives three kinds of answer, and the binding tests need each: a value for a known name,
    // nullopt for a name the object lacks, and a throw for "broken". The whole-number volume is
    // widened to double on the way out.
    std::optional<double> getNumericProperty(std::string_view name) override
    {
        if (name == "musicVolume")
            return musicVolume;
        if (name == "ratio")
            return ratio;
        if (name == "broken")
            throw core::Error("broken cannot be read");
        return std::nullopt;
    }
    bool setNumericProperty(std::string_view name, double value) override
    {
        // Recorded before the name is looked at, so a write to an unknown name such as "volume"
        // still counts as asked for even though the call then returns false.
        writes.emplace_back(std::string(name), value);
        // The truncation happens here and not in the slider: a written 44.33 is logged as 44.33
        // but stored as 44, and the slider sees 44 when it next reads the field.
        if (name == "musicVolume")
            musicVolume = core::toInt32(value);
        else if (name == "ratio")
            ratio = value;
        else
            return false;
        return true;
    }
    // Lets a test mark the target as gone while the object itself stays alive, so its fields can
    // still be changed and its writes counted.
    [[nodiscard]] bool isPropertyTargetDestroyed() const override { return destroyed; }

    std::int32_t musicVolume = 0;
    double ratio = 0;
    bool destroyed = false;
    /// Every write asked for, taken or not.
    std::vector<std::pair<std::string, double>> writes;
};

// Two sounds the slider can be given by id: "slidertest:click" and "slidertest:hover".
class SoundLibrary : public kit::AssetLibrary
{
public:
    bool exists(const std::string& id, std::optional<kit::AssetType> type) override
    {
        // The ids arrive without the "slidertest:" prefix, which is the name the library is
        // registered under in SetUp. A query with no type matches too.
        return (id == "click" || id == "hover") && (!type || *type == kit::AssetType::SOUND);
    }
    bool isLocal(const std::string& id, std::optional<kit::AssetType> type) override { return exists(id, type); }
    // Does not check the id: whatever is not "click" yields the hover sound, so exists is the
    // place where unknown ids are turned down.
    std::shared_ptr<kit::Sound> getSound(const std::string& id) override { return id == "click" ? click : hover; }

    // Kept as FakeSound so that tests can count channels, which gains one entry for each time the
    // sound is played.
    std::shared_ptr<FakeSound> click = std::make_shared<FakeSound>();
    std::shared_ptr<FakeSound> hover = std::make_shared<FakeSound>();
};

// A slider at (100, 200) with the default track: 100 x 15 at (107, 218), handle 3 wide, so the handle's
// left edge runs from 107 to 204 (97 pixels).
constexpr double SX = 100, SY = 200;
constexpr double LEFT = SX + 7, TOP = SY + 18;
// Track width less handle width, 100 - 3. A pointer at x therefore stands for the position (x -
// 107) / 97, the formula behind most expected values below.
constexpr double SPAN = 97;
// Seven pixels below TOP, well inside the track's 218 to 233, so a drag at this height is decided
// by its x alone.
constexpr int MID_Y = 225;

class GxSliderTest : public InputFixture
{
protected:
    // The base class goes first because it brings up the running game. Each test has its own
    // library object under the same name, and clearing the cache keeps a sound loaded from an
    // earlier test's library from being played and counted in place of this one's.
    void SetUp() override
    {
        InputFixture::SetUp();
        kit::Assets::registerLibrary("slidertest", sounds);
        kit::Assets::clearCache();
    }

    /// A slider bound to settings' field, added to the running state.
    std::shared_ptr<GxSlider> addSlider(const std::string& field = "ratio", double minValue = 0, double maxValue = 10,
                                        std::int32_t width = 100, std::int32_t thickness = 3)
    {
        // The height is fixed at 15. Being a member of the state is what gets the slider updated
        // by step(), so a test that builds one directly must add it as well.
        auto slider = std::make_shared<GxSlider>(settings, field, SX, SY, minValue, maxValue, width, 15, thickness);
        GxG::get_state()->add(slider);
        return slider;
    }

    // Delivers the motion but runs no update, so the slider reacts only at the next step(). The
    // position is remembered because the button events carry one too.
    void pointAt(int px, int py)
    {
        sdltest::pushMotion(px, py);
        stage().pumpEvents();
        pointerX = px;
        pointerY = py;
    }
    // Sends the button event at the last position given to pointAt, so the pointer has to be moved
    // before the button is pressed.
    void button(bool down)
    {
        sdltest::pushButton(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, pointerX, pointerY);
        stage().pumpEvents();
    }
    /// Pointer to (px, py) with the left button down, then one update step.
    void dragTo(int px, int py = MID_Y)
    {
        pointAt(px, py);
        // The press is sent only if the button is up, so several calls in a row form one held
        // drag. A test that wants a new press must call releaseButton in between.
        if (!held)
            button(true);
        held = true;
        step();
    }
    // Runs a step of its own so that the slider goes through an update with the button up before
    // the next press arrives.
    void releaseButton()
    {
        button(false);
        held = false;
        step();
    }

    // One object serves every slider a test adds through addSlider, so two live sliders under the
    // pointer would both write into the same list.
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    std::shared_ptr<SoundLibrary> sounds = std::make_shared<SoundLibrary>();
    int pointerX = 0, pointerY = 0;
    // Mirrors the button state the kit was last told of; dragTo and releaseButton keep the two in
    // step, while a bare button() call would not.
    bool held = false;
};

TEST_F(GxSliderTest, BuildsTheTrackHandleAndHitAreaAtItsPosition)
{
    auto slider = addSlider();
    // The track, the handle and the four labels: name, value, min and max.
    EXPECT_EQ(slider->get_length(), 6);
    EXPECT_DOUBLE_EQ(slider->body->x, LEFT);
    EXPECT_DOUBLE_EQ(slider->body->y, TOP);
    EXPECT_DOUBLE_EQ(slider->handle->get_width(), 3);
    EXPECT_DOUBLE_EQ(slider->handle->get_height(), 15);
    EXPECT_EQ(slider->decimals, 1) << "range 0..10: no decimals, plus one";
    ASSERT_NE(slider->_bounds, nullptr);
    EXPECT_DOUBLE_EQ(slider->_bounds->x, LEFT);
    EXPECT_DOUBLE_EQ(slider->_bounds->y, TOP);
    EXPECT_DOUBLE_EQ(slider->_bounds->width, 100);
    EXPECT_DOUBLE_EQ(slider->_bounds->height, 15);

    // The track: a transparent image with a 3-pixel black line through its middle (y 6 to 9).
    const auto& pixels = slider->body->graphic->bitmap;
    // Colours are read as ARGB. Row 7 lies on the line, while rows 1 and 13 are above and below
    // it, where the alpha must be 0.
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->getPixel32(50, 7), 0xFF000000u);
    EXPECT_EQ(pixels->getPixel32(50, 1), 0x00000000u);
    EXPECT_EQ(pixels->getPixel32(50, 13), 0x00000000u);
    EXPECT_EQ(slider->handle->graphic->bitmap->getPixel32(1, 7), 0xFF828282u);
}

TEST_F(GxSliderTest, EqualSlidersShareOneTrackImage)
{
    auto one = addSlider();
    auto two = addSlider("musicVolume", 0, 100);
    auto wider = addSlider("ratio", 0, 10, 120);
    // The key carries the track's size and colour but neither field nor range, so a slider on
    // musicVolume over 0..100 shares the image of one on ratio over 0..10. A width of 120 changes
    // the key and with it the image.
    const auto shared = GxG::bitmap->get("slider:W=100H=15C=0xFF000000T=3");
    ASSERT_TRUE(shared);
    EXPECT_EQ(one->body->graphic, shared);
    EXPECT_EQ(two->body->graphic, shared);
    EXPECT_NE(wider->body->graphic, shared);
    EXPECT_EQ(wider->body->graphic, GxG::bitmap->get("slider:W=120H=15C=0xFF000000T=3"));
}

TEST_F(GxSliderTest, ADragWritesTheFieldByNameAndAnIntFieldTruncates)
{
    auto slider = addSlider("musicVolume", 0, 100);
    std::vector<double> positions;
    slider->callback = [&](double pos) { positions.push_back(pos); };

    // Handle at 150: (150 - 107) / 97 of 0..100 is 44.33, which the Int field keeps as 44.
    dragTo(150);
    ASSERT_EQ(settings->writes.size(), 1u);
    EXPECT_EQ(settings->writes[0].first, "musicVolume");
    EXPECT_DOUBLE_EQ(settings->writes[0].second, 100 * 43.0 / SPAN);
    EXPECT_EQ(settings->musicVolume, 44);
    // The slider reads the field back after writing it, so its value is what the field kept and
    // not the 44.33 it sent.
    EXPECT_DOUBLE_EQ(slider->value, 44);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_DOUBLE_EQ(positions[0], 43.0 / SPAN) << "the callback gets the position, not the value";
    EXPECT_DOUBLE_EQ(slider->handle->x, LEFT + 0.44 * SPAN) << "settles on the stored 44 in the same update";

    // Held still, the position is where it was written: no second write.
    dragTo(150);
    // The pointer stands for 43 / 97 = 0.4433 while the stored 44 stands for 0.44. Comparing with
    // the stored value would find a difference and write again on every held update.
    EXPECT_EQ(settings->writes.size(), 1u);
    EXPECT_EQ(positions.size(), 1u);

    dragTo(180);
    ASSERT_EQ(settings->writes.size(), 2u);
    EXPECT_DOUBLE_EQ(settings->writes[1].second, 100 * 73.0 / SPAN);
    EXPECT_EQ(settings->musicVolume, 75) << "75.26 truncated";
}

TEST_F(GxSliderTest, TheHandleFollowsTheFieldWhenOtherCodeChangesIt)
{
    auto slider = addSlider("musicVolume", 0, 100);
    // Parks the pointer off the track, so neither hover nor drag plays a part and the handle moves
    // only because the field did.
    pointAt(10, 10);
    step();
    EXPECT_DOUBLE_EQ(slider->handle->x, LEFT);
    settings->musicVolume = 25;
    step();
    EXPECT_DOUBLE_EQ(slider->value, 25);
    EXPECT_DOUBLE_EQ(slider->handle->x, LEFT + 0.25 * SPAN);
    settings->musicVolume = 26; // the screen's arrow steps the field by one
    step();
    EXPECT_DOUBLE_EQ(slider->handle->x, LEFT + 0.26 * SPAN);
    EXPECT_TRUE(settings->writes.empty()) << "reading back writes nothing";
}

TEST_F(GxSliderTest, ValuesOutsideTheRangePutTheHandleAtTheTrackEnds)
{
    auto slider = addSlider();
    const struct
    {
        const char* label;
        double stored;
        double handleX;
    } CASES[] = {
        {"above max: the full track width, past the end by the handle's width", 20, LEFT + 100},
        {"at max", 10, LEFT + SPAN},
        {"half", 5, LEFT + 0.5 * SPAN},
        {"below min", -5, LEFT},
    };
    // One slider serves the whole table, so each row also shows that the handle leaves the place
    // the previous row put it.
    for (const auto& c : CASES)
    {
        settings->ratio = c.stored;
        step();
        EXPECT_DOUBLE_EQ(slider->handle->x, c.handleX) << c.label;
        EXPECT_DOUBLE_EQ(slider->get_expectedPos(), c.handleX) << c.label;
    }
}

// The bounds run from 107 to 207 and from 218 to 233 with both ends included. A half-open
// rectangle would miss the point (207, 233), and the points one pixel outside each side show that
// the area is no larger.
TEST_F(GxSliderTest, HoverCountsTheTrackEdgesAndOnlyThem)
{
    auto slider = addSlider();
    const struct
    {
        int px, py;
        bool over;
    } POINTS[] = {
        {107, 218, true},  {207, 233, true},  {150, 225, true},  {106, 225, false},
        {208, 225, false}, {150, 217, false}, {150, 234, false},
    };
    for (const auto& p : POINTS)
    {
        pointAt(p.px, p.py);
        step();
        EXPECT_DOUBLE_EQ(slider->alpha, p.over ? 0.5 : 1.0) << "at " << p.px << ',' << p.py;
    }
}

TEST_F(GxSliderTest, TheHitAreaMovesWithTheSlider)
{
    auto slider = addSlider();
    // Moves the group to x 400, so the track now starts at 407. The hit area was built at 107 and
    // has to follow the track for the two drags below to come out right.
    slider->set_x(SX + 300);
    EXPECT_DOUBLE_EQ(slider->body->x, LEFT + 300) << "the members move with the group";

    // Where the track was built is no longer the slider.
    dragTo(150);
    EXPECT_TRUE(settings->writes.empty());
    EXPECT_DOUBLE_EQ(slider->alpha, 1);
    // Ends the press that began off the slider, so the drag at 450 starts with a press of its own.
    releaseButton();

    // Where the track is now, the drag works: (450 - 407) / 97 of 0..10.
    dragTo(450);
    ASSERT_EQ(settings->writes.size(), 1u);
    EXPECT_DOUBLE_EQ(settings->ratio, 10 * 43.0 / SPAN);
    EXPECT_DOUBLE_EQ(slider->_bounds->x, LEFT + 300);
}

TEST_F(GxSliderTest, DragsStayWithinTheRange)
{
    auto slider = addSlider("ratio", 2, 10);

    // Within the last handle width the position is capped at 1: the maximum, handle against the end.
    dragTo(206);
    // Pointer 206 gives (206 - 107) / 97 = 1.02, which is cut to 1 and maps to 2 + 1 * (10 - 2) =
    // 10. Without the cap the field would get about 10.16.
    ASSERT_EQ(settings->writes.size(), 1u);
    EXPECT_DOUBLE_EQ(settings->ratio, 10);
    EXPECT_DOUBLE_EQ(slider->handle->x, LEFT + SPAN);

    // A handle left of the track (moved by its owner) gives the minimum, never less.
    slider->handle->set_x(LEFT - 40);
    // Called directly and without a step, so the position comes from the handle's own x and not
    // from the pointer, still held at 206. The handle at 67 gives -40 / 97, raised to 0, and so
    // the minimum 2.
    slider->updateValue();
    ASSERT_EQ(settings->writes.size(), 2u);
    EXPECT_DOUBLE_EQ(settings->writes[1].second, 2);
    EXPECT_DOUBLE_EQ(slider->get_relativePos(), 0);
}

TEST_F(GxSliderTest, AZeroWidthRangeWritesNoNaNOrInfinity)
{
    const struct
    {
        const char* label;
        double minValue, maxValue;
        std::int32_t width, thickness;
        std::size_t writes;
        // The value each write must carry; it has no effect in the rows that expect no writes.
        double written;
    } CASES[] = {
        {"min == max", 5, 5, 100, 3, 2, 5},
        {"handle as wide as the track", 0, 10, 100, 100, 0, 0},
        {"handle wider than the track", 0, 10, 100, 120, 0, 0},
    };
    // With min == max the two drags still have different positions, 43 / 97 and 53 / 97, so both
    // write, each time 5 + position * 0 = 5. With a handle of 100 or 120 the travel is 0 or -20
    // pixels, no position can be derived by dividing, and the field keeps its 3.
    for (const auto& c : CASES)
    {
        settings->writes.clear();
        // Differs from the 5 written in the first row. It also makes reading back a hard case
        // there, since (3 - 5) / (5 - 5) is infinite.
        settings->ratio = 3;
        auto slider = addSlider("ratio", c.minValue, c.maxValue, c.width, c.thickness);
        dragTo(150);
        dragTo(160);
        releaseButton();
        ASSERT_EQ(settings->writes.size(), c.writes) << c.label;
        for (const auto& [name, written] : settings->writes)
            EXPECT_DOUBLE_EQ(written, c.written) << c.label;
        EXPECT_TRUE(std::isfinite(settings->ratio)) << c.label;
        EXPECT_DOUBLE_EQ(slider->handle->x, LEFT) << c.label << ": the handle rests at the left end";
        EXPECT_TRUE(std::isfinite(slider->get_relativePos())) << c.label;
        // The next row puts its slider in the same place, so this one must leave the state first
        // or it would answer the same drags.
        GxG::get_state()->remove(slider);
        slider->destroy();
    }
}

TEST_F(GxSliderTest, AFirstDragAtTheLeftEndWritesNothing)
{
    auto slider = addSlider();
    int calls = 0;
    slider->callback = [&](double) { ++calls; };
    // Pointer 107 is position 0, the position a new slider already holds, so the drag counts as no
    // change and neither the field nor the callback hears of it.
    dragTo(static_cast<int>(LEFT));
    EXPECT_TRUE(settings->writes.empty());
    EXPECT_EQ(calls, 0);
    dragTo(120);
    EXPECT_EQ(settings->writes.size(), 1u);
    EXPECT_EQ(calls, 1);
}

TEST_F(GxSliderTest, WithSetVariableOffADragOnlyCallsBack)
{
    auto slider = addSlider();
    settings->ratio = 5;
    // The callback still gets 23 / 97 for the pointer at 130, but the field stays at 5, and the
    // handle is placed from the field at the end of the update.
    slider->setVariable = false;
    std::vector<double> positions;
    slider->callback = [&](double pos) { positions.push_back(pos); };
    dragTo(130);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_DOUBLE_EQ(positions[0], 23.0 / SPAN);
    EXPECT_TRUE(settings->writes.empty());
    EXPECT_DOUBLE_EQ(slider->handle->x, LEFT + 0.5 * SPAN) << "back at the unchanged value in the same update";
}

TEST_F(GxSliderTest, HoverAlphaOneNeverTouchesTheAlpha)
{
    auto slider = addSlider();
    slider->hoverAlpha = 1;
    slider->set_alpha(0.3); // the screen fades the whole slider itself
    // Goes in, out and in again, so both the entering and the leaving of the pointer are shown to
    // keep the owner's 0.3.
    for (const int px : {150, 10, 150})
    {
        pointAt(px, MID_Y);
        step();
        EXPECT_DOUBLE_EQ(slider->alpha, 0.3) << "pointer at " << px;
    }

    // Any hover alpha other than 1 hands the alpha back to the slider, which then overwrites the
    // 0.3 set from outside at its next update.
    slider->hoverAlpha = 0.5;
    pointAt(10, 10);
    step();
    EXPECT_DOUBLE_EQ(slider->alpha, 1) << "forced to 1 while the pointer is outside";
    EXPECT_DOUBLE_EQ(slider->handle->alpha, 1);
    pointAt(150, MID_Y);
    step();
    EXPECT_DOUBLE_EQ(slider->handle->alpha, 0.5) << "the group passes its alpha on";
}

TEST_F(GxSliderTest, SoundsPlayOncePerEntryAndOncePerPress)
{
    auto slider = addSlider();
    slider->hoverSound = "slidertest:hover";
    slider->clickSound = "slidertest:click";
    pointAt(150, MID_Y);
    step();
    // A second update with the pointer at rest on the track; the sound belongs to the entry and
    // must not play again.
    step();
    EXPECT_EQ(sounds->hover->channels.size(), 1u);
    dragTo(150);
    dragTo(160);
    dragTo(170);
    EXPECT_EQ(sounds->click->channels.size(), 1u) << "one press held over three steps";
    releaseButton();
    // The pointer moves from 170 to 160 and so stays on the track: this is a new press but not a
    // new entry.
    dragTo(160);
    EXPECT_EQ(sounds->click->channels.size(), 2u) << "a new press";
    releaseButton();
    EXPECT_EQ(sounds->hover->channels.size(), 1u) << "the pointer never left";

    pointAt(10, 10);
    step();
    pointAt(150, MID_Y);
    step();
    EXPECT_EQ(sounds->hover->channels.size(), 2u) << "a new entry";
}

TEST_F(GxSliderTest, BindingsThatCannotBeReadOrWritten)
{
    // A field the object lacks reads as null: the value stays, and the drag still writes it by name.
    auto missing = addSlider("volume");
    // A null read leaves the binding in place, unlike the throwing read further down, and that is
    // why the drag can still try to write.
    EXPECT_EQ(missing->get_varString(), std::optional<std::string>("volume"));
    dragTo(150);
    EXPECT_DOUBLE_EQ(missing->value, 0);
    ASSERT_EQ(settings->writes.size(), 1u);
    EXPECT_EQ(settings->writes[0].first, "volume");
    releaseButton();
    // Still bound to "volume", it would take part in the next drag and add a write to the list
    // that must stay empty.
    GxG::get_state()->remove(missing);

    // A field whose read throws is no field: unbound, so nothing is written, while the callback still runs.
    settings->writes.clear();
    auto broken = addSlider("broken");
    // The constructor takes the exception in and drops the name, so building a slider on an
    // unreadable field does not throw.
    EXPECT_FALSE(broken->get_varString().has_value());
    int calls = 0;
    broken->callback = [&](double) { ++calls; };
    dragTo(150);
    EXPECT_TRUE(settings->writes.empty());
    EXPECT_EQ(calls, 1);
    releaseButton();
    GxG::get_state()->remove(broken);

    // No object, or one destroyed since: nothing is read or written, the handle stays at the value.
    auto unbound = std::make_shared<GxSlider>(nullptr, "ratio", SX, SY);
    GxG::get_state()->add(unbound);
    dragTo(150);
    EXPECT_DOUBLE_EQ(unbound->value, 0);
    EXPECT_DOUBLE_EQ(unbound->handle->x, LEFT);
    releaseButton();
    GxG::get_state()->remove(unbound);

    auto gone = addSlider("ratio");
    settings->ratio = 4;
    // Reads 4 into the slider while the object still counts as alive. The later 8 must go unseen,
    // so the value and the handle both stay at 4 of 10.
    step();
    settings->destroyed = true;
    settings->ratio = 8;
    dragTo(150);
    EXPECT_DOUBLE_EQ(gone->value, 4);
    EXPECT_TRUE(settings->writes.empty());
    EXPECT_DOUBLE_EQ(gone->handle->x, LEFT + 0.4 * SPAN);
}

TEST_F(GxSliderTest, ARestyledHandleRunsOnItsOwnWidthAndKeepsItsHeight)
{
    // As the settings screen builds it: 361 x 16, its own handle image moved 8 up, no alpha change.
    auto slider = std::make_shared<GxSlider>(settings, "musicVolume", SX, SY, 0, 100, 361, 16);
    GxG::get_state()->add(slider);
    // The new image is 20 wide where the constructor made a narrower handle, so the travel has to
    // be taken from the handle's present width.
    slider->handle->makeGraphic(20, 30, 0xFFFFFFFF);
    // Updates set only the handle's x, so an offset given once by the owner lasts; the check for
    // TOP - 8 after the drag depends on it.
    slider->handle->set_y(slider->handle->y - 8);
    slider->hoverAlpha = 1;
    slider->setTexts(std::nullopt, false, std::nullopt, std::nullopt);

    // The handle's left edge now runs over 361 - 20 = 341 pixels: at 277, 170 / 341 of 0..100 is 49.85.
    dragTo(277);
    EXPECT_EQ(settings->musicVolume, 49);
    EXPECT_DOUBLE_EQ(slider->handle->x, LEFT + 0.49 * 341);
    EXPECT_DOUBLE_EQ(slider->handle->y, TOP - 8);
    EXPECT_DOUBLE_EQ(slider->alpha, 1);
}

TEST_F(GxSliderTest, DestroyReleasesTheMembersAndLaterUpdatesDoNothing)
{
    auto slider = addSlider();
    // Holds the handle beyond the slider's own reference, so its state can still be looked at once
    // the slider has let go of it.
    auto handle = slider->handle;
    slider->destroy();
    EXPECT_EQ(slider->body, nullptr);
    EXPECT_EQ(slider->handle, nullptr);
    EXPECT_EQ(slider->valueLabel, nullptr);
    EXPECT_EQ(slider->_bounds, nullptr);
    EXPECT_TRUE(handle->isDestroyed());
    // The slider was not removed from the state, so this step still reaches it with its members
    // null; the update has to cope with that.
    dragTo(150);
    EXPECT_TRUE(settings->writes.empty());
    // A repeated destroy must do no harm, since the members are already null by now.
    slider->destroy();
}

// --- labels

TEST_F(GxSliderTest, LabelsSitAroundTheTrack)
{
    auto slider = addSlider();
    const struct
    {
        const char* label;
        GxText* text;
        double x, y, fieldWidth;
        const char* shown;
    } LABELS[] = {
        {"name", slider->nameLabel.get(), LEFT, SY, 100, "ratio"},
        {"value", slider->valueLabel.get(), LEFT, TOP + 15 + 3, 100, ""},
        {"min", slider->minLabel.get(), LEFT - 50, TOP + 15 + 3, 100, "0"},
        {"max", slider->maxLabel.get(), LEFT + 100 - 50, TOP + 15 + 3, 100, "10"},
    };
    // The lower row starts at 218 + 15 + 3 = 236. The min and max labels are 100 wide and centred,
    // so starting them 50 to the left of 107 and 207 puts the middle of their text exactly under
    // the track's two ends.
    for (const auto& l : LABELS)
    {
        ASSERT_NE(l.text, nullptr) << l.label;
        EXPECT_DOUBLE_EQ(l.text->x, l.x) << l.label;
        EXPECT_DOUBLE_EQ(l.text->y, l.y) << l.label;
        EXPECT_DOUBLE_EQ(l.text->get_fieldWidth(), l.fieldWidth) << l.label;
        EXPECT_EQ(l.text->get_text(), l.shown) << l.label;
        EXPECT_EQ(l.text->get_alignment(), "center") << l.label;
        EXPECT_TRUE(l.text->visible) << l.label;
    }
    // The value label is empty after construction, because its text is set by the update and not
    // by the constructor.
    step();
    EXPECT_EQ(slider->valueLabel->get_text(), "0") << "written by the first update";
}

TEST_F(GxSliderTest, TheValueLabelShowsTheValueRounded)
{
    auto slider = addSlider("ratio", 0, 100);
    const struct
    {
        double stored;
        const char* shown;
    } CASES[] = {{57.34, "57.3"}, {57, "57"}, {57.36, "57.4"}, {0.05, "0.1"}};
    // The range 0..100 gives one decimal. A whole 57 is shown without ".0", and the half in 0.05
    // goes up to 0.1.
    for (const auto& c : CASES)
    {
        settings->ratio = c.stored;
        step();
        EXPECT_EQ(slider->valueLabel->get_text(), c.shown) << c.stored;
    }
}

TEST_F(GxSliderTest, SetTextsShowsAndHidesTheLabels)
{
    // The settings screen's call: every label hidden, the value label still kept current.
    auto slider = addSlider("musicVolume", 0, 100);
    // A null text hides its label and false hides the value label. Nothing is erased, so a later
    // call can bring the labels back.
    slider->setTexts(std::nullopt, false, std::nullopt, std::nullopt);
    for (GxText* label :
         {slider->nameLabel.get(), slider->valueLabel.get(), slider->minLabel.get(), slider->maxLabel.get()})
        EXPECT_FALSE(label->visible);
    EXPECT_EQ(slider->nameLabel->get_text(), "musicVolume") << "hidden, its text unchanged";
    // Changed while the label is hidden: the update has to write the text regardless, or the label
    // would come back with an old value.
    settings->musicVolume = 30;
    step();
    EXPECT_EQ(slider->valueLabel->get_text(), "30");

    // Giving a text both sets it and shows the label again; the last argument is the font size and
    // applies to the four labels alike.
    slider->setTexts("Music", true, "quiet", "loud", 16);
    EXPECT_EQ(slider->nameLabel->get_text(), "Music");
    EXPECT_EQ(slider->minLabel->get_text(), "quiet");
    EXPECT_EQ(slider->maxLabel->get_text(), "loud");
    for (GxText* label :
         {slider->nameLabel.get(), slider->valueLabel.get(), slider->minLabel.get(), slider->maxLabel.get()})
    {
        EXPECT_TRUE(label->visible);
        EXPECT_EQ(label->get_size(), 16);
    }
}
} // namespace
