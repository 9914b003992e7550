/*
 * Turns a font name into a face and remembers the answer. A lookup goes from the cache of resolved
 * names to embedded faces, then registered path fonts, then the name read as a path, and ends at
 * the default face. Load faults are caught here and become lines on stderr, so a bad font costs
 * its own face and the search goes on. Whatever can change an answer empties the resolved cache
 * and raises the generation.
 */
#include "kit/text/FontLibrary.h"

#include "kit/Font.h"
#include "kit/text/FontFace.h"

#include "core/Error.h"

#include <algorithm>
#include <cctype>
#include <iostream>

namespace kit
{
namespace
{
// The sans-serif face scripts/setup installs; the last resort when nothing is registered.
constexpr const char* SYSTEM_FACE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Only the text is lowered, so the suffix has to be given in lower case: "A.TTF" matches ".ttf",
// but nothing matches ".TTF".
bool endsWithNoCase(const std::string& text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// A face whose advances or line metrics are out of all measure would make its texts' lines and bitmaps as large:
// it is refused as bytes that are no font are.
std::shared_ptr<FontFace> withinTheBound(std::shared_ptr<FontFace> face)
{
    // Callers run this inside their try block, so an out-of-bound face ends in the same catch as a
    // failed load.
    if (!face->metricsFault().empty())
        throw core::Error(face->sourceName() + ": " + face->metricsFault());
    return face;
}

// A load fault says "<source>: <why>"; a line that names the source already needs only the why.
std::string withoutSource(const std::string& fault, const std::string& source)
{
    const std::string prefix = source + ": ";
    return fault.starts_with(prefix) ? fault.substr(prefix.size()) : fault;
}

bool looksLikePath(const std::string& name)
{
    return name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
           endsWithNoCase(name, ".ttf") || endsWithNoCase(name, ".otf") || endsWithNoCase(name, ".ttc");
}
} // namespace

FontLibrary& FontLibrary::instance()
{
    static FontLibrary library;
    return library;
}

void FontLibrary::registerBytes(const std::string& name, std::shared_ptr<const std::vector<std::uint8_t>> bytes)
{
    if (!bytes)
        return;
    auto found = _embedded.find(name);
    if (found != _embedded.end() &&
        (found->second.bytes == bytes || (found->second.bytes && *found->second.bytes == *bytes)))
        return;
    // The entry is kept even when loading fails, with a null face: the same bad bytes given again
    // then match it above and are not reported twice.
    Embedded entry{bytes, nullptr};
    try
    {
        entry.face = withinTheBound(FontFace::fromBytes(bytes, name));
    }
    catch (const core::Error& e)
    {
        std::cerr << "kit: embedded font \"" << name << "\" does not load: " << withoutSource(e.what(), name) << '\n';
    }
    if (found == _embedded.end())
    {
        _embedded.emplace(name, std::move(entry));
        // Only a new name is appended. Replacing the bytes of the first of two names keeps it
        // first in line for the default face.
        _embeddedOrder.push_back(name);
    }
    else
        found->second = std::move(entry);
    _resolved.clear();
    ++_generation;
}

void FontLibrary::addRegistered(std::shared_ptr<Font> font)
{
    if (!font)
        return;
    _registered.push_back(std::move(font));
    _resolved.clear();
    ++_generation;
}

void FontLibrary::setFileRoot(std::filesystem::path root)
{
    _root = std::move(root);
    _resolved.clear();
    // Failed loads are remembered here as null, so clearing lets those files be tried again.
    _files.clear();
    ++_generation;
}

std::shared_ptr<FontFace> FontLibrary::resolve(const std::string& name)
{
    if (const auto found = _resolved.find(name); found != _resolved.end())
        return found->second;
    auto face = resolveUncached(name);
    // The default face, and even null, is cached under the name too; a later registration is
    // noticed only because it clears this map.
    _resolved.emplace(name, face);
    return face;
}

std::shared_ptr<FontFace> FontLibrary::resolveUncached(const std::string& name)
{
    // An embedded entry whose bytes did not load is passed over, so a registered file of the same
    // name can still serve.
    if (const auto found = _embedded.find(name); found != _embedded.end() && found->second.face)
        return found->second.face;
    for (const auto& font : _registered)
        if (font->fontName == name && font->fontPath)
            if (auto face = loadFile(*font->fontPath, name))
                return face;
    if (looksLikePath(name))
        if (auto face = loadFile(name, name))
            return face;
    // The other failures have been reported already: embedded bytes when registered, a path when
    // its file was loaded.
    if (!_embedded.contains(name) && !looksLikePath(name))
        warnOnce(name, "no font of that name is registered");
    return defaultFace();
}

std::shared_ptr<FontFace> FontLibrary::loadFile(const std::string& path, const std::string& requestedName)
{
    std::filesystem::path full(path);
    if (full.is_relative() && !_root.empty())
        full = _root / full;
    const std::string key = full.string();
    if (const auto found = _files.find(key); found != _files.end())
        return found->second;
    std::shared_ptr<FontFace> face;
    try
    {
        face = withinTheBound(FontFace::fromFile(key));
    }
    catch (const core::Error& e)
    {
        // A font asked for by its path is named by it once; one asked for by a registered name, with its file.
        warnOnce(requestedName, requestedName == path ? withoutSource(e.what(), key) : e.what());
    }
    // A null is stored as well, so a failing file is not opened again at each lookup.
    _files.emplace(key, face);
    return face;
}

std::shared_ptr<FontFace> FontLibrary::defaultFace()
{
    for (const auto& name : _embeddedOrder)
        if (const auto& face = _embedded.find(name)->second.face)
            return face;
    if (!_systemFaceTried)
    {
        // Set before the attempt, so a failure is reported once and later calls return null at
        // once.
        _systemFaceTried = true;
        try
        {
            _systemFace = withinTheBound(FontFace::fromFile(SYSTEM_FACE));
        }
        catch (const core::Error& e)
        {
            std::cerr << "kit: no font is registered and the system font does not load (" << e.what()
                      << "); text draws nothing\n";
        }
    }
    return _systemFace;
}

void FontLibrary::warnOnce(const std::string& name, const std::string& why)
{
    // The first reason given for a name is the one printed; later ones are dropped until a reset.
    if (_warned.insert(name).second)
        std::cerr << "kit: font \"" << name << "\": " << why << "; drawing with the default font\n";
}

void FontLibrary::reset()
{
    _embedded.clear();
    _embeddedOrder.clear();
    _registered.clear();
    _resolved.clear();
    _files.clear();
    _warned.clear();
    _once.clear();
    _root.clear();
    // The count goes on instead of returning to zero, so a generation noted before the reset
    // cannot match again.
    ++_generation;
}
} // namespace kit
