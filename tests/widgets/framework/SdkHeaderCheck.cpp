// The installed SDK header must build on Qt's headers alone.
#include "QuaylineWidgetProvider.h"

static_assert(quayline::sdk::QuaylineWidgetProvider::memberCount > 0);
