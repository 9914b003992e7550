/*
 * Keeps three layers in step: the candidates handed to show, the filtered and ranked items drawn
 * from them, and a window of rows over those items. A new filter runs through filterItems and
 * sortItems into setItems, which puts selection and window back at the top; the arrow keys move
 * both through updateIndices. Either way updateEntries then redraws labels, highlight and scroll
 * bar and reports the selection. An empty result closes the list.
 */
#include "gx/system/debug/completion/CompletionList.h"

#include "gx/system/debug/completion/CompletionListEntry.h"
#include "gx/system/debug/completion/CompletionListScrollBar.h"

#include "kit/KeyboardEvent.h"
#include "kit/Lib.h"
#include "kit/Stage.h"

#include <algorithm>

namespace
{
using Listener = kit::EventDispatcher::Listener;

// Changes A to Z only: 'Q' (81) becomes 81 - 65 + 97 = 113, 'q'. Other bytes pass through, so
// UTF-8 text stays intact, but accented letters still match by case.
std::string lowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}
} // namespace

CompletionList::CompletionList(std::int32_t capacity)
{
    set_visible(false);
    const std::int32_t rows = std::max(capacity, 1);
    upperVisibleIndex = rows - 1;
    // Needed before createScrollBar, which sizes its track by it; three rows give 3 * 20 = 60.
    actualHeight = rows * CompletionListEntry::HEIGHT;
    createPopupEntries(rows);
    createScrollBar();
    updateSelectedItem();
    if (kit::Stage* stage = kit::Lib::stage())
    {
        // Held weakly, so the destructor can tell whether the stage still exists before removing
        // the listener.
        _keyStage = stage->weak_from_this();
        stage->addEventListener(kit::KeyboardEvent::KEY_DOWN, Listener::bind(this, &CompletionList::onKeyDown));
    }
}

CompletionList::~CompletionList()
{
    if (const auto stage = _keyStage.lock())
        stage->removeEventListener(kit::KeyboardEvent::KEY_DOWN, Listener::bind(this, &CompletionList::onKeyDown));
}

void CompletionList::createPopupEntries(std::int32_t amount)
{
    for (std::int32_t i = 0; i < amount; ++i)
    {
        auto entry = std::make_shared<CompletionListEntry>();
        entries.push_back(entry);
        addChild(entry);
        entry->set_y(CompletionListEntry::HEIGHT * i);
    }
}

void CompletionList::createScrollBar()
{
    scrollBar = std::make_shared<CompletionListScrollBar>(CompletionListEntry::WIDTH, 0, 5, actualHeight);
    addChild(scrollBar);
}

std::int32_t CompletionList::itemCount() const
{
    return items ? static_cast<std::int32_t>(items->size()) : 0;
}

std::optional<std::string> CompletionList::itemAt(std::int32_t index) const
{
    if (index < 0 || index >= itemCount())
        return std::nullopt;
    return (*items)[static_cast<std::size_t>(index)];
}

void CompletionList::show(double x, const Items& list)
{
    set_visible(true);
    set_x(x);
    originalItems = list;
    // While the filter is null, as at the start, the empty string counts as a change and loads
    // every candidate of the new list.
    set_filter(std::string());
    updateEntries();
}

void CompletionList::setY(double y)
{
    set_y(y - actualHeight);
}

void CompletionList::close()
{
    // Clearing the filter can empty the items, which closes again: that inner close has nothing left to do.
    if (_closing)
        return;
    _closing = true;
    set_visible(false);
    set_filter(std::nullopt);
    _closing = false;
    // Called once per outer close, after the guard is lifted; closing a list that is already
    // hidden reports too.
    if (closed)
        closed();
}

std::optional<std::string> CompletionList::set_filter(std::optional<std::string> value)
{
    if (value == filter)
        return value;
    setItems(filterItems(value));
    // Stored after setItems, so a selectionChanged callback fired on the way still reads the old
    // filter. When nothing matched, this also replaces the null that close has set.
    filter = value;
    return value;
}

void CompletionList::setItems(const std::optional<Items>& list)
{
    if (!list)
        return;
    if (list->empty())
        close();
    // An empty list is stored even after close, replacing whatever the filter reset brought in.
    items = list;
    selectedIndex = 0;
    lowerVisibleIndex = 0;
    upperVisibleIndex = static_cast<std::int32_t>(entries.size()) - 1;
    updateEntries();
}

// Matches anywhere in a candidate, ignoring ASCII case. An empty or null value is found at
// position 0 of each string and so keeps them all.
CompletionList::Items CompletionList::filterItems(const std::optional<std::string>& value) const
{
    const std::string wanted = lowerAscii(value.value_or(std::string()));
    Items kept;
    if (originalItems)
        for (const std::string& candidate : *originalItems)
            if (lowerAscii(candidate).find(wanted) != std::string::npos)
                kept.push_back(candidate);
    return sortItems(value.value_or(std::string()), kept);
}

