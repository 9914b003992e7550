/*
 * Plays one turn in a region, over the map: a main choice, its story typed sentence by sentence,
 * then a side event with its own choice and result, if one is left. The state field moves from
 * Choices through StoryWrite, StoryComplete, SideEventWrite, SideEventChoices and SideEventResult
 * to Outro, and update picks the input handling by it. Tween, typing and timer callbacks move it
 * on, as clicks do. The computer's turn uses the same methods, started by timers and shown by a
 * paw or hoof. backToMap leaves before a choice, backToGameState after the story; both end in
 * closeMe.
 */
#include "vava/states/StoryState.h"

#include "vava/GameAssets.h"
#include "vava/Reg.h"
#include "vava/entities/ClickIcon.h"
#include "vava/entities/Region.h"
#include "vava/entities/Newspaper.h"
#include "vava/entities/RegionChoice.h"
#include "vava/entities/SideEventReaction.h"
#include "vava/states/GameState.h"
#include "vava/states/PausedState.h"
#include "vava/states/ScreenUtil.h"
#include "vava/util/FortuneTeller.h"
#include "vava/util/SaveFileUtil.h"
#include "vava/util/SideEventUtil.h"
#include "vava/util/StatsUtil.h"
#include "vava/util/TypeText.h"
#include "vava/util/Util.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/input/keyboard/GxKey.h"
#include "gx/input/keyboard/GxKeyboard.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRandom.h"
#include "gx/system/GxSound.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/text/GxText.h"
#include "gx/tweens/GxEase.h"
#include "gx/tweens/GxTween.h"
#include "gx/tweens/GxTweenManager.h"
#include "gx/tweens/misc/VarTween.h"
#include "gx/ui/GxButton.h"
#include "gx/util/GxTimer.h"

#include "kit/BitmapData.h"

#include "core/Error.h"

// PCRE2 needs this defined before its header is included; 8 selects the functions that work on
// bytes, which is what a std::string holds.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cassert>
#include <utility>

namespace vava
{
namespace
{
// Compared with regionEnum and Reg::curPlayer, so the spelling has to match the keys used there.
const std::string WITCHS_HUT = "WitchsHut";
const std::string VAVA = "Vava";

constexpr std::uint32_t WHITE = 0xFFFFFFFF;
constexpr std::uint32_t SE_TEXT_COLOR = 0xFFFBEAC7;
constexpr std::uint32_t STORY_TEXT_COLOR = 0xFFE1D4A4;
/// Side-event choice texts this many bytes long or longer are set smaller and lower.
constexpr std::size_t SE_LONG_TEXT_BYTES = 40;
/// A pixel at least this opaque is drawn; the soft shadow and the fringe of an edge are not.
constexpr std::uint32_t SOLID_ALPHA = 128;

/// Per row of the bitmap, the columns from its first solid pixel to past its last; {0, 0} where it has none.
/// For a picture of one convex shape that is exactly what it draws.
std::vector<std::pair<std::int32_t, std::int32_t>> solidRowsOf(const kit::BitmapData& pixels)
{
    const std::int32_t width = pixels.get_width();
    const std::int32_t height = pixels.get_height();
    const auto solid = [&pixels](std::int32_t x, std::int32_t y)
    { return (pixels.getPixel32(x, y) >> 24) >= SOLID_ALPHA; };
    // The clamp matters for a negative height, which would turn into a huge size in the cast. Rows
    // keep {0, 0} unless a solid pixel is found, and no x passes x >= 0 && x < 0.
    std::vector<std::pair<std::int32_t, std::int32_t>> rows(static_cast<std::size_t>(std::max(height, 0)), {0, 0});
    for (std::int32_t y = 0; y < height; ++y)
    {
        std::int32_t first = 0;
        while (first < width && !solid(first, y))
            ++first;
        if (first == width)
            continue;
        // Walks in from the right without a bound check, because the row is known to hold a solid
        // pixel at first. Solid columns 3 to 7 give {3, 8}: the end is one past the last.
        std::int32_t end = width;
        while (!solid(end - 1, y))
            --end;
        rows[static_cast<std::size_t>(y)] = {first, end};
    }
    return rows;
}

/// A story value as shown: a missing value shows nothing rather than "null".
std::string textOf(const core::Dynamic& value)
{
    if (value.isNull())
        return {};
    if (value.isString())
        return value.asString();
    return value.toString();
}

GxTweenOptions eased(GxEaseFunction ease, double startDelay = 0, GxTweenCallback onComplete = nullptr)
{
    GxTweenOptions options;
    options.ease = std::move(ease);
    options.startDelay = startDelay;
    options.onComplete = std::move(onComplete);
    return options;
}

// A null target starts nothing and drops the options, onComplete included. Callers lean on this
// for side-event widgets that may not exist, so a callback the screen depends on must hang on a
// target that is there.
std::shared_ptr<VarTween> tweenTo(const std::shared_ptr<core::NumericProperties>& target, const char* property,
                                  double value, double duration, GxTweenOptions options = {})
{
    if (!target)
        return nullptr;
    return GxTween::tween(target, {{property, value}}, duration, std::move(options));
}

bool clicked() { return GxG::mouse && GxG::mouse->get_justReleased(); }
bool enterPressed() { return GxG::keys && GxG::keys->justPressed->get_ENTER(); }

// The picture's path doubles as the record of a box's look. The hover code asks this first, so
// that the picture is loaded and the sound played once per change and not in each frame.
bool showsPicture(const std::shared_ptr<GxSprite>& sprite, const std::string& path)
{
    return sprite->graphic && sprite->graphic->assetsKey && *sprite->graphic->assetsKey == path;
}

/// Starts a stopped music layer and fades it to volume from where it stands.
void fadeLayerIn(const std::shared_ptr<GxSound>& layer, double durationSeconds)
{
    if (!layer)
        return;
    if (!layer->get_playing())
        layer->play();
    layer->fadeIn(durationSeconds, layer->get_volume(), Util::getMusicVolume());
}

void fadeLayerOut(const std::shared_ptr<GxSound>& layer, double durationSeconds)
{
    if (layer)
        layer->fadeOut(durationSeconds, 0);
}

/// The sentence split pattern, compiled once: a mark (look-behind) followed by the end or one blank.
const pcre2_code* sentencePattern()
{
    // The look-behind leaves the mark with its sentence, while the blank after it is part of the
    // match and is dropped. A mark with no blank or end behind it does not split, so "3.5" stays
    // whole. The compiled pattern is kept for the life of the program.
    static const pcre2_code* code = [] {
        int error = 0;
        PCRE2_SIZE offset = 0;
        static const char PATTERN[] = "(?<=[?!.\"])($|\\s)";
        return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(PATTERN), PCRE2_ZERO_TERMINATED, 0, &error, &offset,
                             nullptr);
    }();
    assert(code != nullptr && "the sentence pattern compiles");
    return code;
}

// After an erase the rest of the text slides to at, so the search goes on from there and "######"
// without "###" is empty. what must not be empty: find would match at the same place for good.
void removeAll(std::string& text, const std::string& what)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}
} // namespace

