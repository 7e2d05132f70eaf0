#pragma once

// Every action, for code that builds them.

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/action/Bezier.h"
#include "engine/action/Blink.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Ease.h"
#include "engine/action/Fade.h"
#include "engine/action/InstantActions.h"
#include "engine/action/Move.h"
#include "engine/action/Progress.h"
#include "engine/action/Repeat.h"
#include "engine/action/Rotate.h"
#include "engine/action/Scale.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/action/Speed.h"
#include "engine/action/Tint.h"
