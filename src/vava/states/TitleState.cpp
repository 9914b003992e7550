#include "vava/states/TitleState.h"

namespace vava
{
const core::ClassInfo& TitleState::CLASS_INFO()
{
    static const core::ClassInfo info =
        core::makeClassInfo<TitleState>("vava.states.TitleState", &GxState::CLASS_INFO());
    return info;
}
} // namespace vava
