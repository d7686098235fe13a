#include "game/level/ropes/ProceduralRope.h"
