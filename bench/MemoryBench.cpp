// Where the story screen's resident memory goes: the screen reached at 1920 x 1080 with every frame rendered
// and finished, as the other game benchmarks reach it, then the process's resident pages by mapping (the
// allocator's heap and its own large blocks, the GL driver's and the other libraries' code and data, the
// program's code), the allocator's view of what is in use, and what the kit itself holds: pictures' pixels
// and texture bytes, decoded sound samples and the compressed bytes kept for streamed music.
//   vava_memory_bench [frames on the screen before measuring [leave]]
// With "leave" the process ends on the screen without tearing it down, so a heap profiler reports what the
// screen holds as never freed.
#include "GameFiles.h"
#include "GameScreens.h"

#include "kit/BitmapData.h"
#include "kit/GL.h"
#include "kit/Sound.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace
{
double mb(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

double mbOfKb(long kb)
{
    return static_cast<double>(kb) / 1024.0;
}

// The resident kilobytes of every mapping, grouped by what is mapped: anonymous memory (the heap and the
// allocator's own mappings of large blocks, the GL driver's buffers among them), each file's pages, stacks.
std::map<std::string, long> residentByMapping()
{
    std::ifstream smaps("/proc/self/smaps");
    std::map<std::string, long> kb;
    std::string line, name;
    while (std::getline(smaps, line))
    {
        std::istringstream in(line);
        std::string first;
        in >> first;
        if (first == "Rss:")
        {
            long value = 0;
            in >> value;
            kb[name] += value;
        }
        else if (first.find('-') != std::string::npos && first.back() != ':')
        {
            // "start-end perms offset dev inode [path]"
            std::string perms, offset, dev, inode, path;
            in >> perms >> offset >> dev >> inode;
            std::getline(in, path);
            path.erase(0, path.find_first_not_of(' '));
            if (path.empty())
                name = "anonymous";
            else if (path[0] == '[')
                name = path;
            else
                name = path.substr(path.rfind('/') + 1);
        }
    }
    return kb;
}
} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!bench::gameFilesFound(argv[0]))
        return 1;
    // The allocator as the game's stage sets it (Lib::createStage), which the test harness does not call.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    const int frames = argc > 1 ? std::atoi(argv[1]) : 120;
    bench::GameScreen screen = bench::storyWhileTyping(true);
    for (int i = 0; i < frames; ++i)
    {
        screen.keepGoing();
        screen.driver->step();
        kit::GL::finish();
    }
    const auto kb = residentByMapping();
    long total = 0;
    for (const auto& [name, value] : kb)
        total += value;
    std::printf("story screen while typing, after %d frames: resident %.1f MB\n", frames, mbOfKb(total));
    std::vector<std::pair<long, std::string>> largest;
    for (const auto& [name, value] : kb)
        largest.emplace_back(value, name);
    std::sort(largest.rbegin(), largest.rend());
    long rest = 0;
    for (std::size_t i = 0; i < largest.size(); ++i)
        if (i < 12 && largest[i].first >= 1024)
            std::printf("  %-40s %8.1f MB\n", largest[i].second.c_str(), mbOfKb(largest[i].first));
        else
            rest += largest[i].first;
    std::printf("  %-40s %8.1f MB\n", "(every other mapping)", mbOfKb(rest));
    const struct mallinfo2 heap = mallinfo2();
    std::printf("allocator: %.1f MB in use in the heap, %.1f MB free in it, %.1f MB in blocks of their own\n",
                mb(static_cast<double>(heap.uordblks)), mb(static_cast<double>(heap.fordblks)),
                mb(static_cast<double>(heap.hblkhd)));
    std::printf("kit: pictures' pixels on the CPU %.1f MB, decoded sound samples %.1f MB, streamed music's bytes "
                "%.1f MB\n",
                mb(static_cast<double>(kit::BitmapData::heldPixelBytes())),
                mb(static_cast<double>(kit::Sound::decodedSampleBytes())),
                mb(static_cast<double>(kit::Sound::compressedBytes())));
    if (argc > 2 && std::string(argv[2]) == "leave")
        std::_Exit(0);
    return 0;
}
