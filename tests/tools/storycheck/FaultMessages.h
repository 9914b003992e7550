// Helpers for the validator's tests: find a fault by part of its message, and print a list of faults.
#pragma once
#include <string>
#include <vector>

/// True when one of the messages holds `part`.
inline bool hasFault(const std::vector<std::string>& faults, const std::string& part)
{
    for (const auto& fault : faults)
        if (fault.find(part) != std::string::npos)
            return true;
    return false;
}

/// The messages, one an indented line, for a failing expectation.
inline std::string joined(const std::vector<std::string>& faults)
{
    std::string text;
    for (const auto& fault : faults)
        text += "\n  " + fault;
    return text;
}
