#include "vava/GameAssets.h"
