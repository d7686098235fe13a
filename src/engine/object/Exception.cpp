#include "engine/object/Exception.h"
