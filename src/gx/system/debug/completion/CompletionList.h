// The pop-up list through which a console offers completions: it filters its candidates by the typed
// text, ranks the matches, shows a fixed number of rows with a scroll bar, moves its highlight with the
// arrow keys and reports the choice on ENTER. It listens to the stage's "keyDown" while it lives.
#pragma once
#include "kit/Sprite.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit
{
class Event;
class EventDispatcher;
} // namespace kit
class CompletionListEntry;
class CompletionListScrollBar;

class CompletionList : public kit::Sprite
{
public:
    using Items = std::vector<std::string>;
    /// Receives an item, or nullopt when the index holds none.
    using ItemCallback = std::function<void(const std::optional<std::string>&)>;

    /// A hidden list of capacity rows (at least 1).
    explicit CompletionList(std::int32_t capacity);
    ~CompletionList() override;
    CompletionList(const CompletionList&) = delete;
    CompletionList& operator=(const CompletionList&) = delete;

    /// Opens the list at x with the candidates in list.
    void show(double x, const Items& list);
    /// Places the list so that its bottom edge lies at y.
    void setY(double y);
    /// Hides the list and clears the filter.
    void close();

    [[nodiscard]] const std::optional<std::string>& get_filter() const { return filter; }
    /// Re-filters the candidates when the value differs from the current filter.
    std::optional<std::string> set_filter(std::optional<std::string> value);

    // Steps of the list, public for its owner's tests.
    void onKeyDown(kit::Event& event);
    void updateIndices(std::int32_t delta);
    [[nodiscard]] std::int32_t bound(std::int32_t index) const;
    void updateEntries();
    void updateLabels();
    void updateSelectedItem();
    void setItems(const std::optional<Items>& list);
    [[nodiscard]] Items filterItems(const std::optional<std::string>& value) const;
    [[nodiscard]] static Items& sortItems(const std::string& value, Items& list);
    [[nodiscard]] static std::int32_t startsWithExt(const std::string& s, const std::string& start);

    ItemCallback completed;
    ItemCallback selectionChanged;
    std::function<void()> closed;

    /// Read freely; write through set_filter.
    std::optional<std::string> filter;
    std::optional<Items> items;
    std::vector<std::shared_ptr<CompletionListEntry>> entries;
    std::optional<Items> originalItems;
    std::int32_t selectedIndex = 0;
    std::int32_t lowerVisibleIndex = 0;
    std::int32_t upperVisibleIndex = 0;
    std::shared_ptr<CompletionListScrollBar> scrollBar;
    std::int32_t actualHeight = 0;

private:
    void createPopupEntries(std::int32_t amount);
    void createScrollBar();
    [[nodiscard]] std::int32_t itemCount() const;
    [[nodiscard]] std::optional<std::string> itemAt(std::int32_t index) const;

    std::weak_ptr<kit::EventDispatcher> _keyStage;
    bool _closing = false; // a close inside close (through the filter reset) stops here
};
