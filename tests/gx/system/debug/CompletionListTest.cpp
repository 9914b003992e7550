// The console's completion list: filtering, ranking, scrolling with the arrow keys, ENTER and ESCAPE, and
// closing without re-entering itself.
#include "gx/system/debug/DebuggerFixture.h"

#include "gx/system/debug/completion/CompletionList.h"
#include "gx/system/debug/completion/CompletionListEntry.h"
#include "gx/system/debug/completion/CompletionListScrollBar.h"

#include "kit/Bitmap.h"
#include "kit/TextField.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using Items = CompletionList::Items;

// Keys are sent to the stage and reach the list from there, so these tests go through its real key
// handling. The constructor's argument is the number of rows on show, which stays the same however
// few items there are.
class CompletionListTest : public DebuggerFixture
{
protected:
    // Each text carries its own index, so a row's text tells which item has been scrolled into it.
    static Items numbered(int count)
    {
        Items out;
        for (int i = 0; i < count; ++i)
            out.push_back("item" + std::to_string(i));
        return out;
    }

    /// The rows' texts, top first.
    static std::vector<std::string> rows(const CompletionList& list)
    {
        // Rows without an item are kept as empty strings, so the result has one text for each row.
        std::vector<std::string> out;
        for (const auto& entry : list.entries)
            out.push_back(entry->label->get_text());
        return out;
    }

    /// The highlighted row, -1 for none.
    static int highlighted(const CompletionList& list)
    {
        // The scan goes on after a hit so that a second highlighted row fails the test instead of
        // going unseen.
        int found = -1;
        for (std::size_t i = 0; i < list.entries.size(); ++i)
            if (list.entries[i]->selected)
            {
                EXPECT_EQ(found, -1) << "one row at most";
                found = static_cast<int>(i);
            }
        return found;
    }

    void press(int keyCode) { key(kit::KeyboardEvent::KEY_DOWN, keyCode); }
};

constexpr int ENTER = 13, ESCAPE = 27, UP = 38, DOWN = 40;
} // namespace

TEST_F(CompletionListTest, FilteringIgnoresCaseAndRankingDoesNot)
{
    CompletionList list(5);
    list.show(0, {"Flag", "float", "_flip", "reflect", "gone"});
    list.set_filter(std::string("fl"));
    ASSERT_TRUE(list.items);
    // "float" starts with "fl" (2), "_flip" does after its underscores (1), "Flag" and "reflect" only contain
    // it (0), the shorter first.
    EXPECT_EQ(*list.items, (Items{"float", "_flip", "Flag", "reflect"}));
    EXPECT_EQ(rows(list), (std::vector<std::string>{"float", "_flip", "Flag", "reflect", ""}));

    list.set_filter(std::string());
    EXPECT_EQ(*list.items, (Items{"Flag", "float", "_flip", "reflect", "gone"})) << "the empty filter keeps the order";
    // Leading underscores may be skipped for a lower rank, but the letters must match in case: "X"
    // does not start with "x" here, although the filter would still let it through.
    EXPECT_EQ(CompletionList::startsWithExt("__x", "x"), 1);
    EXPECT_EQ(CompletionList::startsWithExt("X", "x"), 0);
}

TEST_F(CompletionListTest, TheArrowsScrollTheRowsWithoutWrapping)
{
    CompletionList list(5);
    list.show(0, numbered(7));
    struct Step
    {
        int key;
        int first; // item in the top row
        int row;   // highlighted row
    };
    // With seven items in five rows the top item can be at most 7 - 5 = 2. Going down, the
    // highlight first walks to row 4, then the items scroll under it until the top is 2, and the
    // seventh press changes nothing. Going up mirrors this: the highlight climbs to row 0 before
    // the items scroll back, and the last press has no effect.
    const Step steps[] = {{DOWN, 0, 1}, {DOWN, 0, 2}, {DOWN, 0, 3}, {DOWN, 0, 4}, {DOWN, 1, 4},
                          {DOWN, 2, 4}, {DOWN, 2, 4}, {UP, 2, 3},   {UP, 2, 2},   {UP, 2, 1},
                          {UP, 2, 0},   {UP, 1, 0},   {UP, 0, 0},   {UP, 0, 0}};
    int n = 0;
    for (const Step& s : steps)
    {
        SCOPED_TRACE(++n);
        press(s.key);
        EXPECT_EQ(list.lowerVisibleIndex, s.first);
        EXPECT_EQ(rows(list)[0], "item" + std::to_string(s.first));
        EXPECT_EQ(highlighted(list), s.row);
        // The selection counts through all the items, not the rows: top item 2 and row 4 give item
        // 6, the last of the seven.
        EXPECT_EQ(list.selectedIndex, s.first + s.row);
    }
}

