// Small pieces the game's screens share: the pointer test, the sounds they play (one-off effects and their own
// loaded sounds, all told to one observer), and the dismissal input most of them take.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class GxObject;
class GxSound;
class GxSprite;
class GxText;

namespace vava
{
class ScreenUtil
{
public:
    ScreenUtil() = delete;

    /// Whether the mouse's world position lies in the object's hit box.
    [[nodiscard]] static bool pointerOver(GxObject& object);
    /// Plays the effect once, not looped, released when it ends, at Reg::soundVolume / 100.
    static std::shared_ptr<GxSound> playEffect(const std::string& path);
    /// The same at a fixed volume.
    static std::shared_ptr<GxSound> playEffect(const std::string& path, double volume);
    /// The left button was released in this update step.
    [[nodiscard]] static bool clicked();
    /// A click, or ENTER or SPACE pressed in this update step.
    [[nodiscard]] static bool clickedOrConfirmed();
    /// Plays a sound the screen loaded and keeps, at volume, unless it is playing already (then nothing
    /// changes but the volume); told to the observer as path, when it starts.
    static void playLoaded(const std::shared_ptr<GxSound>& sound, const std::string& path, double volume);
    /// Told of every effect played through playEffect or started through playLoaded (path and volume);
    /// tests listen here.
    static inline std::function<void(const std::string& path, double volume)> effectObserver;

    /// Steps the text down in size, two points at a time and not below minSize, until it stands on one line
    /// no wider than maxWidth: a face wider than the layout was drawn for must not wrap or run into its
    /// neighbour.
    static void fitOnOneLine(GxText& text, double maxWidth, std::int32_t minSize = 24);

    /// A sprite at (x, y) filled with colour.
    [[nodiscard]] static std::shared_ptr<GxSprite> solid(double x, double y, int width, int height, std::uint32_t argb);
};
} // namespace vava
