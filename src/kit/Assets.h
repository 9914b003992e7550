// The asset front: every request for an asset by id goes to the library named before a colon in the id, or
// to the library "default", the generated catalogue. Loaded bitmaps, sounds and fonts are cached by id.
#pragma once
#include "kit/AssetType.h"
#include "kit/EventDispatcher.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit
{
class AssetLibrary;
class BitmapData;
class ByteArray;
class Font;
class Sound;

class Assets
{
public:
    Assets() = delete;

    /// Registers the catalogue as library "default" unless a default library is registered already. Every
    /// other operation runs it first.
    static void initialize();
    /// Registers (or replaces) a library; its "change" events clear the cache and are sent on from Assets.
    static void registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library);
    /// The library of that name, or nullptr.
    [[nodiscard]] static std::shared_ptr<AssetLibrary> getLibrary(const std::string& name);
    /// Drops every library and the cache; the next operation registers the catalogue again (tests).
    static void reset();

    /// Whether the id is known with a kind serving type (null: any kind).
    [[nodiscard]] static bool exists(const std::string& id, std::optional<AssetType> type = std::nullopt);
    /// The getters write a message naming the id and why on standard error, and give nullptr (or std::nullopt),
    /// for an id that is not there, or whose file cannot be loaded. With useCache the object is kept and handed to
    /// every later caller; without, the caller gets a fresh one that nobody else holds.
    [[nodiscard]] static std::shared_ptr<BitmapData> getBitmapData(const std::string& id, bool useCache = true);
    [[nodiscard]] static std::shared_ptr<ByteArray> getBytes(const std::string& id);
    [[nodiscard]] static std::shared_ptr<Font> getFont(const std::string& id, bool useCache = true);
    [[nodiscard]] static std::shared_ptr<Sound> getMusic(const std::string& id, bool useCache = true);
    [[nodiscard]] static std::shared_ptr<Sound> getSound(const std::string& id, bool useCache = true);
    /// The asset's bytes as UTF-8 text.
    [[nodiscard]] static std::optional<std::string> getText(const std::string& id);
    /// The file an id is loaded from; std::nullopt for built-in and unknown ids.
    [[nodiscard]] static std::optional<std::string> getPath(const std::string& id);
    /// The ids serving type (null: all) of every library, library by library.
    [[nodiscard]] static std::vector<std::string> list(std::optional<AssetType> type = std::nullopt);

    /// Drops every cached object.
    static void clearCache();
    /// Listeners for the front's "change" event (a library reloaded its list).
    static void addEventListener(std::string_view type, const EventDispatcher::Listener& listener);
    static void removeEventListener(std::string_view type, const EventDispatcher::Listener& listener);
};
} // namespace kit
