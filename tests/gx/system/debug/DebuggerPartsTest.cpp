// The debugger's pieces that stand without a stage: the diagnostic front ends, log styles, text fields,
// tracker profiles, layouts and the icon button's pointer rules.
#include "gx/GxG.h"
#include "gx/system/debug/DebuggerUtil.h"
#include "gx/system/debug/GxDebuggerLayout.h"
#include "gx/system/debug/log/LogStyle.h"
#include "gx/system/debug/watch/TrackerProfile.h"
#include "gx/system/frontEnds/BitmapLogFrontEnd.h"
#include "gx/system/frontEnds/ConsoleFrontEnd.h"
#include "gx/system/frontEnds/DebuggerFrontEnd.h"
#include "gx/system/frontEnds/LogFrontEnd.h"
#include "gx/system/frontEnds/WatchFrontEnd.h"
#include "gx/system/ui/GxSystemButton.h"
#include "gx/util/GxStringUtil.h"
#include "gx/util/LabelValuePair.h"

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/MouseEvent.h"

#include "core/ClassRegistry.h"
#include "core/Trace.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Checks the debugger's smaller pieces one by one, each built directly and without a running
// stage. The front ends are exercised twice: through their C++ fields and setters, then through
// setProperty, getProperty and getSignal, which look the same fields up by name. Trace redirection
// reaches beyond the LogFrontEnd that sets it, so a test that turns it on also turns it off again.
// One test restarts the engine's statics to show that debug text follows the current debugger's
// precision. The button tests send bare mouse events straight to the button and read its alpha,
// toggled flag and click count after each one.
TEST(DiagnosticFrontEnds, StartWithTheirDefaultsAndTheSettersNeverDispatch)
{
    ConsoleFrontEnd console;
    EXPECT_TRUE(console.autoPause);
    EXPECT_TRUE(console.stepAfterCommand);

    DebuggerFrontEnd debugger;
    EXPECT_EQ(debugger.precision, 3);
    EXPECT_EQ(debugger.toggleKeys, (std::vector<std::int32_t>{113, 192, 220}));
    EXPECT_FALSE(debugger.drawDebug);
    EXPECT_FALSE(debugger.visible);
    int dispatched = 0;
    // One listener goes on both signals, so a single counter staying at 0 covers the two of them.
    GxSignal0::Listener count([&dispatched] { ++dispatched; });
    debugger.drawDebugChanged.add(count);
    debugger.visibilityChanged.add(count);
    // A setter returns the value just assigned, not a success flag. That is why set_visible(false)
    // is expected to return false further down.
    EXPECT_TRUE(debugger.set_visible(true));
    EXPECT_TRUE(debugger.visible);
    EXPECT_TRUE(debugger.set_drawDebug(true));
    EXPECT_TRUE(debugger.set_drawDebug(true));
    EXPECT_TRUE(debugger.drawDebug);
    EXPECT_FALSE(debugger.set_visible(false));
    EXPECT_FALSE(debugger.visible);
    EXPECT_EQ(dispatched, 0) << "nothing dispatches the change signals";
    // Here addButton and track hand back null even for valid arguments, so a caller has to check
    // the result before using it.
    EXPECT_EQ(debugger.addButton(GxHorizontalAlign::LEFT, nullptr, core::Dynamic()), nullptr);
    EXPECT_EQ(debugger.track(&console, "console"), nullptr);
    debugger.setLayout(GxDebuggerLayout::BIG);
    debugger.resetLayout();

    // The rest accept their arguments and do nothing.
    WatchFrontEnd watch;
    watch.add(&console, "autoPause");
    watch.addQuick("fps", 60);
    watch.removeQuick("fps");
    BitmapLogFrontEnd bitmapLog;
    bitmapLog.add(std::make_shared<kit::BitmapData>(2, 2), "two");
    bitmapLog.clearAt(0);
    EXPECT_TRUE(console.autoPause);
}