StoryState::StoryState(std::string regionKey, std::shared_ptr<Region> storyRegion, bool isCpuTurn)
    : VavaSubState(), region(std::move(storyRegion)), regionEnum(std::move(regionKey)), cpuTurn(isCpuTurn)
{
    // Tells the rest of the game which music layer is being heard; SettingsState picks the track
    // for its volume by it. closeMe clears it on both ways out.
    Reg::inStoryState = true;
}

// ---------------------------------------------------------------- building

void StoryState::preparePictures(const std::string& regionKey)
{
    // What the first frames show first: the region's picture, the choice boxes and the back arrow.
    if (const std::string* picture = RegionChoice::pictureOf(regionKey))
        GxG::bitmap->prepare(*picture);
    for (const std::string* picture : {&CHOICE_BOX, &BTN_BACK, &STORY_FRAME, &STORY_FRAME_BG, &STORY_TEXT_BOX,
                                       &SE_CHOICE_BOX, &PIGS_HOOF, &VAVA_PAW})
        GxG::bitmap->prepare(*picture);
}

// Builds the whole turn at once, the later parts parked off the screen or transparent, then starts
// the opening tweens and the music cross-fade. The current state must be a GameState, as gameState
// throws otherwise. The story reference points into region, which this screen holds.
void StoryState::create()
{
    VavaSubState::create();
    state = EState::Choices;
    gameState().displayIcon(Reg::curPlayer, regionEnum);

    const core::Dynamic& story = sideStory();

    transitionSprite = std::make_shared<GxSprite>(-200, -200);
    transitionSprite->makeGraphic(GxG::width + 400, GxG::height + 400, WHITE);
    transitionSprite->set_alpha(0);

    regionChoice = std::make_shared<RegionChoice>(regionEnum, 0, -20);
    regionChoice->x = (GxG::width - regionChoice->get_width()) / 2;
    regionChoice->set_alpha(0);

    // The two main choices start 50 pixels above their resting place and transparent: box one goes
    // from 490 to 540 and its text from 535 to 585. tweenOutOptions sends them back to the same
    // starting heights, so the numbers belong together.
    const auto makeChoice = [&](double boxY, double textY, const char* field, std::shared_ptr<GxSprite>& box,
                                std::shared_ptr<GxText>& text) {
        box = std::make_shared<GxSprite>(430, boxY);
        box->loadGraphic(CHOICE_BOX);
        box->set_alpha(0);
        text = std::make_shared<GxText>(430, textY, 1120, textOf(story[field]));
        text->setFormat(GameAssets::FONT_ARIAL, 32, WHITE, std::string("center"));
        text->set_alpha(0);
    };
    makeChoice(490, 535, "choiceOne", choiceOneBox, choiceOneTxt);
    makeChoice(650, 690, "choiceTwo", choiceTwoBox, choiceTwoTxt);

    // Parked above the screen, with the text box and its text parked below; loadChoice brings them
    // in and backToGameState sends them out again.
    storyFrame = std::make_shared<GxSprite>(362, -900);
    storyFrame->loadGraphic(STORY_FRAME);
    storyFrameBg = std::make_shared<GxSprite>(454, -864);
    storyFrameBg->loadGraphic(STORY_FRAME_BG);
    storyArt = std::make_shared<GxSprite>(459, -900);
    storyTxtBox = std::make_shared<GxSprite>(276, 1280);
    storyTxtBox->loadGraphic(STORY_TEXT_BOX);

    // The arrow completes its click in its own mouse-up listener, which an open pause does not stop: a press
    // held across P and let go under the pause is no click of this screen.
    backBtn = std::make_shared<GxButton>(20, 998, std::string(), [self = weakSelf()] {
        if (auto screen = self.lock(); screen && !screen->_screenDestroyed && !screen->subState)
            screen->backToMap();
    });
    backBtn->loadGraphic(BTN_BACK, true, BTN_BACK_WIDTH, BTN_BACK_HEIGHT);
    backBtn->set_alpha(0);

    buttonClick = std::make_shared<ClickIcon>(false, ClickIcon::X_COORD, ClickIcon::Y_COORD);
    buttonClick->visible = false;

    storyTypeTxt = std::make_shared<TypeText>(490, 1310, 1030, "", 36);
    storyTypeTxt->set_font(GameAssets::FONT_DOSIS_DOSIS_BOLD);
    storyTypeTxt->delay = TXT_DELAY;
    storyTypeTxt->eraseDelay = 0.2;
    storyTypeTxt->showCursor = false;
    storyTypeTxt->setTypingVariation(0.75, true);
    storyTypeTxt->set_color(STORY_TEXT_COLOR);
    storyTypeTxt->skipKeys = {GxKey::fromString("SPACE"), GxKey::fromString("ENTER"), GxKey::fromString("RETURN")};
    storyTypeTxt->charsPerInterval = 2;

    storySentences.clear();
    // The event is taken from the region here, before the player has chosen anything, so backToMap
    // has to hand it back. A null one means none is left, and the seBox and seTxt members then
    // stay null.
    sideEvent = SideEventUtil::getSideEvent(story["sideEvents"]);
    if (!sideEvent.isNull())
    {
        const auto makeSeChoice = [&](double boxY, double textY, const char* field, std::shared_ptr<GxSprite>& box,
                                      std::shared_ptr<GxText>& text) {
            box = std::make_shared<GxSprite>(SE_BOX_X, boxY);
            box->loadGraphic(SE_CHOICE_BOX);
            box->set_alpha(0);
            const std::string label = textOf(sideEvent[field]);
            text = std::make_shared<GxText>(0, textY, GxG::width, label);
            // The length is in bytes, so in UTF-8 text an accented letter counts as two. A label
            // of 39 bytes keeps size 40; one of 40 bytes gets size 34 and sits 8 pixels lower.
            if (label.size() < SE_LONG_TEXT_BYTES)
                text->setFormat(GameAssets::FONT_ARIAL, 40, SE_TEXT_COLOR, std::string("center"));
            else
            {
                text->setFormat(GameAssets::FONT_ARIAL, 34, SE_TEXT_COLOR, std::string("center"));
                text->y += 8;
            }
            text->set_alpha(0);
            text->x += SE_TXT_X_OFFSET;
        };
        makeSeChoice(140, 178, "choiceOne", seBoxOne, seTxtOne);
        // Measured once, on the first box, for the three of them. The rows are counted from the
        // box's own top left corner, so moving the boxes afterwards does not upset them. Without
        // pixels the list stays empty and isPointerOverSideBox falls back to the hit box.
        if (const std::shared_ptr<kit::BitmapData> pixels = seBoxOne->get_pixels())
            _seBoxSolidRows = solidRowsOf(*pixels);
        makeSeChoice(373, 411, "choiceTwo", seBoxTwo, seTxtTwo);
        // Only a missing value means two choices: an empty text still makes a third box.
        if (!sideEvent["choiceThree"].isNull())
        {
            // With a third choice the first two move up, box and text by the same amount, to make
            // room. This has to happen before sideEventTextDone, which slides each one on from
            // wherever it stands.
            seBoxOne->y -= SE_01_OFFSET;
            seTxtOne->y -= SE_01_OFFSET;
            seBoxTwo->y -= SE_02_OFFSET;
            seTxtTwo->y -= SE_02_OFFSET;
            makeSeChoice(435, 473, "choiceThree", seBoxThree, seTxtThree);
        }
    }

    seReaction = std::make_shared<SideEventReaction>();
    pigsHoof = std::make_shared<GxSprite>(PIGS_HOOF_A_X, PIGS_HOOF_START_Y, PIGS_HOOF);
    vavaPaw = std::make_shared<GxSprite>(VAVA_PAW_A_X, VAVA_PAW_START_Y, VAVA_PAW);
    vavaPaw->set_flipX(true);
    vavaPaw->set_flipY(true);

    // Borrowed from the point pool and reused for each pointer test; destroy puts it back.
    _mousePoint = GxPoint::get();

    // Added back to front, with the art between the frame's background and the frame itself, which
    // comes further down. The side-event entries are null when there is no event, hence the test.
    for (const std::shared_ptr<GxBasic>& member :
         std::initializer_list<std::shared_ptr<GxBasic>>{transitionSprite, regionChoice, choiceOneBox, choiceOneTxt,
                                                         choiceTwoBox, choiceTwoTxt, storyFrameBg, storyArt,
                                                         storyTxtBox, storyTypeTxt, buttonClick, backBtn, seBoxOne,
                                                         seTxtOne, seBoxTwo, seTxtTwo})
        if (member)
            add(member);
    if (seBoxThree && seTxtThree)
    {
        add(seBoxThree);
        add(seTxtThree);
    }
    add(seReaction);
    add(storyFrame);
    add(pigsHoof);
    add(vavaPaw);

    const std::string& regionSound = Reg::curPlayer == VAVA ? SND_VAVA : SND_PIGS;
    selectRegionSnd = GxG::sound->load(regionSound);
    ScreenUtil::playLoaded(selectRegionSnd, regionSound, Reg::soundVolume / 100.0);

    tweenTo(transitionSprite, "alpha", 0.4, 0.4, eased(&GxEase::quadOut));
    // The end of this tween clears transitioning; until then updateMainChoices does not take a
    // click beside the boxes as a wish to leave.
    tweenTo(regionChoice, "y", regionChoice->getRegionOffset() + 30, 0.4,
            eased(&GxEase::backOut, 0, bindTween(&StoryState::transitionDone)));
    tweenTo(choiceOneBox, "y", 540, 0.4, eased(&GxEase::backOut));
    tweenTo(choiceOneTxt, "y", 585, 0.4, eased(&GxEase::backOut));
    tweenTo(choiceTwoBox, "y", 700, 0.4, eased(&GxEase::backOut));
    tweenTo(choiceTwoTxt, "y", 740, 0.4, eased(&GxEase::backOut));
    for (const std::shared_ptr<GxSprite>& sprite : std::initializer_list<std::shared_ptr<GxSprite>>{
             regionChoice, choiceOneBox, choiceOneTxt, choiceTwoBox, choiceTwoTxt})
        tweenTo(sprite, "alpha", 1, 0.4, eased(&GxEase::backOut));

    if (cpuTurn)
    {
        choiceOneBox->active = false;
        choiceTwoBox->active = false;
        // The back button never reacts on the computer's turn, however transparent it is.
        backBtn->active = false;
        // Waits 0.5 seconds, longer than the 0.4 of the opening tweens, because movePointer aims
        // at the height the box has at that moment.
        startCpuTimer(0.5, &StoryState::makeMainCpuChoice);
    }
    else
    {
        tweenTo(backBtn, "y", BTN_BACK_Y, 0.4, eased(&GxEase::backOut));
        tweenTo(backBtn, "alpha", 1, 0.4, eased(&GxEase::backOut));
    }

    fadeLayerOut(Reg::musicGameLayer01, 1.5);
    fadeLayerIn(Reg::musicGameLayer02, 1.5);
}

