#pragma once

// The facade lives in its own library above tracking and the Dock observers.
#include "paneforge/facade/Paneforge.h"