TEST(DiagnosticFrontEnds, RedirectedTracesPrintNothingUntilRedirectionEnds)
{
    LogFrontEnd log;
    EXPECT_FALSE(log.redirectTraces);
    testing::internal::CaptureStdout();
    // The trace prints its own file and line, so the expected text is built from __LINE__ + 1. The
    // CORE_TRACE call must stay on the line directly below; a line put between them makes the
    // search fail.
    const std::string beforeAt = "DebuggerPartsTest.cpp:" + std::to_string(__LINE__ + 1) + ": before\n";
    CORE_TRACE("before");
    EXPECT_TRUE(log.set_redirectTraces(true));
    EXPECT_TRUE(log.set_redirectTraces(true)) << "the same value twice is the same assignment";
    CORE_TRACE("hidden");
    // Returns the new value, false, and lets traces through again. Without it "after" would be
    // swallowed, and so would traces made by later tests.
    EXPECT_FALSE(log.set_redirectTraces(false));
    CORE_TRACE("after");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(beforeAt), std::string::npos) << out;
    EXPECT_EQ(out.find("hidden"), std::string::npos) << out;
    // Only the end of the line is matched here. The location format is already covered by the
    // "before" trace.
    EXPECT_NE(out.find(": after\n"), std::string::npos) << out;
    EXPECT_FALSE(log.redirectTraces);
}

TEST(DiagnosticFrontEnds, FieldsReachedByNameGoThroughTheirSetters)
{
    LogFrontEnd log;
    // Unlike the set_ methods, setProperty returns whether the value was accepted. Assigning false
    // by name therefore still returns true below.
    EXPECT_TRUE(log.setProperty("redirectTraces", true));
    testing::internal::CaptureStdout();
    CORE_TRACE("hidden by name");
    // The empty capture proves that the assignment by name had the setter's effect on tracing and
    // did not merely store the flag.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(log.getProperty("redirectTraces"), core::Dynamic(true));
    EXPECT_TRUE(log.setProperty("redirectTraces", false));
    EXPECT_FALSE(log.setProperty("redirectTraces", "yes")) << "only a Bool";

    DebuggerFrontEnd debugger;
    EXPECT_TRUE(debugger.setProperty("precision", 5));
    EXPECT_EQ(debugger.getProperty("precision"), core::Dynamic(5));
    EXPECT_TRUE(debugger.setProperty("visible", true));
    EXPECT_TRUE(debugger.visible);
    EXPECT_TRUE(debugger.setProperty("drawDebug", true));
    EXPECT_EQ(debugger.getProperty("drawDebug"), core::Dynamic(true));
    // An unknown name is refused with false on writing and gives a null Dynamic on reading;
    // neither throws.
    EXPECT_FALSE(debugger.setProperty("nothing", true));
    EXPECT_TRUE(debugger.getProperty("nothing").isNull());

    // The list comes back as a Dynamic array, so it is compared element by element with a freshly
    // built one.
    EXPECT_TRUE(debugger.getProperty("toggleKeys").deepEquals(core::Dynamic::array({113, 192, 220})));
    EXPECT_TRUE(debugger.setProperty("toggleKeys", core::Dynamic::array({112})));
    EXPECT_EQ(debugger.toggleKeys, (std::vector<std::int32_t>{112}));
    // One element of the wrong type refuses the whole list. The valid 113 before "F2" is not kept
    // either, so the field still holds {112}, and a bare number is not taken as a list of one.
    EXPECT_FALSE(debugger.setProperty("toggleKeys", core::Dynamic::array({113, "F2"})));
    EXPECT_FALSE(debugger.setProperty("toggleKeys", 113));
    EXPECT_EQ(debugger.toggleKeys, (std::vector<std::int32_t>{112})) << "a refused value changes nothing";

    // The lookup gives the address of the member itself, so a listener added through it lands on
    // the same signal. "visible" is a field and not a signal, hence null.
    EXPECT_EQ(debugger.getSignal("drawDebugChanged"), &debugger.drawDebugChanged);
    EXPECT_EQ(debugger.getSignal("visibilityChanged"), &debugger.visibilityChanged);
    EXPECT_EQ(debugger.getSignal("visible"), nullptr);

    ConsoleFrontEnd console;
    EXPECT_TRUE(console.setProperty("autoPause", false));
    EXPECT_FALSE(console.autoPause);
    EXPECT_EQ(console.getProperty("stepAfterCommand"), core::Dynamic(true));
}

