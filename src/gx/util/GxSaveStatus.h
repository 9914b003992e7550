// The outcome of a save slot's flush.
#pragma once

enum class GxSaveStatus
{
    SUCCESS = 0,
    PENDING = 1,
    ERROR = 2
};
