#include "game/presentation/camera/AvatarCameraMarker.h"