TEST(DiagnosticFrontEnds, EachStartUpRoundsDebugTextToThreeDecimals)
{
    // A lambda, so that each call formats the number afresh with the precision in force at that
    // moment. 1.23456789 becomes 1.235 at three decimals and 1.23457 at five.
    const auto text = [] { return GxStringUtil::getDebugString({LabelValuePair::weak("x", 1.23456789)}); };
    // Start-up has to come first, because GxG::debugger is dereferenced below.
    GxG::initStatics();
    EXPECT_EQ(text(), "(x: 1.235)");
    EXPECT_TRUE(GxG::debugger->setProperty("precision", 5));
    EXPECT_EQ(text(), "(x: 1.23457)") << "the engine's debug text rounds by the debugger's precision";
    // The second start-up must bring the precision back from 5 to 3; otherwise a setting would
    // leak from one run into the next.
    GxG::initStatics();
    EXPECT_EQ(GxG::debugger->getProperty("precision"), core::Dynamic(3));
    EXPECT_EQ(text(), "(x: 1.235)") << "a new start-up does not keep the old run's precision";
}

TEST(LogStyles, TheFiveSharedStylesAndTheDefaults)
{
    // One expected style per row. The beeps column stands for two fields at once: the styles with
    // an error sound are also the ones that open the console.
    struct Row
    {
        const char* name;
        std::shared_ptr<LogStyle> style;
        const char* prefix;
        const char* color;
        bool beeps;
    };
    // The CONSOLE prefix is the character reference for ">", so it is compared in its escaped form
    // and not as the plain sign.
    const Row rows[] = {
        {"NORMAL", LogStyle::NORMAL, "", "FFFFFF", false},
        {"WARNING", LogStyle::WARNING, "[WARNING] ", "D9F85C", true},
        {"ERROR", LogStyle::ERROR, "[ERROR] ", "FF8888", true},
        {"NOTICE", LogStyle::NOTICE, "[NOTICE] ", "5CF878", false},
        {"CONSOLE", LogStyle::CONSOLE, "&#62; ", "5A96FA", false},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        // A fatal check, because the lines after it dereference the style.
        ASSERT_NE(r.style, nullptr);
        EXPECT_EQ(r.style->prefix, r.prefix);
        EXPECT_EQ(r.style->color, r.color);
        EXPECT_EQ(r.style->size, 12);
        EXPECT_FALSE(r.style->bold || r.style->italic || r.style->underlined);
        EXPECT_EQ(r.style->errorSound, r.beeps ? std::optional<std::string>("gx/sounds/beep") : std::nullopt);
        EXPECT_EQ(r.style->openConsole, r.beeps);
        EXPECT_FALSE(r.style->callbackFunction);
    }
    // A style built without arguments must match NORMAL, so changing a constructor default means
    // changing NORMAL too.
    const LogStyle plain;
    EXPECT_EQ(plain.prefix, LogStyle::NORMAL->prefix);
    EXPECT_EQ(plain.color, LogStyle::NORMAL->color);
    EXPECT_EQ(plain.size, LogStyle::NORMAL->size);
    EXPECT_EQ(plain.errorSound, LogStyle::NORMAL->errorSound);
    EXPECT_EQ(plain.openConsole, LogStyle::NORMAL->openConsole);
    // Giving the prefix alone leaves the other settings at their defaults.
    const LogStyle prefixed("> ");
    EXPECT_EQ(prefixed.prefix, "> ");
    EXPECT_EQ(prefixed.color, "FFFFFF");
    EXPECT_EQ(prefixed.size, 12);
    EXPECT_FALSE(prefixed.bold || prefixed.italic || prefixed.underlined || prefixed.openConsole);
}

