/*
 * Resets the static registry at two depths: release drops only the shared handles, while
 * resetForTests calls it and then restores the plain values. An object released here lives on
 * while another holder keeps it.
 */
#include "vava/Reg.h"

#include "vava/util/FortuneTeller.h"
#include "vava/util/StatsUtil.h"

#include "gx/system/GxSound.h"
#include "gx/util/GxSave.h"

namespace vava
{
void Reg::release()
{
    masterSave.reset();
    musicTitle.reset();
    musicGameLayer01.reset();
    musicGameLayer02.reset();
    musicEnd.reset();
    fortuneTeller.reset();
    stats.reset();
}

void Reg::resetForTests()
{
    release();
    // From here on the values repeat the initialisers in Reg.h; change both together.
    musicVolume = 100;
    soundVolume = 100;
    resolution = 0;
    singlePlayer = true;
    playerTwoTurn = false;
    switchPlayer = false;
    playerOne.clear();
    playerTwo.clear();
    curPlayer.clear();
    lastHoverRegion.clear();
    pigsChoices.clear();
    vavaChoices.clear();
    curDay = 1;
    turnsTaken = 0;
    openedNewspaper = false;
    decorationHover = false;
    dirtyResolution = false;
    dragging = false;
    fullScreen = false;
    paused = false;
    introPlayer = false;
    inStoryState = false;
}
} // namespace vava
