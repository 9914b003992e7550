// Every way out of the game, taken for real: the application started as the process starts it, on its own loop
// and clock, played through the kit's input by a script that hears every frame, in a child process that ends
// as the game ends. Whatever the way, the process must end with its status and nothing may touch a destroyed
// object on the way: the sanitized build reports any such touch and any leak, and in every build the exit
// handlers must find the engine and the registry holding nothing.
#include "app/ApplicationMain.h"

#include "support/ReadFile.h"
#include "support/SdlEvents.h"
#include "support/TempFolder.h"

#include "vava/Reg.h"
#include "vava/entities/Region.h"
#include "vava/states/CreditsState.h"
#include "vava/states/GameState.h"
#include "vava/states/IntroState.h"
#include "vava/states/PausedState.h"
#include "vava/states/PlayerSelectState.h"
#include "vava/states/PlayerTurnState.h"
#include "vava/states/SettingsState.h"
#include "vava/states/StoryState.h"
#include "vava/states/TitleState.h"
#include "vava/util/TypeText.h"

#include "gx/GxG.h"
#include "gx/GxState.h"
#include "gx/GxSubState.h"
#include "gx/math/GxPoint.h"
#include "gx/system/scaleModes/BaseScaleMode.h"
#include "gx/text/GxText.h"
#include "gx/ui/GxButton.h"

#include "kit/Event.h"
#include "kit/EventDispatcher.h"
#include "kit/QuitSignal.h"
#include "kit/Stage.h"
#include "kit/System.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vava;

namespace
{
namespace fs = std::filesystem;

/// How the run ends, and where.
enum class Way
{
    TitleExit,                // Exit on the title, pressed with the move that brings the pointer there
    TitleExitDuringPlayFade,  // Play, then Exit while the screen fades to the player selection
    WindowClosedOverSettings, // the window closed as the settings slide in over the title
    TermOverCredits,          // SIGTERM as the credits slide in over the title
    QuitFromMapPause,         // P on the map, then Quit Game
    QuitFromStoryPause,       // P on a story screen, then Quit Game
    WindowClosedOverPause,    // the window closed with the pause open over a story screen
    TermAsTheStoryOpens,      // SIGTERM on the story screen's first frame, its pictures and music on their way
    InterruptOnTheTurnBanner, // SIGINT as the map's first turn banner comes in
    ExceptionOverPause,       // an exception escapes a frame, the pause open over a story screen
    OtherCallerDuringIntro,   // another caller of System::exit, code 3, as the introduction types
};

// The child's own statuses, beside those the game ends with.
constexpr int STATUS_STILL_HELD = 90; // the exit handlers found the engine or the registry holding objects
constexpr int STATUS_LOST = 91;       // the game never reached the way out, or ended by another

/// Run by the exit handlers after every object made after it is gone: by then the program must have let go of
/// everything, or those objects' destruction has already reached kit objects destroyed before them.
void checkNothingHeld()
{
    const bool held = GxG::mouse || GxG::sound || GxG::keys || GxG::save || Reg::masterSave || Reg::musicTitle ||
                      Reg::musicGameLayer01 || Reg::musicGameLayer02;
    if (held)
    {
        std::fputs("shutdown test: objects still held when the exit handlers ran\n", stderr);
        std::fflush(stderr);
        ::_exit(STATUS_STILL_HELD);
    }
}

/// Plays the game from its title to the way out, one decision a frame, through SDL's event queue as the window
/// system delivers input. Each screen's action is tried again every half second of frames until the screen
/// changes, so a slow machine only slows it down.
class Script
{
public:
    explicit Script(Way way) : _way(way)
    {
        _frames->addEventListener(kit::Event::ENTER_FRAME, kit::EventDispatcher::Listener::bind(this, &Script::frame));
    }
    ~Script()
    {
        _frames->removeEventListener(kit::Event::ENTER_FRAME,
                                     kit::EventDispatcher::Listener::bind(this, &Script::frame));
    }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    /// Whether the script took its way out; a run that ended otherwise did not test it.
    [[nodiscard]] bool ended() const { return _ended; }

private:
    static constexpr int RETRY_FRAMES = 30;
    // Frames, not time: a slow machine draws fewer of them. The loop draws none once the way out is taken.
    static constexpr int GIVE_UP_FRAMES = 60 * 300;
    static constexpr int FRAMES_TO_END = 1200;

