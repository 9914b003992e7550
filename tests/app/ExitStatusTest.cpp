// The real game process, started from a copy of the built game folder. With one file damaged it names the fault
// and, whether its window is closed or it is sent SIGTERM, ends as a failure, never with the status of a good run;
// sent SIGTERM while it starts, it ends promptly; without a display it says so and ends as a failure.
#include "core/Dynamic.h"
#include "core/Json.h"

#include "support/ReadFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
namespace fs = std::filesystem;

/// The executable, the manifest and every asset, hard-linked where the file system allows (the copy lives beside
/// the build), so that a copy costs no space; a damaged file is written anew, never through its link.
class GameFolderCopy
{
public:
    explicit GameFolderCopy(const std::string& name)
        : _folder("game-copy-" + name + "-", MARROWICK_GAME_DIR), _root(_folder.path())
    {
        const fs::path game(MARROWICK_GAME_DIR);
        place(MARROWICK_GAME, _root / "marrowick");
        place(game / "manifest", _root / "manifest");
        for (const auto& entry : fs::recursive_directory_iterator(game / "assets"))
        {
            const fs::path to = _root / fs::relative(entry.path(), game);
            if (entry.is_directory())
                fs::create_directories(to);
            else
                place(entry.path(), to);
        }
    }
    GameFolderCopy(const GameFolderCopy&) = delete;
    GameFolderCopy& operator=(const GameFolderCopy&) = delete;

    [[nodiscard]] const fs::path& root() const { return _root; }
    /// Replaces the file (relative to the folder) by text, or removes it for none.
    void write(const std::string& file, const std::optional<std::string>& text) const
    {
        fs::remove(_root / file);
        if (text)
            std::ofstream(_root / file, std::ios::binary) << *text;
    }
    /// Replaces the file by a FIFO, which no one writes to.
    void makeFifo(const std::string& file) const
    {
        fs::remove(_root / file);
        ASSERT_EQ(::mkfifo((_root / file).c_str(), 0600), 0) << file;
    }

private:
    static void place(const fs::path& from, const fs::path& to)
    {
        std::error_code error;
        fs::create_hard_link(from, to, error);
        if (error)
            fs::copy_file(from, to);
    }

    support::TempFolder _folder;
    fs::path _root;
};

struct GameRun
{
    bool faultShown = false; // the fault reached standard error before the process was stopped
    int status = -1;         // as waitpid gives it
    std::string out, err;
};

/// Starts the copied game headless (offscreen video, dummy audio), its output in files of the copy; no variable
/// names a display. Given another video driver, or "" for none, it starts as from a shell without a window
/// system (a root shell, a CI runner): no XDG_RUNTIME_DIR either. -1 when it did not start.
pid_t startGame(const GameFolderCopy& copy, const std::string& videoDriver = "offscreen")
{
    const bool headless = videoDriver == "offscreen";
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
    {
        const std::string entry = *e;
        if (!entry.starts_with("SDL_VIDEODRIVER=") && !entry.starts_with("SDL_AUDIODRIVER=") &&
            !entry.starts_with("XDG_DATA_HOME=") && !entry.starts_with("DISPLAY=") &&
            !entry.starts_with("WAYLAND_DISPLAY=") && (headless || !entry.starts_with("XDG_RUNTIME_DIR=")))
            env.push_back(entry);
    }
    if (!videoDriver.empty())
        env.push_back("SDL_VIDEODRIVER=" + videoDriver);
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("XDG_DATA_HOME=" + (copy.root() / "data").string()); // the master save stays in the copy
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = (copy.root() / "marrowick").string();
    char* argv[] = {program.data(), nullptr};

    const fs::path outPath = copy.root() / "stdout.txt", errPath = copy.root() / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        ADD_FAILURE() << "could not start " << program;
        return -1;
    }
    return pid;
}

/// Waits up to timeout for the process to end; its waitpid status, or none while it still runs.
std::optional<int> waitForEnd(pid_t pid, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) != pid)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
}

/// Ends a process that outlived its test.
void killGame(pid_t pid)
{
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

/// Starts the copied game headless, waits until it names a fault on standard error, then sends SIGTERM.
GameRun runUntilFault(const GameFolderCopy& copy)
{
    const fs::path errPath = copy.root() / "stderr.txt";
    GameRun run;
    const pid_t pid = startGame(copy);
    if (pid < 0)
        return run;
    // A loaded machine (sanitizers, parallel suites) can take long to open the window.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool exited = false;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (::waitpid(pid, &run.status, WNOHANG) == pid)
        {
            exited = true;
            break;
        }
        if (support::readFile(errPath).find("Error: ") != std::string::npos)
        {
            run.faultShown = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!exited)
    {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, &run.status, 0);
    }
    run.out = support::readFile(copy.root() / "stdout.txt");
    run.err = support::readFile(errPath);
    return run;
}

std::string withChoiceAsNumber(const std::string& storyText)
{
    core::Dynamic story = core::parseJson(storyText, "story");
    story.set("choiceOne", 12345);
    return core::toJson(story);
}
} // namespace

