#pragma once

#include "core/SpringMotion.h"

namespace quayline {

using DockSlideSpring = SpringMotion;

} // namespace quayline