// ---------------------------------------------------------------- per frame

void StoryState::update(double elapsed)
{
    // Runs first, so the state and the typing flag read below already include what the base update
    // changed in this frame.
    VavaSubState::update(elapsed);

    switch (state)
    {
    case EState::Choices:
        updateMainChoices();
        break;
    // The three writing states page through their sentences alike; advanceSentence looks at the
    // state only to choose what follows the last one.
    case EState::StoryWrite:
    case EState::SideEventWrite:
    case EState::SideEventResult:
        advanceSentence();
        break;
    case EState::StoryComplete:
        if (!storyTypeTxt->typing && (clicked() || enterPressed()))
            showSideEvent();
        break;
    case EState::SideEventChoices:
        updateSideChoices();
        break;
    case EState::Outro:
        if (!storyTypeTxt->typing && (clicked() || enterPressed()) && !goingBackToGame)
            backToGameState();
        break;
    }

    // Not once the screen is closing (also when this frame's input started it): a pause opened now would be
    // destroyed with the screen, and what the player chose in it lost.
    if (GxG::keys && GxG::keys->justPressed->get_P() && !goingBackToMap && !goingBackToGame)
        openSubState(std::make_shared<PausedState>());
}

void StoryState::updateMainChoices()
{
    if (GxG::keys && GxG::keys->justPressed->get_ESCAPE() && !cpuTurn)
        backToMap();
    // Also catches the ESC handled just above: backToMap has set goingBackToMap by now, and the
    // boxes are on their way out.
    if (cpuTurn || goingBackToMap)
        // On the computer's turn the boxes change only through its pointer.
        return;

    const bool click = clicked();
    bool overABox = false;
    // Holds references to the members, so it is good for this frame only.
    const struct
    {
        const std::shared_ptr<GxSprite>& box;
        const std::shared_ptr<GxText>& text;
        EChoice choice;
    } CHOICES[] = {{choiceOneBox, choiceOneTxt, EChoice::One}, {choiceTwoBox, choiceTwoTxt, EChoice::Two}};
    for (const auto& c : CHOICES)
    {
        if (isPointerOver(c.box))
        {
            overABox = true;
            if (!showsPicture(c.box, CHOICE_BOX_HOVER))
            {
                c.box->loadGraphic(CHOICE_BOX_HOVER);
                c.text->set_color(CHOICE_HOVER_COLOR);
                playSound(SND_HOVER);
            }
            if (click)
            {
                playSound(SND_SELECT);
                loadChoice(c.choice);
                // loadChoice has left the Choices state, so neither the other box nor the
                // click-outside test may still act on this click.
                return;
            }
        }
        else if (!showsPicture(c.box, CHOICE_BOX))
        {
            c.box->loadGraphic(CHOICE_BOX);
            c.text->set_color(WHITE);
        }
    }
    // A click on the back arrow is outside the boxes too, and may call backToMap both here and
    // from the button; its goingBackToMap check makes the second call do nothing.
    if (!transitioning && click && !overABox)
        backToMap();
}

