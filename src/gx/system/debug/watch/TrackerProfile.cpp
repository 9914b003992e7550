/*
 * Holds a class with optional lists of variable names and further classes, and renders the two
 * lists as debug text. toString() copies them into dynamic values first, so that one formatter can
 * print both.
 */
#include "gx/system/debug/watch/TrackerProfile.h"

#include "gx/util/GxStringUtil.h"
#include "gx/util/LabelValuePair.h"

#include "core/ClassRegistry.h"
#include "core/Dynamic.h"

#include <utility>

TrackerProfile::TrackerProfile(const core::ClassInfo* objectClassValue,
                               std::optional<std::vector<std::string>> variablesValue,
                               std::optional<std::vector<const core::ClassInfo*>> extensionsValue)
    : objectClass(objectClassValue), variables(std::move(variablesValue)), extensions(std::move(extensionsValue))
{
}

std::string TrackerProfile::toString() const
{
    // Stays null when there is no list, which keeps an absent list distinct from an empty one.
    core::Dynamic variableList;
    if (variables)
    {
        variableList = core::Dynamic::array();
        for (const std::string& name : *variables)
            variableList.push(name);
    }
    core::Dynamic extensionList;
    if (extensions)
    {
        extensionList = core::Dynamic::array();
        // A null class becomes a null entry, so the others keep their positions.
        for (const core::ClassInfo* extension : *extensions)
            extensionList.push(extension ? core::Dynamic(extension->name()) : core::Dynamic());
    }
    return GxStringUtil::getDebugString(
        {LabelValuePair::weak("variables", variableList), LabelValuePair::weak("extensions", extensionList)});
}
