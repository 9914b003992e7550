// A running game whose state runs a probe in every update step, for the input suites: events go to the
// stage between frames, and the probe sees what the update steps see.
#pragma once
#include "gx/GameFixture.h"

#include "gx/GxG.h"
#include "gx/GxGame.h"
#include "gx/GxState.h"

#include <functional>
#include <memory>

class ProbeState : public GxState
{
public:
    void update(double elapsed) override
    {
        GxState::update(elapsed);
        ++updates;
        if (probe)
            probe();
    }

    static const core::ClassInfo& CLASS_INFO()
    {
        static const core::ClassInfo info = core::makeClassInfo<ProbeState>("test.ProbeState", &GxState::CLASS_INFO());
        return info;
    }
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    /// Run by every update step of every probe state.
    static inline std::function<void()> probe;
    static inline int updates = 0;
};

class InputFixture : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ProbeState::probe = nullptr;
        ProbeState::updates = 0;
        startGame(&ProbeState::CLASS_INFO());
        step();
    }

    void TearDown() override
    {
        ProbeState::probe = nullptr;
        GameFixture::TearDown();
    }

    /// One frame that runs exactly one update step.
    void step()
    {
        const int before = ProbeState::updates;
        frame(17);
        ASSERT_EQ(ProbeState::updates, before + 1) << "one update step per frame";
    }

    kit::Stage& stage() { return *kit::Lib::stage(); }
    void dispatch(kit::Event& event) { stage().dispatchEvent(event); }
};