void StoryState::updateSideChoices()
{
    // The computer has picked; loadSideCpuChoice shows the result when its timer runs out.
    if (cpuTurn && cpuSideChoice)
        return;
    if (!cpuTurn)
    {
        const bool click = clicked();
        // Pairs each box with the sideEvent field that holds its result. seBoxThree is null when
        // the event offers two choices and is then passed over.
        const struct
        {
            const std::shared_ptr<GxSprite>& box;
            const char* result;
        } CHOICES[] = {{seBoxOne, "resultOne"}, {seBoxTwo, "resultTwo"}, {seBoxThree, "resultThree"}};
        for (const auto& c : CHOICES)
        {
            if (!c.box)
                continue;
            if (isPointerOverSideBox(c.box))
            {
                if (!showsPicture(c.box, SE_CHOICE_BOX_HOVER))
                {
                    c.box->loadGraphic(SE_CHOICE_BOX_HOVER);
                    playSound(SND_HOVER);
                }
                if (click)
                {
                    playSound(SND_SELECT);
                    showSideEventResult(sideEvent[c.result]);
                    return;
                }
            }
            else if (!showsPicture(c.box, SE_CHOICE_BOX))
                c.box->loadGraphic(SE_CHOICE_BOX);
        }
        return;
    }
    // canMakeCpuSideChoice is set by a timer 1.5 seconds after the first box has come in. The
    // optional cpuSideChoice is still empty then, so the pick is made once.
    if (canMakeCpuSideChoice && !cpuSideChoice)
        makeSideCpuChoice();
}

bool StoryState::isPointerOver(const std::shared_ptr<GxSprite>& box)
{
    if (!box || !GxG::mouse || _mousePoint == nullptr)
        return false;
    // Tests the sprite's hit box, transparent parts included; isPointerOverSideBox is the closer
    // test for side-event boxes.
    _mousePoint->set(GxG::mouse->x, GxG::mouse->y);
    return box->overlapsPoint(_mousePoint);
}

bool StoryState::isPointerOverSideBox(const std::shared_ptr<GxSprite>& box)
{
    if (_seBoxSolidRows.empty())
        return isPointerOver(box);
    if (!box || !GxG::mouse)
        return false;
    // Every side box rests on the same picture; the lit one draws the same box, so the test does not change
    // with the look it gives.
    const double x = GxG::mouse->x - box->x;
    const double y = GxG::mouse->y - box->y;
    // Tested before the cast below, where a negative y would wrap to a huge index. x needs no
    // upper test, as the row's end already bounds it.
    if (x < 0 || y < 0 || y >= static_cast<double>(_seBoxSolidRows.size()))
        return false;
    // y is cut to its row: a box at y 140 and a pointer at 152.7 give row 12. If that row is {30,
    // 900}, x 30 is inside and x 900 is not.
    const auto [first, end] = _seBoxSolidRows[static_cast<std::size_t>(y)];
    return x >= first && x < end;
}

// ---------------------------------------------------------------- main choice

void StoryState::transitionDone(GxTween&) { transitioning = false; }

