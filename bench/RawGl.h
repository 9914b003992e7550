// What the benchmarks' hand-written GL counterparts share: the timing helpers and the program a plain
// renderer would write, the texture chosen per vertex by a unit number when there are several pictures.
#pragma once
#include "kit/GL.h"

#include <chrono>
#include <string>
#include <vector>

namespace bench
{
[[nodiscard]] double msSince(std::chrono::steady_clock::time_point start);
/// The middle value (the mean of the two middle ones for an even count); 0 for none.
[[nodiscard]] double median(std::vector<double> values);
/// Compiles or exits with the driver's message: a benchmark has no way on without its program.
[[nodiscard]] kit::GLShader compile(unsigned type, const std::string& source);

/// Attributes aPosition, aTexCoord, aColor and, for more than one picture, aUnit; samplers uTexture0.. bound to
/// units 0..; positions in pixels of a 1920 x 1080 frame.
struct RawProgram
{
    kit::GLProgram program;
    int position = -1, texCoord = -1, color = -1, unit = -1;
};
/// Linked and in use, its samplers set.
[[nodiscard]] RawProgram makeRawProgram(int pictures);
} // namespace bench
