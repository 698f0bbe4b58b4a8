#pragma once

// The spring now lives in core, where the settings kit can use it too.
#include "core/SpringValueAnimation.h"