// Fixes the main choice for a click or for the computer's timer. The state check lets one choice
// through per screen, so the fortune is drawn and the save written once; the second check drops a
// choice made while the screen is already leaving for the map.
void StoryState::loadChoice(EChoice choice)
{
    if (state != EState::Choices || goingBackToMap)
        return;
    state = EState::StoryWrite;
    tweenOutOptions();
    choiceOneBox->active = false;
    choiceTwoBox->active = false;

    const bool vava = Reg::curPlayer == VAVA;
    const std::size_t i = choice == EChoice::One ? 0 : 1;
    storyArt->loadGraphic(vava ? region->artVava[i] : region->artPigs[i]);
    txtStory = textOf(sideStory()[i == 0 ? "choiceOneResult" : "choiceTwoResult"]);
    selectChoiceSnd = GxG::sound->load(vava ? region->sndVava[i] : region->sndPigs[i]);

    if (regionEnum == WITCHS_HUT && choice == EChoice::Two && Reg::fortuneTeller)
    {
        std::vector<std::string>& deck = vava ? Reg::fortuneTeller->fortunesVava : Reg::fortuneTeller->fortunesPigs;
        // An empty deck hands out nothing: no blank, no text, no record.
        if (!deck.empty())
        {
            // Taken from the back of the shared deck and removed, so the same card is not handed
            // out again. The computer uses up cards too, but only a human turn records one in the
            // save.
            const std::string fortune = deck.back();
            deck.pop_back();
            txtStory += " " + fortune;
            if (isHumanTurn())
            {
                if (vava)
                    SaveFileUtil::addVavaFortune(fortune);
                else
                    SaveFileUtil::addPigsFortune(fortune);
            }
        }
    }

    // Runs after the fortune is appended, so it works on the full text.
    txtStory = StatsUtil::parseForStats(txtStory);

    // These start after 0.25 seconds and take 0.75, so the picture and text box stand still at 1.0
    // second. showStory hangs on the text's own tween, so typing begins when the text is in place.
    tweenTo(storyFrame, "y", 40, 0.75, eased(&GxEase::cubeOut, 0.25));
    tweenTo(storyFrameBg, "y", 76, 0.75, eased(&GxEase::cubeOut, 0.25));
    tweenTo(storyArt, "y", 74, 0.75, eased(&GxEase::cubeOut, 0.25));
    tweenTo(storyTxtBox, "y", 725, 0.75, eased(&GxEase::cubeOut, 0.25));
    tweenTo(storyTypeTxt, "y", 790, 0.75, eased(&GxEase::cubeOut, 0.25, bindTween(&StoryState::showStory)));

    ScreenUtil::playLoaded(selectChoiceSnd, vava ? region->sndVava[i] : region->sndPigs[i], Reg::soundVolume / 100.0);

    // In a single-player game the second player's turns belong to the computer and leave no trace
    // in these records.
    if (isHumanTurn())
    {
        SaveFileUtil::addToRegionsVisited(regionEnum);
        SaveFileUtil::addToMainChoicesMade(Reg::curPlayer, regionEnum, choice);
    }
}

void StoryState::tweenOutOptions(bool leaving)
{
    // From here on the back button takes no click, wherever it is and however transparent.
    backBtn->active = false;
    // Two uses: after a choice the dimming sheet and story music stay for the story, while on the
    // way to the map both fade and the sheet's tween ends in closeMe.
    if (leaving)
    {
        tweenTo(transitionSprite, "alpha", 0, 0.4, eased(&GxEase::backOut, 0, bindTween(&StoryState::closeMe)));
        fadeLayerIn(Reg::musicGameLayer01, 0.4);
        fadeLayerOut(Reg::musicGameLayer02, 0.4);
    }
    tweenTo(regionChoice, "y", -20, 0.4, eased(&GxEase::backOut));
    tweenTo(choiceOneBox, "y", 490, 0.4, eased(&GxEase::backOut));
    tweenTo(choiceOneTxt, "y", 535, 0.4, eased(&GxEase::backOut));
    tweenTo(choiceTwoBox, "y", 650, 0.4, eased(&GxEase::backOut));
    tweenTo(choiceTwoTxt, "y", 690, 0.4, eased(&GxEase::backOut));
    for (const std::shared_ptr<GxSprite>& sprite : std::initializer_list<std::shared_ptr<GxSprite>>{
             regionChoice, choiceOneBox, choiceOneTxt, choiceTwoBox, choiceTwoTxt})
        tweenTo(sprite, "alpha", 0, 0.4, eased(&GxEase::backOut));
    if (!cpuTurn)
    {
        tweenTo(backBtn, "y", 998, 0.4, eased(&GxEase::backOut));
        tweenTo(backBtn, "alpha", 0, 0.4, eased(&GxEase::backOut));
    }
}

void StoryState::backToMap()
{
    // Only while the main choices wait on a human turn: after a choice the stats and the save already
    // hold the turn, so undoing it would let a region be replayed.
    if (goingBackToMap || state != EState::Choices || cpuTurn)
        return;
    goingBackToMap = true;
    // Undoes what create did to the map and the region: the icon goes back, and so does the side
    // event, so it can come up on a later visit.
    gameState().putIconBack();
    if (!sideEvent.isNull())
        region->putBackSideEvent(sideEvent, Reg::curPlayer);
    playSound(SND_BACK);
    tweenOutOptions(true);
}

void StoryState::closeMe(GxTween&)
{
    // Cleared before the close, so the game counts as out of the story once this screen goes.
    Reg::inStoryState = false;
    close();
}

// ---------------------------------------------------------------- sentences

void StoryState::showStory(GxTween&) { typeSentences(txtStory, &StoryState::storyTextDone); }

// Splits after a mark followed by a blank or the end: "Hi. Go!" gives "Hi." and "Go!". The first
// match may be empty, so "Go!" alone gives "Go!" and an empty piece, which typeSentences counts as
// two; a text without such a mark gives a single piece. The result has at least one entry, even
// for empty text.
std::vector<std::string> StoryState::breakIntoSentences(const std::string& text)
{
    std::vector<std::string> pieces;
    const pcre2_code* code = sentencePattern();
    pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
    const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    std::size_t pos = 0;
    bool first = true;
    // The whole text is passed with pos as the starting offset, not a cut-off rest, so the
    // look-behind can still see the character before pos. A negative result, no match or an error,
    // ends the loop.
    while (pos <= text.size() &&
           pcre2_match(code, subject, text.size(), pos, 0, match, nullptr) >= 0)
    {
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match);
        std::size_t start = ovector[0];
        const std::size_t length = ovector[1] - ovector[0];
        // Where "Hi. Go!" ends, the pattern matches with length 0 at offset 7, the text's size,
        // and the loop stops; "Go!" is then added as the rest from offset 4.
        if (length == 0 && !first)
        {
            if (start == text.size())
                break;
            // $ also matches just before a final newline. Stepping over that byte keeps the loop
            // moving; without it the same empty match would come back again and again.
            ++start;
        }
        pieces.push_back(text.substr(pos, start - pos));
        pos = start + length;
        first = false;
    }
    pcre2_match_data_free(match);
    pieces.push_back(pos < text.size() ? text.substr(pos) : std::string());
    // Taken out after the split, so the mark can hold two sentences together: in "Wait.### Then"
    // no blank follows the full stop, and the single piece reads "Wait. Then".
    for (std::string& piece : pieces)
        removeAll(piece, "###");
    return pieces;
}

// Types the first sentence and leaves the rest for advanceSentence. A single piece goes straight
// to finalCallback when typed; with more, each one but the last ends in showButton and waits for a
// click.
void StoryState::typeSentences(const std::string& text, void (StoryState::*finalCallback)())
{
    storySentences = breakIntoSentences(text);
    if (storySentences.size() < 2)
        storyTypeTxt->completeCallback = bindCall(finalCallback);
    else
    {
        // Reversed so that pop_back hands the sentences out in reading order.
        std::reverse(storySentences.begin(), storySentences.end());
        storyTypeTxt->completeCallback = bindCall(&StoryState::showButton);
    }
    typeNextSentence();
}