TEST(DebuggerUtil, TextFieldsSplitTheColourIntoTextColourAndAlpha)
{
    const auto plain = DebuggerUtil::createTextField();
    EXPECT_EQ(plain->get_x(), 0);
    EXPECT_EQ(plain->get_y(), 0);
    EXPECT_EQ(plain->get_textColor(), 0xFFFFFFu);
    EXPECT_EQ(plain->get_defaultTextFormat().size, 12);
    EXPECT_EQ(plain->get_defaultTextFormat().font, std::optional<std::string>("Gx Sans"));
    EXPECT_DOUBLE_EQ(plain->get_alpha(), 1.0);
    EXPECT_FALSE(plain->get_multiline() || plain->get_wordWrap() || plain->get_selectable());
    EXPECT_TRUE(plain->get_embedFonts());
    EXPECT_EQ(plain->get_autoSize(), kit::TextFieldAutoSize::LEFT);

    // 0x80FF0000 is split in two: the low 24 bits, FF0000, become the text colour, and the top
    // byte, 0x80 = 128, becomes the alpha 128 / 255, about 0.502.
    const auto red = DebuggerUtil::createTextField(3, 4, 0x80FF0000, 9);
    EXPECT_EQ(red->get_x(), 3);
    EXPECT_EQ(red->get_y(), 4);
    EXPECT_EQ(red->get_textColor(), 0xFF0000u);
    EXPECT_EQ(red->get_defaultTextFormat().size, 9);
    EXPECT_NEAR(red->get_alpha(), 128.0 / 255.0, 1e-12);
    // With a top byte of 0 the field is fully transparent, so a colour written without its alpha
    // part gives invisible text.
    EXPECT_EQ(DebuggerUtil::createTextField(0, 0, 0x00FFFFFF)->get_alpha(), 0.0);

    const auto icon = std::make_shared<kit::BitmapData>(3, 3);
    // The very same bitmap comes back, not a copy, and null passes through.
    EXPECT_EQ(DebuggerUtil::fixSize(icon), icon);
    EXPECT_EQ(DebuggerUtil::fixSize(nullptr), nullptr);
}

TEST(TrackerProfile, TextShowsTheTwoListsButNotTheClass)
{
    // The profiles receive this class by address, so it has to outlive them.
    const core::ClassInfo someClass("game.Thing", nullptr, nullptr);
    // A list that was not given prints as null, which differs from an empty list. Extensions print
    // by class name, as the second profile shows.
    EXPECT_EQ(TrackerProfile(&someClass).toString(), "(variables: null | extensions: null)");
    const TrackerProfile full(&someClass, std::vector<std::string>{"x", "y"},
                              std::vector<const core::ClassInfo*>{&someClass});
    EXPECT_EQ(full.toString(), "(variables: [x,y] | extensions: [game.Thing])");
}

TEST(GxDebuggerLayout, ValuesKeepTheirIndexes)
{
    // The array lists the values in index order, and its six entries match the loop bound.
    // Reordering the enum breaks the index that toIndex gives.
    const GxDebuggerLayout order[] = {GxDebuggerLayout::STANDARD, GxDebuggerLayout::MICRO, GxDebuggerLayout::BIG,
                                      GxDebuggerLayout::TOP,      GxDebuggerLayout::LEFT,  GxDebuggerLayout::RIGHT};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(toIndex(order[i]), i);
}

namespace
{
// Dispatches directly on the target, so no pointer position or hit test is involved. The listeners
// have finished when this returns, which lets the tests check the result on the next line.
void send(kit::EventDispatcher& target, const char* type)
{
    kit::MouseEvent event(type);
    target.dispatchEvent(event);
}
} // namespace

