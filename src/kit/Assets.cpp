/*
 * Serves assets by id from a set of named libraries. A getter passes through fetch(), which
 * resolves the id to a library, checks that the asset is there and turns a load error into a
 * message and an empty result. Images, fonts, sounds and music go through cached() first; bytes
 * and text are asked for anew on each call. All state sits in one Front, and the default library
 * is registered on demand, so requests need no set-up call. A library's "change" event empties the
 * caches and is then passed on to the listeners.
 */
#include "kit/Assets.h"

#include "kit/AssetLibrary.h"
#include "kit/BitmapData.h"
#include "kit/ByteArray.h"
#include "kit/DefaultAssetLibrary.h"
#include "kit/Font.h"
#include "kit/Sound.h"

#include "core/Error.h"

#include <cstdio>
#include <unordered_map>
#include <utility>

namespace kit
{
namespace
{
// The state behind the static functions of Assets. The caches are keyed by the id as the caller
// wrote it, library prefix included, so "default:a" and "a" take two entries.
struct Front
{
    std::vector<std::pair<std::string, std::shared_ptr<AssetLibrary>>> libraries; // in registration order
    std::unordered_map<std::string, std::shared_ptr<BitmapData>> bitmaps;
    std::unordered_map<std::string, std::shared_ptr<Sound>> sounds;
    std::unordered_map<std::string, std::shared_ptr<Sound>> music;
    std::unordered_map<std::string, std::shared_ptr<Font>> fonts;
    std::shared_ptr<EventDispatcher> events = std::make_shared<EventDispatcher>();
};

Front& front()
{
    // Built on first use, so it is ready even for a call made while other static objects are being
    // initialised.
    static Front instance;
    return instance;
}

// The pointer is borrowed from the list: replacing the library or calling reset() can end its
// life.
AssetLibrary* libraryNamed(const std::string& name)
{
    for (auto& [libraryName, library] : front().libraries)
        if (libraryName == name)
            return library.get();
    return nullptr;
}

// "name:rest" asks the library of that name for "rest"; any other id goes to the default library whole.
std::pair<AssetLibrary*, std::string> resolve(const std::string& id)
{
    // Comes before any lookup so that a default library exists, also after reset() has emptied the
    // list.
    Assets::initialize();
    // Only the first colon splits: "ui:a:b" asks the library "ui" for "a:b". When no library has
    // that name, the whole id goes to the default library, so ids that contain a colon still work
    // there.
    if (const auto colon = id.find(':'); colon != std::string::npos)
        if (AssetLibrary* named = libraryNamed(id.substr(0, colon)))
            return {named, id.substr(colon + 1)};
    return {libraryNamed("default"), id};
}

// An asset that cannot be had is a fault of the game's files, told where faults are told, not among the traces.
void reportFault(const std::string& message)
{
    std::fprintf(stderr, "kit: Assets: %s\n", message.c_str());
}

void reportMissing(AssetType type, const std::string& id)
{
    reportFault(std::string("there is no ") + assetTypeName(type) + " asset with the id \"" + id + "\"");
}

// Runs a library getter; a failure to load is traced with its message and gives an empty result.
template <typename Result, typename Getter> Result fetch(AssetType type, const std::string& id, Getter&& getter)
{
    // The library sees localId; messages use the full id, as the caller knows it.
    auto [library, localId] = resolve(id);
    // An asset that exists but is not local counts as missing too, since the getters have to
    // answer at once.
    if (!library || !library->exists(localId, type) || !library->isLocal(localId, type))
    {
        reportMissing(type, id);
        return Result{};
    }
    // Only core::Error becomes an empty result; an exception of an unrelated type reaches the
    // caller. A getter that returns null without throwing is passed on with no message.
    try
    {
        return getter(*library, localId);
    }
    catch (const core::Error& e)
    {
        // Loaders name the file they read, which is often the id itself: it is said once.
        const std::string message = e.what();
        // For the id "a.png", the message "a.png: bad header" is printed unchanged, while "bad
        // header" gets "a.png: " put before it.
        reportFault(message.starts_with(id + ": ") ? message : id + ": " + message);
        return Result{};
    }
}

template <typename T, typename Load>
std::shared_ptr<T> cached(std::unordered_map<std::string, std::shared_ptr<T>>& cache, const std::string& id,
                          bool useCache, Load&& load)
{
    // Without useCache the cache is neither read nor written, and an entry already stored under
    // the id stays.
    if (useCache)
        if (const auto found = cache.find(id); found != cache.end())
            return found->second;
    auto made = load();
    // Failures are not stored, so the next request for the id tries the library again.
    if (useCache && made)
        cache[id] = made;
    return made;
}
} // namespace

void Assets::initialize()
{
    // Makes repeated calls harmless and keeps a "default" library that the program registered
    // itself beforehand.
    if (libraryNamed("default"))
        return;
    registerLibrary("default", std::make_shared<DefaultAssetLibrary>());
}

void Assets::registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library)
{
    // Keeps null out of the list, which list() relies on when it calls each library without a
    // test.
    if (!library)
        return;
    // Overwrites any callback the library had. It captures nothing, so it holds no reference that
    // could keep the library alive.
    library->eventCallback = [](AssetLibrary&, const std::string& event)
    {
        if (event != "change")
            return;
        // The caches are emptied before the event goes out, so a listener that asks for an asset
        // again gets it from the library and not the stale copy.
        clearCache();
        Event change(Event::CHANGE);
        front().events->dispatchEvent(change);
    };
    for (auto& [libraryName, existing] : front().libraries)
        if (libraryName == name)
        {
            // A replacement takes over the old library's position, so each name occurs once and
            // the order seen by list() stays the same.
            existing = std::move(library);
            return;
        }
    front().libraries.emplace_back(name, std::move(library));
}