void StoryState::typeNextSentence()
{
    std::string sentence;
    if (!storySentences.empty())
    {
        sentence = std::move(storySentences.back());
        storySentences.pop_back();
    }
    storyTypeTxt->resetText(sentence);
    storyTypeTxt->start(TXT_DELAY, TXT_RESTART);
}

void StoryState::advanceSentence()
{
    // The visible icon shows that the last sentence has finished and its callback has run. An
    // empty list means the final sentence is out and its own callback takes over from here.
    if (storyTypeTxt->typing || !buttonClick->visible || storySentences.empty())
        return;
    if (!clicked() && !enterPressed())
        return;
    // Must come before the reaction's tweenIn below, since hideButton stops the tweens running at
    // that moment.
    hideButton();
    typeNextSentence();
    // Looked at after the next sentence was taken: if three pieces came in, the second click
    // empties the list, and the third sentence gets the callback that ends this state.
    if (!storySentences.empty())
        storyTypeTxt->completeCallback = bindCall(&StoryState::showButton);
    else if (state == EState::StoryWrite)
        storyTypeTxt->completeCallback = bindCall(&StoryState::storyTextDone);
    else if (state == EState::SideEventWrite)
        storyTypeTxt->completeCallback = bindCall(&StoryState::sideEventTextDone);
    else
    {
        // The reaction picture comes in together with the last sentence of the result, once.
        if (!seReaction->tweened)
            seReaction->tweenIn(0.5);
        storyTypeTxt->completeCallback = bindCall(&StoryState::sideEventResultDone);
    }
}

void StoryState::showButton()
{
    // An earlier blink may have been stopped at some point of its fade, so the icon starts from
    // full again.
    buttonClick->set_alpha(1);
    buttonClick->visible = true;
    GxTweenOptions blink = eased(&GxEase::quadOut);
    // Runs back and forth until hideButton or showSideEvent stops it.
    blink.type = GxTween::PINGPONG;
    _blinkTween = tweenTo(buttonClick, "alpha", 0, 1.0, std::move(blink));
}

// Clears more than the icon: apart from sound fades, the tweens in the global manager are removed,
// those of other objects included. A caller that wants something to move has to start it after
// this call.
void StoryState::hideButton()
{
    buttonClick->visible = false;
    _blinkTween = nullptr;
    const std::shared_ptr<GxTweenManager>& manager = GxTween::globalManager;
    if (!manager)
        return;
    // Every running tween stops, except the sounds' volume fades: the music cross-fade must finish, and no
    // sound may be left holding a fade that no longer runs.
    std::vector<std::shared_ptr<GxTween>> fades;
    const auto keepFadeOf = [&fades](const std::shared_ptr<GxSound>& sound) {
        if (sound && sound->fadeTween)
            fades.push_back(sound->fadeTween);
    };
    keepFadeOf(Reg::musicGameLayer01);
    keepFadeOf(Reg::musicGameLayer02);
    keepFadeOf(Reg::musicTitle);
    if (GxG::sound && GxG::sound->list)
        for (const std::shared_ptr<GxSound>& sound : GxG::sound->list->members)
            keepFadeOf(sound);
    // A copy, because remove changes the manager's own list while this loop walks it.
    const std::vector<std::shared_ptr<GxTween>> running = manager->tweens();
    for (const std::shared_ptr<GxTween>& tween : running)
        if (std::find(fades.begin(), fades.end(), tween) == fades.end())
            manager->remove(tween.get(), true);
}

// The main story is typed out. The next click or ENTER goes through update to showSideEvent.
void StoryState::storyTextDone()
{
    state = EState::StoryComplete;
    showButton();
}

// ---------------------------------------------------------------- side event

void StoryState::showSideEvent()
{
    if (sideEvent.isNull())
    {
        // No side event was left for this side here: the turn ends with the main result.
        buttonClick->visible = false;
        // Only the blink is cancelled here, not every tween as hideButton does; the closing tweens
        // follow at once.
        if (_blinkTween)
        {
            _blinkTween->cancel();
            _blinkTween = nullptr;
        }
        state = EState::Outro;
        if (!goingBackToGame)
            backToGameState();
        return;
    }
    hideButton();
    state = EState::SideEventWrite;
    typeSentences(textOf(sideEvent["sideEventTxt"]), &StoryState::sideEventTextDone);
}

// Brings the side choices in over the fading art, one pair after the other: box one ends at 0.5 +
// 0.5 = 1.0 second, box two at 1.1 and box three at 1.2. The state stays SideEventWrite meanwhile,
// and clicks do nothing because no sentence is left.
void StoryState::sideEventTextDone()
{
    tweenTo(storyArt, "alpha", 0, 0.5, eased(&GxEase::quadOut));
    const auto bringIn = [](const std::shared_ptr<GxSprite>& sprite, double startDelay, GxTweenCallback done) {
        if (!sprite)
            return;
        tweenTo(sprite, "alpha", 1, 0.5, eased(&GxEase::quadOut, startDelay, std::move(done)));
        // The target counts from where the sprite stands, so boxes moved up in create for a third
        // choice keep their spacing.
        tweenTo(sprite, "y", sprite->y + CHOICE_TWEEN_OFFSET, 0.5, eased(&GxEase::quadOut, startDelay));
    };
    bringIn(seBoxOne, 0.5, bindTween(&StoryState::seTweenComplete));
    bringIn(seTxtOne, 0.5, nullptr);
    bringIn(seBoxTwo, 0.6, nullptr);
    bringIn(seTxtTwo, 0.6, nullptr);
    if (seBoxThree && seTxtThree)
    {
        bringIn(seBoxThree, 0.7, nullptr);
        bringIn(seTxtThree, 0.7, nullptr);
    }
}

void StoryState::seTweenComplete(GxTween&)
{
    if (state != EState::SideEventWrite)
        return;
    state = EState::SideEventChoices;
    // Fires 2.5 seconds after the boxes began to come in, when box three has been at rest since
    // 1.2, so the pointer aims at a settled height.
    if (cpuTurn)
        startCpuTimer(1.5, &StoryState::allowCpuSideChoice);
}

