#include "gx/system/frontEnds/InputFrontEnd.h"

// Every walk goes by index and re-reads the length, so a manager added during a pass is visited in it.

void InputFrontEnd::reset()
{
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->reset();
}

void InputFrontEnd::update()
{
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->update();
}

void InputFrontEnd::onFocus()
{
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->onFocus();
}

void InputFrontEnd::onFocusLost()
{
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->onFocusLost();
}

void InputFrontEnd::onStateSwitch()
{
    if (resetOnStateSwitch)
        reset();
}

void InputFrontEnd::destroy()
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i])
            list[i]->destroy();
}
