// A user value for one float uniform of a post-processing pass.
#pragma once
#include <cstdint>

struct Uniform
{
    /// The uniform's location in the pass's program; -1 for a name the program does not have.
    std::int32_t id = -1;
    double value = 0;
};
