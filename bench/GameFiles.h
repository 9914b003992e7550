// The game reads its manifest and story files relative to the folder it runs in, which the build fills beside
// the benchmarks (build/test). Started anywhere else the game cannot start: a benchmark would measure a screen
// that never comes, or wait for a game that never ends.
#pragma once

namespace bench
{
/// Checks the manifest and the story files as the game does before it starts. On a fault prints one line on
/// standard error, "<program>: <fault> (...)", saying where the benchmarks run from, and returns false.
[[nodiscard]] bool gameFilesFound(const char* program);
} // namespace bench
