// One seed fixes every random source a whole game draws from: the computer's shuffle of the regions, the
// regions' shuffles of their side events, the fortune decks and the engine's generator (the computer's
// choices, the typewriter's step times, a tie between endings). Each source has a stream of its own, so a
// change in how often one draws leaves the others' draws as they were.
#pragma once
#include <cstdint>

namespace support
{
class GameSeed
{
public:
    /// Installs the seeded sources of the game's rules.
    explicit GameSeed(std::uint32_t seed);
    /// Puts the program's own sources back.
    ~GameSeed();
    GameSeed(const GameSeed&) = delete;
    GameSeed& operator=(const GameSeed&) = delete;

    /// Seeds the engine's generator. The game object draws a fresh seed when it starts, so this comes after
    /// the game has started (after the GameDriver is made).
    void seedEngine() const;

    [[nodiscard]] std::uint32_t seed() const { return _seed; }

private:
    std::uint32_t _seed;
};
} // namespace support