// Does not call initialize(): before the first request even "default" can give nullptr.
std::shared_ptr<AssetLibrary> Assets::getLibrary(const std::string& name)
{
    for (auto& [libraryName, library] : front().libraries)
        if (libraryName == name)
            return library;
    return nullptr;
}

// The event listeners stay registered. The next request by id registers a new default library.
void Assets::reset()
{
    clearCache();
    front().libraries.clear();
}

bool Assets::exists(const std::string& id, std::optional<AssetType> type)
{
    // Does not ask isLocal(), so true does not promise that a getter can deliver the asset at
    // once.
    auto [library, localId] = resolve(id);
    return library && library->exists(localId, type);
}

std::shared_ptr<BitmapData> Assets::getBitmapData(const std::string& id, bool useCache)
{
    // The lambda runs only on a cache miss or without useCache, so a hit skips the library and its
    // existence check.
    return cached(front().bitmaps, id, useCache,
                  [&]
                  {
                      return fetch<std::shared_ptr<BitmapData>>(AssetType::IMAGE, id,
                                                                [](AssetLibrary& library, const std::string& localId)
                                                                { return library.getBitmapData(localId); });
                  });
}

std::shared_ptr<ByteArray> Assets::getBytes(const std::string& id)
{
    return fetch<std::shared_ptr<ByteArray>>(AssetType::BINARY, id,
                                             [](AssetLibrary& library, const std::string& localId)
                                             { return library.getBytes(localId); });
}

std::shared_ptr<Font> Assets::getFont(const std::string& id, bool useCache)
{
    return cached(front().fonts, id, useCache,
                  [&]
                  {
                      return fetch<std::shared_ptr<Font>>(AssetType::FONT, id,
                                                          [](AssetLibrary& library, const std::string& localId)
                                                          { return library.getFont(localId); });
                  });
}

std::shared_ptr<Sound> Assets::getMusic(const std::string& id, bool useCache)
{
    // Music and sounds have separate caches, so the same id asked for both ways is loaded once for
    // each.
    return cached(front().music, id, useCache,
                  [&]
                  {
                      return fetch<std::shared_ptr<Sound>>(AssetType::MUSIC, id,
                                                           [](AssetLibrary& library, const std::string& localId)
                                                           { return library.getMusic(localId); });
                  });
}

std::shared_ptr<Sound> Assets::getSound(const std::string& id, bool useCache)
{
    return cached(front().sounds, id, useCache,
                  [&]
                  {
                      return fetch<std::shared_ptr<Sound>>(AssetType::SOUND, id,
                                                           [](AssetLibrary& library, const std::string& localId)
                                                           { return library.getSound(localId); });
                  });
}

std::optional<std::string> Assets::getText(const std::string& id)
{
    return fetch<std::optional<std::string>>(AssetType::TEXT, id,
                                             [](AssetLibrary& library, const std::string& localId)
                                             { return library.getText(localId); });
}

std::optional<std::string> Assets::getPath(const std::string& id)
{
    // Bypasses fetch(): an unknown id gives std::nullopt with no message, and an error thrown by
    // the library reaches the caller.
    auto [library, localId] = resolve(id);
    if (!library || !library->exists(localId, std::nullopt))
        return std::nullopt;
    return library->getPath(localId);
}

std::vector<std::string> Assets::list(std::optional<AssetType> type)
{
    // Needed here because this function does not go through resolve().
    initialize();
    std::vector<std::string> out;
    // Ids of other libraries get the prefix that resolve() splits off again: "a" in the library
    // "ui" is listed as "ui:a".
    for (auto& [name, library] : front().libraries)
        for (auto& id : library->list(type))
            out.push_back(name == "default" ? id : name + ":" + id);
    return out;
}

void Assets::clearCache()
{
    // Drops only the references held by the caches; an asset that someone still shares lives on.
    front().bitmaps.clear();
    front().sounds.clear();
    front().music.clear();
    front().fonts.clear();
}

void Assets::addEventListener(std::string_view type, const EventDispatcher::Listener& listener)
{
    // The dispatcher belongs to the front and not to a library, so a listener may be added before
    // any library is registered.
    front().events->addEventListener(type, listener);
}

void Assets::removeEventListener(std::string_view type, const EventDispatcher::Listener& listener)
{
    front().events->removeEventListener(type, listener);
}
} // namespace kit