TEST(ExitStatus, AFaultNamedAtStartEndsTheProcessWithStatusOneOnSigterm)
{
    const std::string barn = "assets/story/barn/vava.json";
    const struct
    {
        const char* label;
        std::string file;
        std::function<std::optional<std::string>(const std::string& original)> damage;
        std::string error;   // the start of the line on standard error
        std::string warning; // on standard output, "" for none looked for
        bool fifo = false;   // the file is replaced by a FIFO instead
    } CASES[] = {
        {"a story file that is no JSON", barn, [](const std::string&) { return std::string("{"); },
         "Error: " + barn + ": line 1", ""},
        {"a number where a story file wants a text", barn, withChoiceAsNumber,
         "Error: " + barn + ": choiceOne: expected a text, found a number", ""},
        // Sound JSON, padded with blanks a byte past the story files' 1 MiB.
        {"a story file over its cap", barn,
         [](const std::string& original)
         {
             std::string padded = original;
             padded.resize((std::size_t{1} << 20) + 1, ' ');
             return padded;
         },
         "Error: " + barn + ": (file): larger than 1 MiB\n", ""},
        {"no manifest", "manifest", [](const std::string&) { return std::nullopt; }, "Error: manifest: no such file",
         "Warning: Could not load asset manifest manifest (no such file)"},
        {"an empty manifest", "manifest", [](const std::string&) { return std::string(); },
         "Error: manifest: it lists no assets", ""},
        {"a damaged manifest", "manifest", [](const std::string&) { return std::string("[{"); },
         "Error: manifest: Invalid char '[' at position 0", ""},
        // Opening a FIFO waits for a writer: the game named nothing and never started.
        {"a FIFO for the manifest", "manifest", nullptr, "Error: manifest: a FIFO, not a regular file\n",
         "Warning: Could not load asset manifest manifest (a FIFO, not a regular file)", true},
        {"a FIFO for a story file", barn, nullptr, "Error: " + barn + ": (file): a FIFO, not a regular file\n", "",
         true},
    };
    for (const auto& c : CASES)
    {
        const GameFolderCopy copy(std::to_string(&c - CASES));
        if (c.fifo)
            copy.makeFifo(c.file);
        else
            copy.write(c.file, c.damage(support::readFile(copy.root() / c.file)));
        const GameRun run = runUntilFault(copy);
        EXPECT_TRUE(run.faultShown) << c.label << ": " << run.err.substr(0, 500);
        EXPECT_TRUE(run.err.starts_with(c.error)) << c.label << ": " << run.err.substr(0, 500);
        if (!c.warning.empty())
        {
            EXPECT_NE(run.out.find(c.warning), std::string::npos) << c.label << ": " << run.out.substr(0, 500);
        }
        ASSERT_TRUE(WIFEXITED(run.status)) << c.label << ": ended by a signal, not by the game";
        EXPECT_EQ(WEXITSTATUS(run.status), 1) << c.label << ": a fault must not end as a good run";
    }
}

// From the first moment the game runs its own code (it has moved to its folder) through the start check, the
// window and the first screen, a SIGTERM ends it promptly, as a good run: nothing was at fault.
TEST(ExitStatus, ASigtermDuringStartUpEndsTheProcessPromptlyAsAGoodRun)
{
    const GameFolderCopy copy("sigterm");
    const fs::path folder = fs::canonical(copy.root());
    for (const int delayMs : {0, 20, 100, 300, 800, 2000})
    {
        const pid_t pid = startGame(copy);
        ASSERT_GE(pid, 0);
        const fs::path cwd = "/proc/" + std::to_string(pid) + "/cwd";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::error_code error;
        while (fs::read_symlink(cwd, error) != folder && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(pid, SIGTERM);
        const auto sent = std::chrono::steady_clock::now();
        const std::optional<int> status = waitForEnd(pid, std::chrono::seconds(60));
        if (!status)
        {
            killGame(pid);
            ADD_FAILURE() << delayMs << " ms: still running a minute after SIGTERM";
            continue;
        }
        // The watchdog ends the process a second after the signal (timed in the quit signal suite); a loaded
        // machine takes seconds more to run it and tear down a process holding a GL driver (6 s seen), so
        // this bound only tells a prompt end from a game that runs on.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        EXPECT_LT(seconds, 20.0) << delayMs << " ms: ended " << seconds << " s after SIGTERM";
        ASSERT_TRUE(WIFEXITED(*status)) << delayMs << " ms: ended by the signal, not by the game";
        EXPECT_EQ(WEXITSTATUS(*status), 0) << delayMs << " ms: " << support::readFile(copy.root() / "stderr.txt");
    }
}

// Without a display the game names the fault and ends as a failure: it never runs unseen on a driver that shows
// nothing. Its line is the only one, not after a window system library's complaint; a driver named goes to SDL.
TEST(ExitStatus, WithoutADisplayTheGameSaysSoAndEndsWithStatusOne)
{
    const struct
    {
        const char* label;
        std::string videoDriver;
        std::string err; // the whole of standard error, or its start when partly SDL's
        bool whole;
    } CASES[] = {
        {"no driver named", "",
         "Error: kit: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset)\n", true},
        {"x11 named", "x11", "Error: kit: cannot start SDL video: ", false},
    };
    const GameFolderCopy copy("no-display");
    for (const auto& c : CASES)
    {
        const pid_t pid = startGame(copy, c.videoDriver);
        ASSERT_GE(pid, 0) << c.label;
        const std::optional<int> status = waitForEnd(pid, std::chrono::seconds(60));
        if (!status)
            killGame(pid);
        ASSERT_TRUE(status) << c.label << ": still running a minute later";
        ASSERT_TRUE(WIFEXITED(*status)) << c.label;
        EXPECT_EQ(WEXITSTATUS(*status), 1) << c.label;
        const std::string err = support::readFile(copy.root() / "stderr.txt");
        if (c.whole)
        {
            EXPECT_EQ(err, c.err) << c.label;
        }
        else
        {
            EXPECT_TRUE(err.starts_with(c.err)) << c.label << ": " << err;
        }
    }
}
