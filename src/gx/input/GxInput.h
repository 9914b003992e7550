// The up/down state of one key, mouse button, touch point or on-screen button. Platform events change it at
// once; the owner settles it once per update step, so every edge is seen by exactly one step.
#pragma once
#include "gx/input/GxInputStatus.h"
#include "gx/input/IGxInput.h"

#include <cstdint>

class GxInput : public IGxInput
{
public:
    /// Released, standing for id (a key code, a mouse button id, a touch point id ...).
    explicit GxInput(std::int32_t id);

    /// The input went down.
    void press();
    /// The input went up.
    void release();
    /// Settles the state once per update step; the owner calls it.
    virtual void update();
    /// Released at once, without a just-released step.
    void reset();
    /// Whether current is in state (RELEASED also holds while just released, PRESSED while just pressed);
    /// false for a value that is no state.
    [[nodiscard]] bool hasState(std::int32_t state) const;

    [[nodiscard]] bool get_justReleased() const override { return current == GxInputStatus::JUST_RELEASED; }
    [[nodiscard]] bool get_released() const override
    {
        return current == GxInputStatus::RELEASED || current == GxInputStatus::JUST_RELEASED;
    }
    [[nodiscard]] bool get_pressed() const override
    {
        return current == GxInputStatus::PRESSED || current == GxInputStatus::JUST_PRESSED;
    }
    [[nodiscard]] bool get_justPressed() const override { return current == GxInputStatus::JUST_PRESSED; }

    /// What this input stands for; the input never changes it.
    std::int32_t ID = 0;
    /// The state the game sees (a GxInputStatus value); replay writes it directly.
    std::int32_t current = GxInputStatus::RELEASED;
    /// The state before the latest change or settlement.
    std::int32_t last = GxInputStatus::RELEASED;
};
