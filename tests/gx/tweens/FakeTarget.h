// A tween target with named numbers, a log of every write, read-only names and a non-numeric one.
#pragma once
#include "core/NumericProperties.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class FakeTarget : public core::NumericProperties
{
public:
    std::optional<double> getNumericProperty(std::string_view name) override
    {
        // Answered before the map is searched, so an entry of this name in values would not be
        // read.
        if (name == "visible")
            return std::nan("");
        const auto it = values.find(std::string(name));
        if (it == values.end())
            return std::nullopt;
        return it->second;
    }

    bool setNumericProperty(std::string_view name, double value) override
    {
        const std::string key(name);
        // Unknown names are refused, not inserted, so a test must seed values first. A refused
        // write changes neither the map nor the log.
        if (readOnly.count(key) != 0 || values.count(key) == 0)
            return false;
        values[key] = value;
        writes.emplace_back(key, value);
        return true;
    }

    bool isPropertyTargetDestroyed() const override { return destroyed; }

    std::map<std::string, double> values;
    std::set<std::string> readOnly;
    std::vector<std::pair<std::string, double>> writes;
    // Reads and writes ignore this flag, so a write logged after it is set shows that the caller
    // did not ask.
    bool destroyed = false;
};
