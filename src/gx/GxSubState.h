// A state opened on top of another one (a pause menu, a dialog, a banner), drawn over a background colour
// that covers every camera. It belongs to its parent state until it is closed.
#pragma once
#include "gx/GxState.h"

#include <cstdint>
#include <functional>
#include <memory>

class GxBGSprite;

class GxSubState : public GxState
{
public:
    /// bgColor is 32-bit ARGB; the default 0 is fully transparent. Create sub-states with std::make_shared.
    explicit GxSubState(std::uint32_t bgColor = 0);

    /// The background, then the state.
    void draw() override;
    /// Asks the parent to close this sub-state when it is the parent's open one; otherwise nothing.
    void close();
    /// The state destroy, then the background sprite is destroyed and the parent and callback dropped.
    void destroy() override;

    [[nodiscard]] std::uint32_t get_bgColor() const override { return _bgColor; }
    /// Writes the colour, alpha included, into the background pixel.
    std::uint32_t set_bgColor(std::uint32_t value) override;

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }
    [[nodiscard]] std::shared_ptr<GxState> get_parentState() const { return _parentState.lock(); }
    [[nodiscard]] const std::shared_ptr<GxBGSprite>& get_bgSprite() const { return _bgSprite; }

    /// Called when the sub-state is closed or replaced.
    std::function<void()> closeCallback;

private:
    friend class GxState;

    std::shared_ptr<GxBGSprite> _bgSprite;
    std::weak_ptr<GxState> _parentState; // set each time it is installed; not owned
    std::uint32_t _bgColor = 0;
    bool _created = false;
};
