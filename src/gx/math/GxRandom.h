// The engine's seedable random generator: state = state * 48271 mod (2^31 - 1). For a given seed every
// operation gives the same results in the same order, so the draws each one makes are fixed.
#pragma once
#include "core/Number.h"

#include <cstdint>
#include <optional>
#include <vector>

class GxRandom
{
public:
    static constexpr double MULTIPLIER = 48271.0;
    static constexpr std::int32_t MODULUS = 2147483647;
    /// Candidates drawn before an exclusion list that leaves (almost) nothing free stops the search.
    static constexpr std::int32_t MAX_EXCLUDE_DRAWS = 1000;

    /// Seeded with rangeBound(seed), or from the platform's random source when no seed is given.
    explicit GxRandom(std::optional<std::int32_t> seed = {});

    /// value clamped to [1, 2147483646].
    [[nodiscard]] static std::int32_t rangeBound(std::int32_t value);

    /// A fresh seed from the platform's random source; the sequence restarts from it.
    std::int32_t resetInitialSeed();
    /// One draw: the next state, an integer value in [1, 2147483646].
    double generate();

    /// An integer in [min(min, max), max(min, max)], never one of excludes. With the defaults and no excludes it
    /// is the raw state. Equal bounds give min without a draw. (`int` is a keyword.)
    std::int32_t int_(std::int32_t min = 0, std::int32_t max = 2147483647,
                      const std::vector<std::int32_t>* excludes = nullptr);
    /// A double between min and max (bounds in either order), never one of excludes; equal bounds give min without a
    /// draw. (`float` is a keyword.)
    double float_(double min = 0, double max = 1, const std::vector<double>* excludes = nullptr);
    /// Normally distributed; every second call returns the spare of the pair drawn before, without a draw.
    double floatNormal(double mean = 0, double deviation = 1);
    /// True with chance percent; always one draw. (`bool` is a keyword.)
    bool bool_(double chance = 50);
    /// 1 with chance percent, else -1.
    std::int32_t sign(double chance = 50);
    /// An index chosen with probability proportional to its weight; 0 when nothing is chosen.
    std::int32_t weightedPick(const std::vector<double>& weights);

    /// A member of objects between startIndex and endIndex (inclusive, clamped), picked by weights (all 1
    /// when null); an empty value (null) for an empty list, without a draw.
    template <typename T>
    T getObject(const std::vector<T>& objects, const std::vector<double>* weights = nullptr,
                std::int32_t startIndex = 0, std::optional<std::int32_t> endIndex = {})
    {
        if (objects.empty())
            return T{};
        const auto count = static_cast<std::int32_t>(objects.size());
        std::vector<double> ones;
        if (weights == nullptr)
        {
            ones.assign(objects.size(), 1.0);
            weights = &ones;
        }
        std::int32_t end = endIndex.value_or(count - 1);
        startIndex = clampIndex(startIndex, count - 1);
        end = clampIndex(end, count - 1);
        if (end < startIndex)
            std::swap(startIndex, end);
        const auto lastWeight = static_cast<std::int32_t>(weights->size()) - 1;
        if (end > lastWeight)
            end = lastWeight;
        _arrayFloatHelper.clear();
        for (std::int32_t i = startIndex; i <= end; ++i)
            _arrayFloatHelper.push_back((*weights)[static_cast<std::size_t>(i)]);
        const std::int32_t picked = startIndex + weightedPick(_arrayFloatHelper);
        return objects[static_cast<std::size_t>(picked)];
    }

    /// A random ARGB colour: red, then green and blue (equal to red when grey), then alpha (unless given),
    /// each drawn between the channels of min and max (0 and 255 when absent).
    std::uint32_t color(std::optional<std::uint32_t> min = {}, std::optional<std::uint32_t> max = {},
                        std::optional<std::int32_t> alpha = {}, bool grey = false);

    [[nodiscard]] std::int32_t get_initialSeed() const { return _initialSeed; }
    /// Stores rangeBound(seed) and restarts the sequence from it.
    std::int32_t set_initialSeed(std::int32_t seed);
    [[nodiscard]] std::int32_t get_currentSeed() const { return core::toInt32(internalSeed); }
    /// Moves the state to rangeBound(seed); the initial seed stays.
    std::int32_t set_currentSeed(std::int32_t seed);

    /// The generator's state, always an integer value in [1, 2147483646].
    double internalSeed = 1;

    /// The weight slice the last getObject built.
    static inline std::vector<double> _arrayFloatHelper;

private:
    [[nodiscard]] static std::int32_t clampIndex(std::int32_t index, std::int32_t last)
    {
        return index < 0 ? 0 : (index > last ? last : index);
    }
    [[nodiscard]] std::int32_t drawChannel(std::optional<std::uint32_t> min, std::optional<std::uint32_t> max,
                                           int shift);

    std::int32_t _initialSeed = 1;
    bool _hasFloatNormalSpare = false;
    double _floatNormalRand1 = 0;
    double _floatNormalRand2 = 0;
    double _twoPI = 6.283185307179586;
    double _floatNormalRho = 0;
};