    void frame(kit::Event&)
    {
        if (_release)
        {
            _release();
            _release = nullptr;
        }
        if (++_frame > GIVE_UP_FRAMES || (_ended && ++_sinceEnded > FRAMES_TO_END))
            ::_exit(STATUS_LOST);
        GxState* top = innermost();
        if (top != _top)
        {
            _top = top;
            _onScreen = 0;
        }
        ++_onScreen;
        if (top == nullptr)
            return;
        // The first frame of a screen, for the ways that end there.
        if (_onScreen == 1 && firstFrame(*top))
            return;
        if (_way == Way::TitleExitDuringPlayFade && !_release)
            exitDuringFade(*top);
        if (_onScreen % RETRY_FRAMES == 0 && !_ended)
            act(*top);
    }

    bool firstFrame(GxState& top)
    {
        if (_way == Way::TermAsTheStoryOpens && dynamic_cast<StoryState*>(&top) != nullptr)
            end([] { std::raise(SIGTERM); });
        else if (_way == Way::InterruptOnTheTurnBanner && dynamic_cast<PlayerTurnState*>(&top) != nullptr)
            end([] { std::raise(SIGINT); });
        else if (_way == Way::WindowClosedOverSettings && dynamic_cast<SettingsState*>(&top) != nullptr)
            end(closeWindow);
        else if (_way == Way::TermOverCredits && dynamic_cast<CreditsState*>(&top) != nullptr)
            end([] { std::raise(SIGTERM); });
        else
            return false;
        return true;
    }

    void act(GxState& top)
    {
        if (auto* title = dynamic_cast<TitleState*>(&top))
            return onTitle(*title);
        if (auto* select = dynamic_cast<PlayerSelectState*>(&top))
            return select->selNumPlayers ? click(select->pigs->x + select->pigs->get_width() / 2,
                                                 select->pigs->y + select->pigs->get_height() / 2)
                                         : click(1225, 192); // one player
        if (auto* intro = dynamic_cast<IntroState*>(&top))
        {
            const bool typing =
                intro->introTypeTxt01->typing || intro->introTypeTxt02->typing || intro->introTypeTxt03->typing;
            if (_way == Way::OtherCallerDuringIntro && typing)
                return end([] { kit::System::exit(3); });
            return press(typing ? SDL_SCANCODE_SPACE : SDL_SCANCODE_RETURN, typing ? SDLK_SPACE : SDLK_RETURN);
        }
        if (dynamic_cast<PlayerTurnState*>(&top) != nullptr)
            return press(SDL_SCANCODE_RETURN, SDLK_RETURN);
        if (auto* map = dynamic_cast<GameState*>(&top))
        {
            if (_way == Way::QuitFromMapPause)
                return press(SDL_SCANCODE_P, SDLK_p);
            const Region& lake = *map->lake;
            return click(lake.x + lake.width / 2, lake.y + lake.height / 2);
        }
        if (dynamic_cast<StoryState*>(&top) != nullptr)
            return press(SDL_SCANCODE_P, SDLK_p);
        if (auto* pause = dynamic_cast<PausedState*>(&top))
            return onPause(*pause);
    }

    void onTitle(TitleState& title)
    {
        // The buttons take the pointer once they have slid in.
        if (title.btnExit->y != 965 || title.btnPlay->y != 710)
            return;
        GxButton& button = _way == Way::TitleExit                  ? *title.btnExit
                           : _way == Way::WindowClosedOverSettings ? *title.btnOptions
                           : _way == Way::TermOverCredits          ? *title.btnCredits
                                                                   : *title.btnPlay;
        clickOn(button);
        if (_way == Way::TitleExit)
            _ended = true;
    }

    /// Exit, once Play's fade to the player selection has begun.
    void exitDuringFade(GxState& top)
    {
        auto* title = dynamic_cast<TitleState*>(&top);
        if (title != nullptr && title->transitionSprite->alpha > 0)
            end([this, title] { clickOn(*title->btnExit); });
    }

    void onPause(PausedState& pause)
    {
        // The Quit option rests where it takes clicks once its entrance is over.
        if (pause.tweening || pause.quitTxt->x != 820 || pause.quitTxt->alpha != 1)
            return;
        switch (_way)
        {
        case Way::WindowClosedOverPause:
            end(closeWindow);
            return;
        case Way::ExceptionOverPause:
            _ended = true;
            throw core::Error("a fault in the middle of a frame");
        default:
            end([this] { click(977, 661); }); // Quit Game
            return;
        }
    }

    static void closeWindow()
    {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }

    /// Takes the way out once.
    template <typename Take> void end(Take&& take)
    {
        if (_ended)
            return;
        _ended = true;
        take();
    }

    [[nodiscard]] static GxState* innermost()
    {
        GxState* state = GxG::get_state().get();
        while (state != nullptr && state->subState)
            state = state->subState.get();
        return state;
    }

