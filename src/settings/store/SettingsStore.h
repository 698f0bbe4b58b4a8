#pragma once

namespace quayline {
class SettingsStore;
}
