// Runs a fuzz target over the files and folders named on the command line, for builds without libFuzzer: the
// seed corpus then serves as a regression test. "-timeout=N", as libFuzzer takes it, bounds each input to N s.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace
{
unsigned timeoutSeconds = 0; // 0: no bound
// The line the alarm writes: it names the input under way.
char overdueLine[4096];
std::size_t overdueLength = 0;

extern "C" void onOverdue(int)
{
    // Only async-signal-safe calls from here on.
    const ssize_t written = write(STDERR_FILENO, overdueLine, overdueLength);
    static_cast<void>(written);
    _exit(1);
}

bool replay(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "%s: cannot read\n", path.c_str());
        return false;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int length =
        std::snprintf(overdueLine, sizeof overdueLine, "%s: still running after %u s, the most one input may take\n",
                      path.c_str(), timeoutSeconds);
    overdueLength = std::min(static_cast<std::size_t>(std::max(length, 0)), sizeof overdueLine - 1);
    alarm(timeoutSeconds);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    alarm(0);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGALRM, onOverdue);
    int inputs = 0;
    for (int i = 1; i < argc; ++i)
    {
        constexpr std::string_view TIMEOUT = "-timeout=";
        if (const std::string_view arg(argv[i]); arg.starts_with(TIMEOUT))
        {
            timeoutSeconds = static_cast<unsigned>(std::strtoul(argv[i] + TIMEOUT.size(), nullptr, 10));
            continue;
        }
        const std::filesystem::path path(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(path, error))
        {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
                if (entry.is_regular_file())
                {
                    if (!replay(entry.path()))
                        return 1;
                    ++inputs;
                }
        }
        else
        {
            if (!replay(path))
                return 1;
            ++inputs;
        }
    }
    std::printf("replayed %d inputs\n", inputs);
    return inputs > 0 ? 0 : 1;
}