// Picks the text by the kind of result: HiLowStat chooses between two texts by a stat check,
// ThreeBranch gets its text from the stats, and another or missing type uses resultTxt. The state
// check stops a second choice from unlocking or counting anything twice.
void StoryState::showSideEventResult(const core::Dynamic& result)
{
    if (state != EState::SideEventChoices)
        return;
    sideEventResult = result;
    SideEventUtil::checkResultForUnlocker(result);

    const core::Dynamic& type = result["resultType"];
    const std::string resultType = type.isString() ? type.asString() : std::string();
    if (resultType == "HiLowStat")
        txtStory = textOf(Reg::stats->checkHiLowStat(result) ? result["resultHighStatTxt"] : result["resultLowStatTxt"]);
    else if (resultType == "ThreeBranch")
        txtStory = textOf(Reg::stats->checkThreeBranchStat(result));
    else
        txtStory = textOf(result["resultTxt"]);

    // The art has faded but still stands in the frame, so its position places the reaction.
    seReaction->getGraphic(storyArt->x, storyArt->y, Reg::curPlayer, result["reaction"]);
    // Only the branch chosen above goes through this; the text that was not picked has no effect.
    txtStory = StatsUtil::parseForStats(txtStory);
    typeSentences(txtStory, &StoryState::sideEventResultDone);
    // A result that stays one piece has no last sentence to start later: its reaction comes in now.
    if (storySentences.empty() && !seReaction->tweened)
        seReaction->tweenIn(0.5);
    state = EState::SideEventResult;
}

void StoryState::sideEventResultDone()
{
    state = EState::Outro;
    // Only a click is left before the page: its pictures are decoded while the result is read, on frames the
    // resting screen keeps, instead of beside the fade's.
    if (endsTheDay())
        Newspaper::preparePictures();
}

bool StoryState::endsTheDay()
{
    // The turn now ending is not counted in turnsTaken yet, hence the + 1. With two players per
    // day, turnsTaken 0 gives 1 % 2 = 1, not the end; turnsTaken 1 gives 2 % 2 = 0, the end.
    return (Reg::turnsTaken + 1) % Reg::PLAYERS_PER_TURN == 0;
}

// Hands the turn back: the switchPlayer flag is set for the map, the music changes over and the
// story slides out. The newspaper's pictures are asked for here as well, because a turn without a
// side event does not pass through sideEventResultDone.
void StoryState::backToGameState()
{
    if (goingBackToGame)
        return;
    Reg::switchPlayer = true;
    goingBackToGame = true;
    // The turn that ends the day opens its page once this screen has faded out.
    if (endsTheDay())
        Newspaper::preparePictures();

    fadeLayerIn(Reg::musicGameLayer01, 0.75);
    fadeLayerOut(Reg::musicGameLayer02, 0.75);

    tweenTo(transitionSprite, "alpha", 0, 0.5, eased(&GxEase::quadOut));
    const GxTweenOptions out = eased(&GxEase::backInOut);
    tweenTo(storyArt, "y", -900, 0.75, out);
    tweenTo(storyFrame, "y", -900, 0.75, out);
    tweenTo(storyFrameBg, "y", -828, 0.75, out);
    tweenTo(storyTxtBox, "y", 1280, 0.75, out);
    // Hung on the text because it exists in each story; the side-event widgets below may be null,
    // and tweenTo would then drop the callback. It lasts 0.75 seconds like the other slides, so
    // the screen closes when they are done.
    tweenTo(storyTypeTxt, "y", 1300, 0.75, eased(&GxEase::backInOut, 0, bindTween(&StoryState::closeMe)));
    for (const std::shared_ptr<GxSprite>& sprite : std::initializer_list<std::shared_ptr<GxSprite>>{
             seBoxOne, seTxtOne, seBoxTwo, seTxtTwo, seBoxThree, seTxtThree})
        tweenTo(sprite, "y", -700, 0.75, out);
    tweenTo(seReaction, "y", -900, 0.75, out);

    gameState().deactivateRegions();
}

// ---------------------------------------------------------------- the computer's choices

void StoryState::makeMainCpuChoice(GxTimer& timer)
{
    timer.cancel();
    const std::int32_t r = GxG::random->int_(0, 1);
    cpuMainChoice = r == 0 ? EChoice::One : EChoice::Two;
    movePointer(r == 0 ? choiceOneBox : choiceTwoBox, static_cast<std::int32_t>(r));
    startCpuTimer(2.5, &StoryState::loadMainCpuChoice);
    // Rearms removePaws for the pointer's coming arrival, which is a tween's end and so comes
    // later than this line.
    removedPaws = false;
}

void StoryState::loadMainCpuChoice(GxTimer& timer)
{
    timer.cancel();
    loadChoice(cpuMainChoice == EChoice::One ? EChoice::One : EChoice::Two);
}

void StoryState::allowCpuSideChoice(GxTimer& timer)
{
    timer.cancel();
    canMakeCpuSideChoice = true;
}

void StoryState::makeSideCpuChoice()
{
    // The third choice is in the draw only if its box exists, so movePointer gets no null box
    // here.
    const std::int32_t r = GxG::random->int_(0, seBoxThree ? 2 : 1);
    cpuSideChoice = r == 0 ? EChoice::One : r == 1 ? EChoice::Two : EChoice::Three;
    movePointer(r == 0 ? seBoxOne : r == 1 ? seBoxTwo : seBoxThree, r);
    startCpuTimer(2.5, &StoryState::loadSideCpuChoice);
    removedPaws = false;
}

void StoryState::loadSideCpuChoice(GxTimer& timer)
{
    timer.cancel();
    const char* field = cpuSideChoice == EChoice::One   ? "resultOne"
                        : cpuSideChoice == EChoice::Two ? "resultTwo"
                                                        : "resultThree";
    showSideEventResult(sideEvent[field]);
}

const std::shared_ptr<GxSprite>& StoryState::cpuPointer() const { return Reg::curPlayer == VAVA ? vavaPaw : pigsHoof; }

