/*
 * The base behaviour of an asset source: lookups find nothing, and each typed load function runs
 * its matching getter and hands the result to the handler before it returns. Since the getters are
 * virtual, a derived library that overrides only a getter gets the matching load function as well.
 */
#include "kit/AssetLibrary.h"

#include "kit/BitmapData.h"
#include "kit/ByteArray.h"
#include "kit/Font.h"
#include "kit/Sound.h"

namespace kit
{
bool AssetLibrary::exists(const std::string&, std::optional<AssetType>)
{
    // Assets asks this before it calls a typed getter, so a library that leaves it as it is has
    // its ids reported as missing there.
    return false;
}
bool AssetLibrary::isLocal(const std::string&, std::optional<AssetType>)
{
    // Fits the load functions below, which finish at once; a library with assets that must be
    // fetched first has to override it.
    return true;
}
std::shared_ptr<BitmapData> AssetLibrary::getBitmapData(const std::string&)
{
    return nullptr;
}
std::shared_ptr<ByteArray> AssetLibrary::getBytes(const std::string&)
{
    return nullptr;
}
std::shared_ptr<Font> AssetLibrary::getFont(const std::string&)
{
    return nullptr;
}
std::shared_ptr<Sound> AssetLibrary::getMusic(const std::string&)
{
    return nullptr;
}
std::optional<std::string> AssetLibrary::getPath(const std::string&)
{
    return std::nullopt;
}
std::shared_ptr<Sound> AssetLibrary::getSound(const std::string&)
{
    return nullptr;
}
std::optional<std::string> AssetLibrary::getText(const std::string&)
{
    return std::nullopt;
}
std::vector<std::string> AssetLibrary::list(std::optional<AssetType>)
{
    return {};
}

void AssetLibrary::load(const Handler<AssetLibrary&>& handler)
{
    // Calling an empty std::function throws, so a missing handler is skipped here and in the
    // functions below.
    if (handler)
        handler(*this);
}

void AssetLibrary::loadBitmapData(const std::string& id, Handler<std::shared_ptr<BitmapData>> handler)
{
    // The getter runs even without a handler. A null result is still handed over, so the handler
    // has to test for it.
    auto result = getBitmapData(id);
    if (handler)
        handler(std::move(result));
}

void AssetLibrary::loadBytes(const std::string& id, Handler<std::shared_ptr<ByteArray>> handler)
{
    auto result = getBytes(id);
    if (handler)
        handler(std::move(result));
}

void AssetLibrary::loadFont(const std::string& id, Handler<std::shared_ptr<Font>> handler)
{
    auto result = getFont(id);
    if (handler)
        handler(std::move(result));
}

void AssetLibrary::loadMusic(const std::string& id, Handler<std::shared_ptr<Sound>> handler)
{
    auto result = getMusic(id);
    if (handler)
        handler(std::move(result));
}

void AssetLibrary::loadSound(const std::string& id, Handler<std::shared_ptr<Sound>> handler)
{
    auto result = getSound(id);
    if (handler)
        handler(std::move(result));
}

void AssetLibrary::loadText(const std::string& id, Handler<std::optional<std::string>> handler)
{
    auto result = getText(id);
    if (handler)
        handler(std::move(result));
}
} // namespace kit
