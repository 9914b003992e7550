// One source of assets by id. The asset front (Assets) asks its libraries; the program's own library is the
// generated catalogue (DefaultAssetLibrary). The base knows no asset.
#pragma once
#include "kit/AssetType.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit
{
class BitmapData;
class ByteArray;
class Font;
class Sound;

class AssetLibrary
{
public:
    /// Told of the library's events ("change" after a reload); set by Assets when it registers the library.
    using EventCallback = std::function<void(AssetLibrary& library, const std::string& event)>;
    template <typename T> using Handler = std::function<void(T)>;

    AssetLibrary() = default;
    virtual ~AssetLibrary() = default;
    AssetLibrary(const AssetLibrary&) = delete;
    AssetLibrary& operator=(const AssetLibrary&) = delete;

    /// Whether the id is known with a kind that serves a request of type (null: any kind).
    [[nodiscard]] virtual bool exists(const std::string& id, std::optional<AssetType> type);
    /// Whether the asset can be produced at once.
    [[nodiscard]] virtual bool isLocal(const std::string& id, std::optional<AssetType> type);
    /// The getters return nullptr (or std::nullopt) for what the library cannot produce.
    [[nodiscard]] virtual std::shared_ptr<BitmapData> getBitmapData(const std::string& id);
    [[nodiscard]] virtual std::shared_ptr<ByteArray> getBytes(const std::string& id);
    [[nodiscard]] virtual std::shared_ptr<Font> getFont(const std::string& id);
    [[nodiscard]] virtual std::shared_ptr<Sound> getMusic(const std::string& id);
    [[nodiscard]] virtual std::optional<std::string> getPath(const std::string& id);
    [[nodiscard]] virtual std::shared_ptr<Sound> getSound(const std::string& id);
    [[nodiscard]] virtual std::optional<std::string> getText(const std::string& id);
    /// Every known id serving type (null: all), in the library's order.
    [[nodiscard]] virtual std::vector<std::string> list(std::optional<AssetType> type);

    /// Calls handler with this library.
    virtual void load(const Handler<AssetLibrary&>& handler);
    /// The base runs the matching getter at once and hands its result over.
    virtual void loadBitmapData(const std::string& id, Handler<std::shared_ptr<BitmapData>> handler);
    virtual void loadBytes(const std::string& id, Handler<std::shared_ptr<ByteArray>> handler);
    virtual void loadFont(const std::string& id, Handler<std::shared_ptr<Font>> handler);
    virtual void loadMusic(const std::string& id, Handler<std::shared_ptr<Sound>> handler);
    virtual void loadSound(const std::string& id, Handler<std::shared_ptr<Sound>> handler);
    virtual void loadText(const std::string& id, Handler<std::optional<std::string>> handler);
    /// Does nothing here.
    virtual void unload() {}

    EventCallback eventCallback;
};
} // namespace kit