TEST_F(CompletionListTest, FewItemsLeaveEmptyRowsAndAFullHandle)
{
    CompletionList list(5);
    list.show(0, numbered(3));
    EXPECT_EQ(rows(list), (std::vector<std::string>{"item0", "item1", "item2", "", ""}));
    // The upper index follows the number of rows, not of items: 0 + 5 - 1 = 4, although only three
    // items exist.
    EXPECT_EQ(list.upperVisibleIndex, 4);
    // Two presses reach the last item, and the other two must leave the highlight there instead of
    // moving it into an empty row.
    for (int i = 0; i < 4; ++i)
        press(DOWN);
    EXPECT_EQ(list.selectedIndex, 2);
    EXPECT_EQ(list.upperVisibleIndex, 4);
    EXPECT_DOUBLE_EQ(list.scrollBar->handle->get_scaleY(), 100);
    EXPECT_DOUBLE_EQ(list.scrollBar->handle->get_y(), 0);
}

TEST_F(CompletionListTest, TheHandleShowsThePartInView)
{
    CompletionList list(5);
    list.show(0, numbered(20));
    // Nineteen presses lead from item 0 to item 19, the last one, which then sits in the bottom
    // row: the top item is 19 - 4 = 15.
    for (int i = 0; i < 19; ++i)
        press(DOWN);
    EXPECT_EQ(list.lowerVisibleIndex, 15);
    // Five of twenty items in view make the handle 5 / 20 of 100 = 25 high, and it starts at 15 /
    // 20 of 100 = 75, so it ends exactly at the bottom.
    EXPECT_DOUBLE_EQ(list.scrollBar->handle->get_scaleY(), 25);
    EXPECT_DOUBLE_EQ(list.scrollBar->handle->get_y(), 75);
    EXPECT_EQ(list.scrollBar->get_x(), 150);
}

TEST_F(CompletionListTest, ALongTextIsCutAndTheRowKeepsThatWidth)
{
    CompletionList list(2);
    list.show(0, {std::string(60, 'W'), "a"});
    const auto& label = list.entries[0]->label;
    EXPECT_DOUBLE_EQ(label->get_width(), 150);
    // With automatic sizing off, the label no longer follows its text, which is why the short "b"
    // shown later in this row still measures 150.
    EXPECT_EQ(label->get_autoSize(), kit::TextFieldAutoSize::NONE);
    const double shortWidth = list.entries[1]->label->get_width();
    EXPECT_LT(shortWidth, 150);
    // The close is needed before showing other texts, since an open list would go on showing its
    // first items.
    list.close();
    list.show(0, {"b", "a"});
    EXPECT_DOUBLE_EQ(list.entries[0]->label->get_width(), 150) << "the cut row stays 150 wide";
    EXPECT_DOUBLE_EQ(list.entries[1]->label->get_width(), shortWidth);
}

TEST_F(CompletionListTest, EnterReportsTheChoiceBeforeClosing)
{
    CompletionList list(3);
    std::vector<std::string> calls;
    // The item is dereferenced without a check, which holds here because a row is highlighted
    // whenever ENTER is pressed on the visible list.
    list.completed = [&calls](const std::optional<std::string>& item) { calls.push_back("completed " + *item); };
    list.closed = [&calls] { calls.push_back("closed"); };
    list.show(0, {"alpha", "beta"});
    press(DOWN);
    press(ENTER);
    EXPECT_EQ(calls, (std::vector<std::string>{"completed beta", "closed"}));
    EXPECT_FALSE(list.get_visible());
    // Closing also clears the filter, so the next show does not start with the old one.
    EXPECT_FALSE(list.filter.has_value());

    press(DOWN); // hidden: nothing happens
    press(ENTER);
    EXPECT_EQ(calls.size(), 2u);
    list.show(0, {"alpha", "beta"});
    press(ESCAPE);
    EXPECT_EQ(calls.back(), "closed");
    EXPECT_FALSE(list.get_visible());
}

