#include "game/fx/quality/DialogTestVariant.h"
