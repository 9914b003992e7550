/*
 * Checks the two front ends that keep lists of managers and plugins and pass the engine's calls on
 * to them. Both refuse a second entry of the same class and return the installed one, but input
 * managers are matched by simple class name while plugins can also be looked up by type,
 * subclasses included. Spies stand in for the entries: SpyInput writes each call to a shared log,
 * so order can be compared, and SpyPlugin counts its calls. The plugin tests renew the engine's
 * statics first, because the timer and tween managers live there.
 */
#include "gx/system/frontEnds/InputFrontEnd.h"
#include "gx/system/frontEnds/PluginFrontEnd.h"

#include "gx/GxG.h"
#include "gx/input/keyboard/GxKeyboard.h"
#include "gx/tweens/GxTween.h"
#include "gx/tweens/GxTweenManager.h"
#include "gx/util/GxTimer.h"
#include "gx/util/GxTimerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

/// An input manager whose class name is given, logging every call with its own label.
class SpyInput : public IGxInputManager
{
public:
    // The log and the class info are kept by reference and must outlive the spy. The infos used
    // here are constants of the namespace, and each test declares its log before its spies.
    SpyInput(Log& log, std::string label, const core::ClassInfo& info) : _log(log), _label(std::move(label)), _info(info)
    {
    }
    void destroy() override { _log.push_back(_label + ".destroy"); }
    void reset() override { _log.push_back(_label + ".reset"); }
    void update() override { _log.push_back(_label + ".update"); }
    void onFocus() override { _log.push_back(_label + ".onFocus"); }
    void onFocusLost() override { _log.push_back(_label + ".onFocusLost"); }
    // Returns the info given to this instance, so objects of one C++ class can pass as different
    // managers.
    const core::ClassInfo* classInfo() const override { return &_info; }

private:
    Log& _log;
    std::string _label;
    const core::ClassInfo& _info;
};

// KEYS and KEYS_ELSEWHERE differ only in their package; the simple name of both is "Keys", which
// makes them rivals for one place in the list.
const core::ClassInfo KEYS("gx.input.Keys", nullptr, nullptr);
const core::ClassInfo KEYS_ELSEWHERE("game.input.Keys", nullptr, nullptr);
const core::ClassInfo PAD("gx.input.Pad", nullptr, nullptr);

/// A plugin that records whether it was updated and drawn.
class SpyPlugin : public GxBasic
{
public:
    void update(double) override { ++updates; }
    void draw() override { ++draws; }
    // Names GxBasic as parent. The typed lookups get and removeType need this info to tell a
    // SpyPlugin from the managers already installed.
    static const core::ClassInfo& CLASS_INFO()
    {
        static const core::ClassInfo info = core::makeClassInfo<SpyPlugin>("test.SpyPlugin", &GxBasic::CLASS_INFO());
        return info;
    }
    const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }
    int updates = 0;
    int draws = 0;
};

// Adds nothing but a class name of its own, with GxTimerManager as parent. That makes it a
// different plugin to add, yet still a timer manager to get and removeType.
class TimerManagerSubclass : public GxTimerManager
{
public:
    static const core::ClassInfo& CLASS_INFO()
    {
        static const core::ClassInfo info = core::makeClassInfo<TimerManagerSubclass>(
            "test.TimerManagerSubclass", &GxTimerManager::CLASS_INFO());
        return info;
    }
    const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }
};
} // namespace

TEST(InputFrontEnd, AddRefusesASecondManagerOfTheSameSimpleNameAndReturnsTheInstalledOne)
{
    Log log;
    InputFrontEnd inputs;
    auto keys = std::make_shared<SpyInput>(log, "keys", KEYS);
    auto secondKeys = std::make_shared<SpyInput>(log, "keys2", KEYS);
    auto keysElsewhere = std::make_shared<SpyInput>(log, "keys3", KEYS_ELSEWHERE);
    EXPECT_EQ(inputs.add(keys), keys);
    // Callers must go on with the returned manager, since the one they passed in may not be in
    // use.
    EXPECT_EQ(inputs.add(secondKeys), keys) << "the one in use, not the refused one";
    EXPECT_EQ(inputs.add(keysElsewhere), keys) << "the package does not count";
    ASSERT_EQ(inputs.list.size(), 1u);
    EXPECT_EQ(inputs.list[0], keys);
    EXPECT_TRUE(log.empty()) << "the refused managers are left alone";
}

TEST(InputFrontEnd, ReplaceSwapsInPlaceOrReturnsNull)
{
    Log log;
    InputFrontEnd inputs;
    auto keys = std::make_shared<SpyInput>(log, "keys", KEYS);
    auto pad = std::make_shared<SpyInput>(log, "pad", PAD);
    auto newKeys = std::make_shared<SpyInput>(log, "newKeys", KEYS);
    inputs.add(keys);
    inputs.add(pad);
    // The new manager takes over position 0, so the order of later passes does not change.
    EXPECT_EQ(inputs.replace(keys, newKeys), newKeys);
    EXPECT_EQ(inputs.list[0], newKeys);
    EXPECT_EQ(inputs.list[1], pad);
    // When the old manager is not found the new one is not appended either: the list stays at two.
    EXPECT_EQ(inputs.replace(keys, newKeys), nullptr) << "keys is no longer listed";
    EXPECT_EQ(inputs.list.size(), 2u);
    EXPECT_TRUE(log.empty()) << "neither destroyed nor reset";
}