TEST(GxSystemButton, HoverAndToggleAlphaCombine)
{
    int clicks = 0;
    // The last argument switches toggle mode on, in which a click changes the alpha as well as the
    // state.
    auto button = std::make_shared<GxSystemButton>(
        std::make_shared<kit::BitmapData>(4, 4), [&clicks] { ++clicks; }, true);
    send(*button, "mouseOver");
    // Hovering takes the alpha from 1.0 to 0.8. The click then sets 0.3 regardless of the hover,
    // and leaving adds the 0.2 back, giving 0.5. The tolerance absorbs floating-point rounding.
    EXPECT_NEAR(button->get_alpha(), 0.8, 1e-12);
    send(*button, "mouseDown");
    send(*button, "mouseUp");
    EXPECT_TRUE(button->toggled);
    EXPECT_NEAR(button->get_alpha(), 0.3, 1e-12) << "toggled sets the alpha outright";
    send(*button, "mouseOut");
    EXPECT_NEAR(button->get_alpha(), 0.5, 1e-12);
    EXPECT_EQ(clicks, 1);
    // The first release used up the press, so a second release finds none pending.
    send(*button, "mouseUp");
    EXPECT_EQ(clicks, 1) << "a release without a press is no click";
}

TEST(GxSystemButton, OutsideToggleModeAClickFlipsTheStateButNotTheAlpha)
{
    int clicks = 0;
    auto button = std::make_shared<GxSystemButton>(nullptr, [&clicks] { ++clicks; });
    send(*button, "mouseDown");
    send(*button, "mouseUp");
    EXPECT_TRUE(button->toggled);
    EXPECT_DOUBLE_EQ(button->get_alpha(), 1.0);
    EXPECT_EQ(clicks, 1);
}

TEST(GxSystemButton, ADisabledButtonRecordsThePressOnly)
{
    int clicks = 0;
    auto button = std::make_shared<GxSystemButton>(
        nullptr, [&clicks] { ++clicks; }, true);
    button->enabled = false;
    // While disabled, hover, leave and release have no effect, and the release does not clear the
    // recorded press either. The release sent after enabling the button therefore completes the
    // click.
    send(*button, "mouseOver");
    send(*button, "mouseDown");
    send(*button, "mouseUp");
    send(*button, "mouseOut");
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->toggled);
    EXPECT_DOUBLE_EQ(button->get_alpha(), 1.0);
    button->enabled = true;
    send(*button, "mouseUp");
    EXPECT_EQ(clicks, 1) << "the press made while disabled still counts";
}

TEST(GxSystemButton, ChangeIconKeepsOnlyTheNewIconAndAHandlerMayDestroyTheButton)
{
    const auto first = std::make_shared<kit::BitmapData>(4, 4);
    const auto second = std::make_shared<kit::BitmapData>(6, 6);
    auto button = std::make_shared<GxSystemButton>(first);
    button->changeIcon(second);
    // Exactly one child shows that the first icon was taken out. The check is fatal because child
    // 0 is read next.
    ASSERT_EQ(button->get_numChildren(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<kit::Bitmap>(button->getChildAt(0))->get_bitmapData(), second);

    int clicks = 0;
    // The handler is stored inside the button, so it captures a raw pointer. A captured shared_ptr
    // would make the button own itself until the handler was cleared.
    GxSystemButton* raw = button.get();
    button->upHandler = [raw, &clicks]
    {
        ++clicks;
        // destroy() empties upHandler while that handler is still running, so it comes last and
        // the captured counter is touched before it.
        raw->destroy();
    };
    send(*button, "mouseDown");
    send(*button, "mouseUp");
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->upHandler);
    // The shared_ptr still holds the object, so events can be sent to it after destroy(). They
    // neither click nor dim it.
    send(*button, "mouseOver");
    send(*button, "mouseDown");
    send(*button, "mouseUp");
    EXPECT_EQ(clicks, 1) << "a destroyed button no longer reacts";
    EXPECT_DOUBLE_EQ(button->get_alpha(), 1.0);
    EXPECT_EQ(button->get_numChildren(), 1) << "the icon stays a child";
}