// Sorts in place: higher startsWithExt score first, then the shorter string; ties keep their order
// because the sort is stable. For "al", "alpha" (2) precedes "_alpha" (1) and "scale" (0). "Alpha"
// also scores 0, as the scoring minds case.
CompletionList::Items& CompletionList::sortItems(const std::string& value, Items& list)
{
    if (value.empty())
        return list;
    std::stable_sort(list.begin(), list.end(),
                     [&value](const std::string& a, const std::string& b)
                     {
                         const std::int32_t scoreA = startsWithExt(a, value);
                         const std::int32_t scoreB = startsWithExt(b, value);
                         if (scoreA != scoreB)
                             return scoreA > scoreB;
                         return a.size() < b.size();
                     });
    return list;
}

std::int32_t CompletionList::startsWithExt(const std::string& s, const std::string& start)
{
    if (s.starts_with(start))
        return 2;
    // For "__get" and start "get" the first kept position is 2, and the rest scores 1. A name of
    // underscores alone leaves an empty rest, which scores 0.
    const std::size_t firstKept = s.find_first_not_of('_');
    const std::string_view rest =
        firstKept == std::string::npos ? std::string_view() : std::string_view(s).substr(firstKept);
    return rest.starts_with(start) ? 1 : 0;
}

void CompletionList::updateEntries()
{
    updateLabels();
    updateSelectedItem();
    scrollBar->updateHandle(lowerVisibleIndex, itemCount(), static_cast<std::int32_t>(entries.size()));
}

void CompletionList::updateLabels()
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i]->setItem(itemAt(lowerVisibleIndex + static_cast<std::int32_t>(i)).value_or(std::string()));
}

void CompletionList::updateSelectedItem()
{
    for (const auto& entry : entries)
        entry->set_selected(false);
    const std::int32_t row = selectedIndex - lowerVisibleIndex;
    if (row >= 0 && row < static_cast<std::int32_t>(entries.size()))
        entries[static_cast<std::size_t>(row)]->set_selected(true);
    // Fires on each refresh, even if the selection has not moved; with no items it passes nullopt.
    if (selectionChanged)
        selectionChanged(itemAt(selectedIndex));
}

// The upper test comes second, so an empty list gives -1, which itemAt turns into nullopt.
std::int32_t CompletionList::bound(std::int32_t index) const
{
    const std::int32_t upper = itemCount() - 1;
    if (index < 0)
        index = 0;
    if (index > upper)
        index = upper;
    return index;
}

// The window follows only when the selection leaves it. With 10 rows, 25 items, selection 0 and
// delta 20, the selection becomes 20 and the window clamps to 20 to 24; the last branch then pulls
// its lower end back to 25 - 10 = 15, so all rows stay filled.
void CompletionList::updateIndices(std::int32_t delta)
{
    selectedIndex = bound(selectedIndex + delta);
    if (lowerVisibleIndex <= selectedIndex && selectedIndex <= upperVisibleIndex)
        return;
    lowerVisibleIndex = bound(lowerVisibleIndex + delta);
    upperVisibleIndex = bound(upperVisibleIndex + delta);
    const std::int32_t count = itemCount();
    const auto rows = static_cast<std::int32_t>(entries.size());
    // Clamped indices lie at most count - 1 apart, so this holds only for an empty list, where
    // both are -1; going on would set the lower index to -rows.
    if (upperVisibleIndex - lowerVisibleIndex == count)
        return;
    if (lowerVisibleIndex == 0)
        upperVisibleIndex = rows - 1;
    else if (upperVisibleIndex == count - 1)
        lowerVisibleIndex = count - rows;
}

void CompletionList::onKeyDown(kit::Event& event)
{
    if (!get_visible())
        return;
    // A callback may let the list go (its owner drops it on a choice); the list lives until the key is handled.
    const std::shared_ptr<kit::EventDispatcher> keepAlive = weak_from_this().lock();
    const auto* key = dynamic_cast<const kit::KeyboardEvent*>(&event);
    // An event of another type counts as key 0 and merely refreshes the list.
    const int code = key ? key->keyCode : 0;
    switch (code)
    {
    case 13:
        // Reported before close, whose filter reset can put selectedIndex back to 0.
        if (completed)
            completed(itemAt(selectedIndex));
        close();
        break;
    case 27:
        close();
        break;
    case 38:
        updateIndices(-1);
        updateEntries();
        break;
    case 40:
        updateIndices(1);
        updateEntries();
        break;
    default:
        updateEntries();
        break;
    }
}
