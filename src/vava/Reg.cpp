#include "vava/Reg.h"

#include "vava/util/FortuneTeller.h"
#include "vava/util/StatsUtil.h"

#include "gx/system/GxSound.h"
#include "gx/util/GxSave.h"

namespace vava
{
void Reg::resetForTests()
{
    masterSave.reset();
    musicTitle.reset();
    musicGameLayer01.reset();
    musicGameLayer02.reset();
    musicEnd.reset();
    musicVolume = 100;
    soundVolume = 100;
    fortuneTeller.reset();
    resolution = 0;
    stats.reset();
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
