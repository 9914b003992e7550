// Writes the asset manifest: one {id, path, type} record per file the asset generators list in
// <asset dir>/lists/*.list ("assets/..." a line), in the tagged text serialisation, sorted by id.
//   marrowick_manifest <asset dir> <manifest file> [<stamp> <depfile>]
// A listed file that does not exist stops the build with the list's name and line. The manifest is
// rewritten only when its text changes. Given a stamp, it is touched and the depfile names the lists and their
// folder, so the build reruns this only when one of them changes.
#include "core/Dynamic.h"
#include "core/Serializer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The catalogue type by extension; sounds under assets/music/ stream as music.
const char* typeOf(const std::string& id)
{
    const std::string name = lower(id);
    if (endsWith(name, ".png") || endsWith(name, ".jpg") || endsWith(name, ".jpeg"))
        return "IMAGE";
    if (endsWith(name, ".ogg") || endsWith(name, ".wav"))
        return name.rfind("assets/music/", 0) == 0 ? "MUSIC" : "SOUND";
    if (endsWith(name, ".ttf") || endsWith(name, ".otf"))
        return "FONT";
    if (endsWith(name, ".json") || endsWith(name, ".txt") || endsWith(name, ".xml") || endsWith(name, ".csv") ||
        endsWith(name, ".tmx"))
        return "TEXT";
    return "BINARY";
}

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text)
{
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary);
        out << text;
        if (!out)
            throw std::runtime_error(temporary.string() + ": cannot write");
    }
    fs::rename(temporary, path);
}

// A path as make's rules read it.
std::string escaped(const std::string& path)
{
    std::string text;
    for (const char c : path)
    {
        if (c == '$')
            text += '$';
        else if (c == ' ' || c == '#')
            text += '\\';
        text += c;
    }
    return text;
}

/// The manifest's text; `read` gets the lists and their folder.
std::string build(const fs::path& assetDir, std::vector<fs::path>& read)
{
    std::vector<fs::path> lists;
    const fs::path listDir = assetDir / "lists";
    if (fs::is_directory(listDir))
    {
        read.push_back(listDir);
        for (const auto& entry : fs::directory_iterator(listDir))
            if (entry.path().extension() == ".list")
                lists.push_back(entry.path());
    }
    std::sort(lists.begin(), lists.end());
    read.insert(read.end(), lists.begin(), lists.end());

    std::map<std::string, const char*> records; // sorted by id, each once
    for (const fs::path& list : lists)
    {
        std::ifstream in(list);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty())
                continue;
            const std::string where = list.string() + ":" + std::to_string(number) + ": ";
            if (line.rfind("assets/", 0) != 0 || line.find("..") != std::string::npos)
                throw std::runtime_error(where + "'" + line + "' is not a path under assets/");
            if (!fs::is_regular_file(assetDir / line.substr(7)))
                throw std::runtime_error(where + line + ": listed, but " + (assetDir / line.substr(7)).string() +
                                         " does not exist");
            records.emplace(line, typeOf(line));
        }
    }

    core::Dynamic manifest = core::Dynamic::array();
    for (const auto& [id, type] : records)
        manifest.push(core::Dynamic::object({{"id", id}, {"path", id}, {"type", type}}));
    return core::Serializer::run(manifest);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 5)
    {
        std::fputs("usage: marrowick_manifest <asset dir> <manifest file> [<stamp> <depfile>]\n", stderr);
        return 2;
    }
    try
    {
        std::vector<fs::path> read;
        const std::string text = build(argv[1], read);
        const fs::path output = argv[2];
        if (!fs::exists(output) || readAll(output) != text)
            writeFile(output, text);
        if (argc == 5)
        {
            const fs::path stamp = argv[3];
            std::string rule = escaped(stamp.string()) + ":";
            for (const fs::path& path : read)
                rule += " \\\n  " + escaped(path.string());
            writeFile(argv[4], rule + "\n");
            writeFile(stamp, "");
        }
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "marrowick_manifest: %s\n", e.what());
        return 1;
    }
}
