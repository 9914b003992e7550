// Fresh engine statics, tile rendering and an in-memory asset catalogue for the graphics suites; no window.
#pragma once
#include "gx/GxG.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"

#include "kit/AssetLibrary.h"
#include "kit/Assets.h"
#include "kit/BitmapData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

/// A catalogue of bitmaps and texts by id; every bitmap request gets a fresh copy, as a file load would.
class MemoryLibrary : public kit::AssetLibrary
{
public:
    bool exists(const std::string& id, std::optional<kit::AssetType> type) override
    {
        const bool image = bitmaps.contains(id);
        const bool text = texts.contains(id);
        if (!type)
            return image || text;
        return (*type == kit::AssetType::IMAGE && image) || (*type == kit::AssetType::TEXT && text);
    }
    std::shared_ptr<kit::BitmapData> getBitmapData(const std::string& id) override
    {
        const auto found = bitmaps.find(id);
        return found == bitmaps.end() ? nullptr : found->second->clone();
    }
    std::optional<std::string> getText(const std::string& id) override
    {
        const auto found = texts.find(id);
        return found == texts.end() ? std::nullopt : std::optional<std::string>(found->second);
    }

    std::map<std::string, std::shared_ptr<kit::BitmapData>> bitmaps;
    std::map<std::string, std::string> texts;
};

class GraphicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GxG::initStatics();
        GxG::initRenderMethod();
        GxG::width = 640;
        GxG::height = 480;
        kit::Assets::reset();
        library = std::make_shared<MemoryLibrary>();
        kit::Assets::registerLibrary("default", library);
    }

    void TearDown() override
    {
        GxG::bitmap->reset();
        kit::Assets::reset();
    }

    /// A bitmap whose pixel (x, y) is opaque 0xFF00xxyy, so every pixel tells where it came from.
    static std::shared_ptr<kit::BitmapData> gradient(int width, int height)
    {
        auto bitmap = std::make_shared<kit::BitmapData>(width, height, true, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bitmap->setPixel32(x, y, coded(x, y));
        return bitmap;
    }
    static std::uint32_t coded(int x, int y)
    {
        return 0xFF000000u | static_cast<std::uint32_t>(x) << 8 | static_cast<std::uint32_t>(y);
    }

    /// A cached graphic of a new bitmap under key.
    static std::shared_ptr<GxGraphic> cachedGraphic(const std::string& key, int width, int height,
                                                    std::uint32_t argb = 0xFFFFFFFF)
    {
        return GxGraphic::createGraphic(std::make_shared<kit::BitmapData>(width, height, true, argb), key);
    }

    std::shared_ptr<MemoryLibrary> library;
};
