// The tool that selects the game object under the pointer on a press or a release: alone, or added to the
// selection with Control held.
#pragma once
#include "gx/system/debug/interaction/tools/Tool.h"

#include <memory>

class GxObject;
class GxPoint;
class IGxTypedGroup;

class Pointer : public Tool
{
public:
    Tool* init(Interaction* brain) override;
    void update() override;

    /// The topmost visible, existing sprite of the group (searched into sub-groups) under the point.
    [[nodiscard]] std::shared_ptr<GxObject> pinpointItemInGroup(const IGxTypedGroup& members, GxPoint* point);
    void handleItemClick(const std::shared_ptr<GxObject>& item);
};
