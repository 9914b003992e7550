// Who made a controller's platform driver. Nothing in the engine decides or compares a manufacturer.
#pragma once

enum class Manufacturer
{
    GooglePepper,
    AdobeWindows,
    Unknown
};
