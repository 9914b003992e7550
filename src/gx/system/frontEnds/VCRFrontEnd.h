// Two flags with which the frame loop can be frozen and advanced frame by frame. Nothing in the game pauses
// it; the game object only reads the flags.
#pragma once

class VCRFrontEnd
{
public:
    /// Freezes the frame loop, showing the system cursor unless the mouse already uses it.
    void pause();
    /// Unfreezes the frame loop, hiding the system cursor again unless the mouse uses it.
    void resume();
    [[nodiscard]] bool get_paused() const { return _paused; }

    /// While frozen, run one more frame; the game object clears it when it does.
    bool stepRequested = false;

private:
    bool _paused = false;
};
