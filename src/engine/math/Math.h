#pragma once
// Everything of the engine's maths in one include.
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Gradient.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vector.h"
