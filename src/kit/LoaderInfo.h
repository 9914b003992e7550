// What the root display object knows about how it was loaded; here only a placeholder the start-up writes.
#pragma once
#include <memory>

namespace kit
{
class DisplayObject;

class LoaderInfo
{
public:
    /// A new info for content (may be nullptr).
    [[nodiscard]] static std::shared_ptr<LoaderInfo> create(DisplayObject* content = nullptr);

    [[nodiscard]] DisplayObject* get_content() const { return _content; }

private:
    DisplayObject* _content = nullptr; // non-owning
};
} // namespace kit