TEST_F(CompletionListTest, ACallbackMayLetTheListGo)
{
    // The owner drops its list when a choice is made, or when the highlight moves: the list must finish
    // handling the key on memory that is still its own.
    for (const int keyCode : {ENTER, DOWN})
    {
        // Not make_shared: the weak reference below must not keep the list's memory.
        std::shared_ptr<CompletionList> list(new CompletionList(3));
        // The variable "list" is this test's only strong reference. Once a callback resets it, the
        // weak one tells whether the list was really freed after the key.
        std::weak_ptr<CompletionList> weak = list;
        std::optional<std::string> chosen;
        bool closed = false;
        list->completed = [&](const std::optional<std::string>& item) {
            chosen = item;
            list.reset();
        };
        list->show(0, {"alpha", "beta"});
        list->closed = [&closed] { closed = true; };
        // Set only after show, so it is the key press that releases the list and not the setup.
        if (keyCode == DOWN)
            list->selectionChanged = [&list](const std::optional<std::string>&) { list.reset(); };
        press(keyCode);
        EXPECT_TRUE(weak.expired()) << keyCode << ": released once the key is handled";
        if (keyCode == ENTER)
        {
            EXPECT_EQ(chosen, std::optional<std::string>("alpha"));
            EXPECT_TRUE(closed) << "it still closes";
        }
    }
}

TEST_F(CompletionListTest, ASecondShowKeepsTheFirstItemsUntilAClose)
{
    CompletionList list(3);
    list.show(0, {"one"});
    list.show(10, {"two", "three"});
    // On an open list, show replaces the full candidate list but not the filtered one that the
    // rows are made from. The new items appear only after a close and another show.
    EXPECT_EQ(*list.originalItems, (Items{"two", "three"}));
    EXPECT_EQ(*list.items, (Items{"one"}));
    list.close();
    list.show(10, {"two", "three"});
    EXPECT_EQ(*list.items, (Items{"two", "three"}));
    list.setY(100);
    // The requested 100 is not taken as it stands: the list is held at 40.
    EXPECT_EQ(list.get_y(), 40);
}

TEST_F(CompletionListTest, AFilterThatMatchesNothingHidesTheList)
{
    CompletionList list(3);
    int closings = 0;
    std::vector<std::optional<std::string>> selections;
    list.closed = [&closings] { ++closings; };
    list.selectionChanged = [&selections](const std::optional<std::string>& item) { selections.push_back(item); };
    list.show(0, {"alpha", "beta"});
    list.set_filter(std::string("zzz"));
    EXPECT_FALSE(list.get_visible());
    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(list.items && list.items->empty());
    // Unlike a close by ENTER, hiding for want of a match keeps the filter text.
    EXPECT_EQ(list.filter, std::optional<std::string>("zzz"));
    // With nothing left to highlight, the change is reported as an empty optional, so a
    // selectionChanged callback has to cope with one.
    EXPECT_EQ(selections.back(), std::nullopt);
    EXPECT_FALSE(list.scrollBar->handle->get_visible()) << "no items, no handle";
    press(DOWN);
    press(UP);
    // The arrows are ignored while the list is hidden, so the highlight stays on the top row.
    EXPECT_EQ(highlighted(list), 0);
}

TEST_F(CompletionListTest, ClosingWithNoCandidatesEndsAtOnce)
{
    CompletionList list(3);
    int closings = 0;
    list.closed = [&closings] { ++closings; };
    list.show(0, {});
    EXPECT_FALSE(list.get_visible());
    // Showing an empty list may already have reported closings, so the count restarts to cover
    // only the explicit close.
    closings = 0;
    list.close(); // the filter is "" over no candidates: clearing it empties the items, which closes again
    EXPECT_FALSE(list.get_visible());
    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(list.items && list.items->empty());
    EXPECT_FALSE(list.filter.has_value());
    list.set_filter(std::string("x"));
    // Setting a filter on a closed list with no candidates must not bring it back.
    EXPECT_FALSE(list.get_visible());
    // Without items there is no valid index to limit 3 to, so the answer is -1.
    EXPECT_EQ(list.bound(3), -1);
}