TEST(InputFrontEnd, PassesReachEveryManagerInListOrder)
{
    Log log;
    InputFrontEnd inputs;
    inputs.add(std::make_shared<SpyInput>(log, "keys", KEYS));
    inputs.add(std::make_shared<SpyInput>(log, "pad", PAD));
    inputs.update();
    inputs.reset();
    inputs.onFocusLost();
    inputs.onFocus();
    inputs.onStateSwitch();
    // The first switch resets every manager; with the flag off the second adds nothing to the log.
    // That is why the expected list holds one more pair of resets, not two.
    inputs.resetOnStateSwitch = false;
    inputs.onStateSwitch();
    inputs.destroy();
    const Log expected = {"keys.update",      "pad.update",  "keys.reset", "pad.reset",
                          "keys.onFocusLost", "pad.onFocusLost", "keys.onFocus", "pad.onFocus",
                          "keys.reset",       "pad.reset",   "keys.destroy", "pad.destroy"};
    // Each pass goes through the whole list before the next begins, so the entries come in pairs,
    // keys before pad.
    EXPECT_EQ(log, expected);
    EXPECT_EQ(inputs.list.size(), 2u) << "destroy keeps the entries";
}

TEST(PluginFrontEnd, InstallsTheTimerThenTheTweenManager)
{
    GxG::initStatics();
    PluginFrontEnd plugins;
    ASSERT_EQ(plugins.list.size(), 2u);
    EXPECT_EQ(plugins.list[0], GxTimer::globalManager);
    EXPECT_EQ(plugins.list[1], GxTween::globalManager);
    // Hidden plugins are skipped by draw, so the two managers are only updated.
    EXPECT_FALSE(GxTimer::globalManager->visible);
    EXPECT_FALSE(GxTween::globalManager->visible);
    EXPECT_EQ(plugins.get<GxTweenManager>(), GxTween::globalManager);
    EXPECT_EQ(plugins.get<SpyPlugin>(), nullptr);
}

TEST(PluginFrontEnd, AddReturnsTheInstalledPluginAndAcceptsSubclasses)
{
    GxG::initStatics();
    PluginFrontEnd plugins;
    auto second = std::make_shared<GxTimerManager>();
    // The refused manager is of exactly the installed class, so the global one comes back and the
    // list stays at two.
    EXPECT_EQ(plugins.add(second), GxTimer::globalManager);
    EXPECT_EQ(plugins.list.size(), 2u);
    auto subclass = std::make_shared<TimerManagerSubclass>();
    EXPECT_EQ(plugins.add(subclass), subclass) << "another class name";
    EXPECT_EQ(plugins.list.size(), 3u);
    // The subclass at position 2 would match as well, but the search goes from the front and stops
    // at the global manager at position 0.
    EXPECT_EQ(plugins.get<GxTimerManager>(), GxTimer::globalManager) << "the first instance of the class or a subclass";
}

TEST(PluginFrontEnd, RemoveTakesTheLastEntryAndRemoveTypeReportsWhetherItFoundAny)
{
    GxG::initStatics();
    PluginFrontEnd plugins;
    auto spy = std::make_shared<SpyPlugin>();
    EXPECT_EQ(plugins.remove(spy), spy) << "not listed: returned, nothing changes";
    EXPECT_EQ(plugins.list.size(), 2u);
    EXPECT_FALSE(plugins.removeType<SpyPlugin>());
    plugins.add(spy);
    auto subclass = std::make_shared<TimerManagerSubclass>();
    plugins.add(subclass);
    // The list is timer manager, tween manager, spy, subclass at this point. Entries 0 and 3 both
    // go, and the two that stay keep their order.
    EXPECT_TRUE(plugins.removeType<GxTimerManager>()) << "the class and its subclasses";
    ASSERT_EQ(plugins.list.size(), 2u);
    EXPECT_EQ(plugins.list[0], GxTween::globalManager);
    EXPECT_EQ(plugins.list[1], spy);
}

TEST(PluginFrontEnd, UpdatesActiveAndDrawsVisiblePluginsThatExist)
{
    GxG::initStatics();
    PluginFrontEnd plugins;
    // Each row gives the three flags and the calls expected from one pass. exists is needed for
    // both calls, while active matters only to update and visible only to draw.
    const struct
    {
        bool exists, active, visible;
        int updates, draws;
    } CASES[] = {{true, true, true, 1, 1}, {true, false, true, 0, 1}, {true, true, false, 1, 0}, {false, true, true, 0, 0}};
    for (const auto& c : CASES)
    {
        auto spy = std::make_shared<SpyPlugin>();
        spy->exists = c.exists;
        spy->active = c.active;
        spy->visible = c.visible;
        // Pushed straight into the list, without add and its check for duplicates. The removal
        // below leaves the list as it was for the next case.
        plugins.list.push_back(spy);
        plugins.update(0.1);
        plugins.draw();
        plugins.remove(spy);
        EXPECT_EQ(spy->updates, c.updates) << c.exists << c.active << c.visible;
        EXPECT_EQ(spy->draws, c.draws) << c.exists << c.active << c.visible;
    }
}