    /// A game point on the stage, through the scale mode that fits the game into the window.
    [[nodiscard]] static int toStage(double game, bool vertical)
    {
        const double scale = vertical ? GxG::scaleMode->scale->y : GxG::scaleMode->scale->x;
        const double offset = vertical ? GxG::scaleMode->offset->y : GxG::scaleMode->offset->x;
        return static_cast<int>(std::lround(offset + game * scale));
    }

    void click(double gameX, double gameY)
    {
        const int x = toStage(gameX, false), y = toStage(gameY, true);
        sdltest::pushMotion(x, y);
        sdltest::pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
        _release = [x, y] { sdltest::pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y); };
    }
    void clickOn(GxObject& object) { click(object.x + object.get_width() / 2, object.y + object.get_height() / 2); }

    void press(SDL_Scancode scancode, SDL_Keycode sym)
    {
        sdltest::pushKey(SDL_KEYDOWN, scancode, sym);
        _release = [scancode, sym] { sdltest::pushKey(SDL_KEYUP, scancode, sym); };
    }

    Way _way;
    std::shared_ptr<kit::EventDispatcher> _frames = std::make_shared<kit::EventDispatcher>();
    std::function<void()> _release;
    GxState* _top = nullptr;
    int _frame = 0;
    int _sinceEnded = 0;
    int _onScreen = 0;
    bool _ended = false;
};

struct Ending
{
    int status = -1; // waitpid's
    std::string err;
};

/// Runs the application in a child process, as main runs it, with the script taking the way out; its saves and
/// its standard error stay in a folder of the test's.
Ending runTheGame(Way way)
{
    const support::TempFolder folder("marrowick-shutdown-");
    const fs::path errPath = folder.path() / "stderr.txt";
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, STDERR_FILENO);
        ::setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // First, so that it runs last: after every object made from here on has been destroyed.
        std::atexit(checkNothingHeld);
        kit::QuitSignal::install();
        int code = 1;
        {
            const Script script(way);
            code = ApplicationMain::main();
            if (!script.ended())
                ::_exit(STATUS_LOST);
        }
        // As main returns.
        std::exit(code);
    }
    Ending ending;
    if (pid < 0)
    {
        ADD_FAILURE() << "cannot fork";
        return ending;
    }
    // Room for a sanitized build on a loaded machine; a run that outlives it is a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(12);
    while (::waitpid(pid, &ending.status, WNOHANG) != pid)
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &ending.status, 0);
            ADD_FAILURE() << "the game did not end";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ending.err = support::readFile(errPath);
    return ending;
}

struct WayOut
{
    const char* name;
    Way way;
    int status;
    const char* said; // on standard error, or empty
};

void PrintTo(const WayOut& way, std::ostream* out)
{
    *out << way.name;
}

class Shutdown : public ::testing::TestWithParam<WayOut>
{
};

TEST_P(Shutdown, EndsWithTheStatusAskedTouchingNothingDestroyed)
{
    const WayOut& w = GetParam();
    const Ending ending = runTheGame(w.way);
    ASSERT_TRUE(WIFEXITED(ending.status)) << "ended by signal " << WTERMSIG(ending.status) << "\n" << ending.err;
    EXPECT_EQ(WEXITSTATUS(ending.status), w.status) << ending.err;
    EXPECT_EQ(ending.err.find("Sanitizer"), std::string::npos) << ending.err;
    EXPECT_EQ(ending.err.find("free()"), std::string::npos) << ending.err;
    if (*w.said != '\0')
    {
        EXPECT_NE(ending.err.find(w.said), std::string::npos) << ending.err;
    }
}

const WayOut WAYS_OUT[] = {
    {"TitleExit", Way::TitleExit, 0, ""},
    {"TitleExitDuringPlayFade", Way::TitleExitDuringPlayFade, 0, ""},
    {"WindowClosedOverSettings", Way::WindowClosedOverSettings, 0, ""},
    {"TermOverCredits", Way::TermOverCredits, 0, ""},
    {"QuitFromMapPause", Way::QuitFromMapPause, 0, ""},
    {"QuitFromStoryPause", Way::QuitFromStoryPause, 0, ""},
    {"WindowClosedOverPause", Way::WindowClosedOverPause, 0, ""},
    {"TermAsTheStoryOpens", Way::TermAsTheStoryOpens, 0, ""},
    {"InterruptOnTheTurnBanner", Way::InterruptOnTheTurnBanner, 0, ""},
    {"ExceptionOverPause", Way::ExceptionOverPause, 1, "Error: a fault in the middle of a frame"},
    {"OtherCallerDuringIntro", Way::OtherCallerDuringIntro, 3, ""},
};

INSTANTIATE_TEST_SUITE_P(EveryWayOut, Shutdown, ::testing::ValuesIn(WAYS_OUT),
                         [](const ::testing::TestParamInfo<WayOut>& way) { return std::string(way.param.name); });
} // namespace