void StoryState::movePointer(const std::shared_ptr<GxSprite>& box, std::int32_t boxIndex)
{
    const std::shared_ptr<GxSprite>& pointer = cpuPointer();
    if (!pointer || !box)
        return;
    const bool vava = pointer == vavaPaw;
    // The third box takes the paw's second x and the hoof's first.
    if (vava)
        pointer->x = boxIndex == 0 ? VAVA_PAW_A_X : VAVA_PAW_B_X;
    else
        pointer->x = boxIndex == 1 ? PIGS_HOOF_B_X : PIGS_HOOF_A_X;
    // Both stop at the same height, 60 pixels below the box's top: the paw with its top edge, the
    // hoof with its bottom edge. For a box at y 540 the paw goes to 600, and a hoof 300 high to
    // 300.
    const double targetY = vava ? box->y + 60 : box->y + 60 - pointer->get_height();
    GxTweenOptions options;
    options.onComplete = bindTween(&StoryState::removePaws);
    tweenTo(pointer, "y", targetY, 0.75, std::move(options));
}

// Called when the pointer reaches the box and again when it is back. The first call lights the box
// and starts the return; removedPaws makes the second do nothing, or the sound and the return
// would repeat.
void StoryState::removePaws(GxTween&)
{
    if (removedPaws)
        return;
    removedPaws = true;
    const std::shared_ptr<GxSprite>& pointer = cpuPointer();
    GxTweenOptions back;
    back.startDelay = 1.0;
    back.onComplete = bindTween(&StoryState::removePaws);
    tweenTo(pointer, "y", pointer == vavaPaw ? VAVA_PAW_START_Y : PIGS_HOOF_START_Y, 0.75, std::move(back));

    // The side choice is asked first because cpuMainChoice is still set from earlier in the turn.
    if (cpuSideChoice)
    {
        const std::shared_ptr<GxSprite>& box = cpuSideChoice == EChoice::One   ? seBoxOne
                                               : cpuSideChoice == EChoice::Two ? seBoxTwo
                                                                               : seBoxThree;
        if (box && !showsPicture(box, SE_CHOICE_BOX_HOVER))
            box->loadGraphic(SE_CHOICE_BOX_HOVER);
    }
    else if (cpuMainChoice)
    {
        const std::shared_ptr<GxSprite>& box = cpuMainChoice == EChoice::One ? choiceOneBox : choiceTwoBox;
        if (box && !showsPicture(box, CHOICE_BOX_HOVER))
            box->loadGraphic(CHOICE_BOX_HOVER);
    }
    playSound(SND_SELECT);
}

// ---------------------------------------------------------------- helpers

bool StoryState::isHumanTurn() { return !(Reg::singlePlayer && Reg::playerTwoTurn); }

const core::Dynamic& StoryState::sideStory() const
{
    return Reg::curPlayer == VAVA ? region->storyVava : region->storyPigs;
}

GameState& StoryState::gameState()
{
    auto map = std::dynamic_pointer_cast<GameState>(GxG::get_state());
    // The screen relies on running over the map and stops with an error anywhere else. The callers
    // use the reference on the spot and do not keep it.
    if (!map)
        throw core::Error("Invalid Cast");
    return *map;
}

void StoryState::playSound(const std::string& path)
{
    if (GxG::sound)
        ScreenUtil::playEffect(path);
}

// Needs the screen to be owned by a shared_ptr already, so the constructor cannot use it.
std::weak_ptr<StoryState> StoryState::weakSelf()
{
    return std::static_pointer_cast<StoryState>(shared_from_this());
}

// A tween can outlast the screen. The weak pointer keeps the callback from holding the screen
// alive, lock fails once it is freed, and _screenDestroyed covers a screen that was destroyed but
// is still held somewhere.
GxTweenCallback StoryState::bindTween(void (StoryState::*method)(GxTween&))
{
    return GxTweenCallback([self = weakSelf(), method](GxTween& tween) {
        if (auto screen = self.lock(); screen && !screen->_screenDestroyed)
            (screen.get()->*method)(tween);
    });
}

std::function<void()> StoryState::bindCall(void (StoryState::*method)())
{
    return [self = weakSelf(), method] {
        if (auto screen = self.lock(); screen && !screen->_screenDestroyed)
            (screen.get()->*method)();
    };
}

// Runs method once after the given seconds. Starting a new timer replaces the one in _cpuTimer
// without cancelling it, so the timer callbacks cancel theirs before they start the next.
void StoryState::startCpuTimer(double seconds, void (StoryState::*method)(GxTimer&))
{
    _cpuTimer = std::make_shared<GxTimer>();
    _cpuTimer->start(seconds, GxTimer::Callback([self = weakSelf(), method](GxTimer& timer) {
                         if (auto screen = self.lock(); screen && !screen->_screenDestroyed)
                             (screen.get()->*method)(timer);
                     }),
                     1);
}

// ---------------------------------------------------------------- end

void StoryState::destroy()
{
    // Set first, so that a callback set off by the teardown itself already finds the screen
    // closed.
    _screenDestroyed = true;
    if (_cpuTimer)
    {
        _cpuTimer->cancel();
        _cpuTimer = nullptr;
    }
    _blinkTween = nullptr;
    // The screen's own sounds go back to the sound list for recycling: at once, or when they end.
    for (std::shared_ptr<GxSound>* sound : {&selectRegionSnd, &selectChoiceSnd})
    {
        if (*sound && (*sound)->get_playing())
            (*sound)->autoDestroy = true;
        else if (*sound)
            (*sound)->reset();
        *sound = nullptr;
    }
    // Returned to the pool once; the null left behind makes isPointerOver answer false.
    if (_mousePoint != nullptr)
    {
        _mousePoint->put();
        _mousePoint = nullptr;
    }
    // This only lets go of the screen's own references. The widgets were handed over with add, and
    // their teardown is left to VavaSubState::destroy, which therefore comes last.
    transitionSprite = nullptr;
    backBtn = nullptr;
    txtStory.clear();
    storyTypeTxt = nullptr;
    seBoxOne = nullptr;
    seBoxTwo = nullptr;
    seBoxThree = nullptr;
    seTxtOne = nullptr;
    seTxtTwo = nullptr;
    seTxtThree = nullptr;
    choiceOneBox = nullptr;
    choiceTwoBox = nullptr;
    choiceOneTxt = nullptr;
    choiceTwoTxt = nullptr;
    storyTxtBox = nullptr;
    storyArt = nullptr;
    vavaPaw = nullptr;
    pigsHoof = nullptr;
    VavaSubState::destroy();
}

const core::ClassInfo& StoryState::CLASS_INFO()
{
    // Made on first use, together with the parent's info it points to.
    static const core::ClassInfo info("vava.states.StoryState", &VavaSubState::CLASS_INFO(), nullptr);
    return info;
}
} // namespace vava
