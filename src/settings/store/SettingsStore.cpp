#include "settings/store/SettingsStore.h"
