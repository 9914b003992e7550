// The debugger's console front end. The console is never built in this program, so it keeps its two
// settings and accepts registrations without doing anything with them.
#pragma once
#include "core/Dynamic.h"

#include <string>
#include <string_view>

namespace core
{
class ClassInfo;
}

class ConsoleFrontEnd
{
public:
    /// Whether the console pauses the game while it is open; nothing reads it.
    bool autoPause = true;
    /// Whether the game runs one step after each console command; nothing reads it.
    bool stepAfterCommand = true;

    /// A field by name ("autoPause", "stepAfterCommand"); null for another name.
    [[nodiscard]] core::Dynamic getProperty(std::string_view name) const
    {
        if (name == "autoPause")
            return autoPause;
        if (name == "stepAfterCommand")
            return stepAfterCommand;
        return {};
    }
    /// Writes a field by name; false for another name or a value that is not a Bool.
    bool setProperty(std::string_view name, const core::Dynamic& value)
    {
        if (!value.isBool())
            return false;
        if (name == "autoPause")
            autoPause = value.asBool();
        else if (name == "stepAfterCommand")
            stepAfterCommand = value.asBool();
        else
            return false;
        return true;
    }

    void registerFunction(const std::string& /*alias*/, const core::Dynamic& /*function*/) {}
    void registerObject(const std::string& /*alias*/, const void* /*object*/) {}
    void registerClass(const core::ClassInfo* /*objectClass*/) {}
};
