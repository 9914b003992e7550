#include "vava/states/TitleState.h"

#include "vava/GameAssets.h"
#include "vava/Reg.h"
#include "vava/enumeration/ESettingsType.h"
#include "vava/states/CreditsState.h"
#include "vava/states/PlayerSelectState.h"
#include "vava/states/SettingsState.h"
#include "vava/util/SaveFileUtil.h"
#include "vava/util/Util.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/system/GxSound.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/tweens/GxEase.h"
#include "gx/tweens/GxTween.h"
#include "gx/tweens/GxTweenManager.h"
#include "gx/ui/GxButton.h"
#include "gx/util/GxSave.h"

#include "kit/BitmapData.h"
#include "kit/System.h"

#include <initializer_list>
#include <iterator>
#include <vector>
#include <string>
#include <utility>

namespace vava
{
namespace
{
std::shared_ptr<GxSprite> picture(double x, double y, const char* path)
{
    return std::make_shared<GxSprite>(x, y, path);
}

/// The sound of a button event, if any, at that volume.
void setEventVolume(const GxButtonEvent& event, double volume)
{
    if (event.sound)
        event.sound->set_volume(volume);
}
// The title's pictures kept, decoded and uploaded ahead, for its next opening: the largest first.
struct ReturnPictures
{
    std::vector<std::shared_ptr<GxGraphic>> kept;
    bool asked = false;  // their decodes asked for ahead
    bool waited = false; // a frame passed waiting for the next one's decode
};

// The title's pictures, the largest first.
constexpr const char* RETURN_PICTURES[] = {TitleState::TITLE_BG,     TitleState::TITLE_TOP,    TitleState::TITLE_LOGO,
                                           TitleState::TITLE_BOARD,  TitleState::TITLE_PIGS_A, TitleState::TITLE_PIGS_B,
                                           TitleState::TITLE_PLAY,   TitleState::TITLE_OPTIONS, TitleState::TITLE_EXIT,
                                           TitleState::TITLE_CREDITS};

ReturnPictures& returnPictures()
{
    static ReturnPictures pictures;
    return pictures;
}
} // namespace

void TitleState::preparePictures()
{
    for (const char* path : RETURN_PICTURES)
        GxG::bitmap->prepare(std::string(path));
}

void TitleState::prepareReturn()
{
    std::vector<std::shared_ptr<GxGraphic>>& kept = returnPictures().kept;
    if (kept.size() >= std::size(RETURN_PICTURES))
        return;
    // Decoded on the kit's background decoder, asked for at the first call if not before; each is taken once
    // done, in order.
    if (!returnPictures().asked)
    {
        preparePictures();
        returnPictures().asked = true;
    }
    // A worker behind the fade is waited for (or its queued picture decoded here) after one frame: the ten
    // pictures are taken within twenty frames, the shortest fade, so their textures still go up ahead.
    const std::string next(RETURN_PICTURES[kept.size()]);
    if (GxG::bitmap->waitsForDecode(next) && !returnPictures().waited)
    {
        returnPictures().waited = true;
        return;
    }
    returnPictures().waited = false;
    std::shared_ptr<GxGraphic> graphic = GxG::bitmap->add(next);
    if (!graphic)
        return;
    // Through the switch's clearing of the cache, until the title has taken it.
    graphic->persist = true;
    if (graphic->bitmap)
        graphic->bitmap->prepareTexture();
    kept.push_back(std::move(graphic));
}

TitleState::TitleState(bool fadeIn) : VavaState(), transitionIn(fadeIn) {}

void TitleState::create()
{
    VavaState::create();
    initSaveFiles();

    bg = picture(0, 0, TITLE_BG);
    logo = picture(587.5, 0, TITLE_LOGO);
    top = picture(0, 0, TITLE_TOP);
    // Below and beside the screen until they slide in: their pictures come after the first frame.
    board = std::make_shared<GxSprite>(BOARD_START_X, OFF_SCREEN_Y);
    pigsA = std::make_shared<GxSprite>(PIGS_A_START_X, OFF_SCREEN_Y);
    pigsB = std::make_shared<GxSprite>(PIGS_B_START_X, OFF_SCREEN_Y);
    for (GxSprite* hidden : {board.get(), pigsA.get(), pigsB.get()})
        hidden->visible = false;
    offScreenLoaded = false;
    firstFrameDrawn = false;

    const auto makeButton = [](double x, double y, const char* sheet, int frameWidth, int frameHeight,
                               GxButtonEvent::Callback action, const char* pressSound)
    {
        auto button = std::make_shared<GxButton>(x, y, std::string(), std::move(action));
        button->loadGraphic(sheet, true, frameWidth, frameHeight);
        button->onOver.sound = GxG::sound->load(std::string(SND_UI_HOVER));
        button->onDown.sound = GxG::sound->load(std::string(pressSound));
        return button;
    };
    btnPlay = makeButton(
        748, 1191, TITLE_PLAY, BTN_PLAY_WIDTH, BTN_PLAY_HEIGHT, [this] { transitionOut(); }, SND_UI_PLAY_GAME);
    btnOptions = makeButton(
        709, 1326, TITLE_OPTIONS, BTN_OPTIONS_WIDTH, BTN_OPTIONS_HEIGHT, [this] { showSettings(); },
        SND_UI_SEL_SETTINGS);
    btnExit = makeButton(
        748, 1515, TITLE_EXIT, BTN_EXIT_WIDTH, BTN_EXIT_HEIGHT, [this] { exitGame(); }, SND_UI_SEL_SETTINGS);
    btnCredits = makeButton(
        1305, 1191, TITLE_CREDITS, BTN_CREDITS_WIDTH, BTN_CREDITS_HEIGHT, [this] { showCredits(); },
        SND_UI_SEL_SETTINGS);

    // The pointer over a button, or a press of it, asks for the pictures of the overlay it opens.
    for (GxButtonEvent* event : {&btnOptions->onOver, &btnOptions->onDown})
        event->callback = [] { SettingsState::preparePictures(); };
    for (GxButtonEvent* event : {&btnCredits->onOver, &btnCredits->onDown})
        event->callback = [] { CreditsState::preparePictures(); };

    transitionSprite = std::make_shared<GxSprite>(0, 0);
    transitionSprite->makeGraphic(GxG::width, GxG::height, 0xff000000);
    transitionSprite->set_alpha(0);

    for (const std::shared_ptr<GxBasic>& member : std::initializer_list<std::shared_ptr<GxBasic>>{
             bg, logo, top, board, btnPlay, btnOptions, btnExit, btnCredits, pigsA, pigsB, transitionSprite})
        add(member);

    if (transitionIn)
    {
        transitionSprite->set_alpha(1);
        GxTween::tween(transitionSprite, {{"alpha", 0}}, 0.15);
    }
    tweenLogo();
    GxTweenOptions slide;
    slide.startDelay = 0.1;
    GxTween::tween(board, {{"y", 600}}, 0.35, slide);
    GxTween::tween(btnPlay, {{"y", 710}}, 0.35, slide);
    GxTween::tween(btnOptions, {{"y", 845}}, 0.35, slide);
    GxTween::tween(btnExit, {{"y", 965}}, 0.35, slide);
    GxTween::tween(btnCredits, {{"y", 710}}, 0.35, slide);
    GxTweenOptions pigsSlide = slide;
    pigsSlide.onComplete = GxTweenCallback::bind(this, &TitleState::tweenPigs);
    GxTween::tween(pigsA, {{"x", -50}, {"y", 375}}, 0.35, pigsSlide);
    GxTween::tween(pigsB, {{"x", 1565}, {"y", 645}}, 0.35, slide);

    if (!Reg::musicTitle)
    {
        Reg::musicTitle = GxG::sound->load(GameAssets::MUS_TITLE, Util::getMusicVolume());
        Reg::musicTitle->looped = true;
        Reg::musicTitle->persist = true;
    }
    // Always, even when it plays on: a fade cut short by a state switch must not leave the title quiet.
    Reg::musicTitle->set_volume(Util::getMusicVolume());
    if (!Reg::musicTitle->get_playing())
        Reg::musicTitle->play();

    GxG::mouse->unload();
    Util::setMouseCursor(GameAssets::MOUSE_ICON);

    Reg::openedNewspaper = false;
    Reg::curDay = 1;
    Reg::decorationHover = false;
    Reg::dirtyResolution = false;
    Reg::dragging = false;
    Reg::lastHoverRegion.clear();
    Reg::introPlayer = false;
    Reg::inStoryState = false;
    Reg::paused = false;
    Reg::playerTwoTurn = false;
    Reg::singlePlayer = true;
    Reg::switchPlayer = false;
    Reg::turnsTaken = 0;
    // The layers of a finished game keep looping silently unless they are stopped before they are dropped.
    Util::releaseMusic(Reg::musicGameLayer01);
    Util::releaseMusic(Reg::musicGameLayer02);
    // The pictures made ready ahead are the cache's again (the board and the pigs find them there).
    for (const std::shared_ptr<GxGraphic>& graphic : returnPictures().kept)
        graphic->persist = false;
    returnPictures().kept.clear();
    returnPictures().asked = false;
    returnPictures().waited = false;
}

void TitleState::update(double elapsed)
{
    VavaState::update(elapsed);
    if (btnPlay == nullptr || btnOptions == nullptr)
        return;
    const double volume = Reg::soundVolume / 100.0;
    for (const GxButtonEvent* event : {&btnPlay->onDown, &btnPlay->onOver, &btnOptions->onDown, &btnOptions->onOver})
        setEventVolume(*event, volume);
}

void TitleState::draw()
{
    // Before the second frame, or before the first should any of them have moved towards the screen.
    if (!offScreenLoaded && (firstFrameDrawn || board->x != BOARD_START_X || board->y != OFF_SCREEN_Y ||
                             pigsA->x != PIGS_A_START_X || pigsA->y != OFF_SCREEN_Y ||
                             pigsB->x != PIGS_B_START_X || pigsB->y != OFF_SCREEN_Y))
        loadOffScreenPictures();
    VavaState::draw();
    firstFrameDrawn = true;
}

void TitleState::loadOffScreenPictures()
{
    offScreenLoaded = true;
    const std::pair<GxSprite*, const char*> pictures[] = {
        {board.get(), TITLE_BOARD}, {pigsA.get(), TITLE_PIGS_A}, {pigsB.get(), TITLE_PIGS_B}};
    for (const auto& [sprite, path] : pictures)
    {
        sprite->loadGraphic(std::string(path));
        sprite->visible = true;
    }
}

void TitleState::destroy()
{
    bg = nullptr;
    logo = nullptr;
    btnPlay = nullptr;
    btnOptions = nullptr;
    btnExit = nullptr;
    btnCredits = nullptr;
    VavaState::destroy();
}

void TitleState::initSaveFiles()
{
    Reg::masterSave = std::make_shared<GxSave>();
    // A slot that cannot be bound leaves the save helpers on an in-memory record for this run.
    (void)Reg::masterSave->bind(Reg::MASTER_SAVE);
    (void)Reg::masterSave->flush();
    checkMasterSaveFile();
}

void TitleState::checkMasterSaveFile()
{
    if (SaveFileUtil::isFirstRun())
        SaveFileUtil::writeFirstRunValues();
    loadInitialSettings();
}

void TitleState::loadInitialSettings()
{
    Reg::resolution = SaveFileUtil::getResoltion();
    Reg::musicVolume = SaveFileUtil::getMusicVolume();
    Reg::soundVolume = SaveFileUtil::getSoundVolume();
    Reg::fullScreen = SaveFileUtil::isFullScreen();
    Util::resizeScreen();
}

void TitleState::tweenLogo()
{
    GxTweenOptions rock;
    rock.ease = &GxEase::quadInOut;
    rock.type = GxTween::PINGPONG;
    GxTween::tween(logo, {{"angle", -2}}, 0.5, rock);
}

void TitleState::tweenPigs(GxTween&)
{
    GxTweenOptions bob;
    bob.ease = &GxEase::quadOut;
    bob.type = GxTween::PINGPONG;
    GxTween::tween(pigsA, {{"y", pigsA->y - 3}}, 0.2, bob);
    GxTween::tween(pigsB, {{"y", pigsB->y - 3}}, 0.2, bob);
}

void TitleState::transitionOut()
{
    btnOptions->set_active(false);
    btnPlay->set_active(false);
    GxTweenOptions fade;
    fade.startDelay = 0.25;
    fade.ease = &GxEase::quadInOut;
    fade.onComplete = GxTweenCallback::bind(this, &TitleState::playGame);
    GxTween::tween(transitionSprite, {{"alpha", 1}}, 0.75, fade);
}

void TitleState::playGame(GxTween&)
{
    GxTween::globalManager->clear();
    GxG::switchState(std::make_shared<PlayerSelectState>());
}

void TitleState::showSettings()
{
    checkMasterSaveFile();
    openSubState(std::make_shared<SettingsState>(ESettingsType::Title));
}

void TitleState::showCredits()
{
    openSubState(std::make_shared<CreditsState>());
}

void TitleState::exitGame()
{
    if (exitProgram)
        exitProgram(0);
    else
        kit::System::exit(0);
}

const core::ClassInfo& TitleState::CLASS_INFO()
{
    static const core::ClassInfo info =
        core::makeClassInfo<TitleState>("vava.states.TitleState", &VavaState::CLASS_INFO());
    return info;
}
} // namespace vava
