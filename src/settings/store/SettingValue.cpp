/*
 * Ends the observation while the object can still emit its signal.
 */
#include "settings/store/SettingValue.h"

namespace quayline {

AnySettingValue::~AnySettingValue() {
    m_observation.reset();
}

} // namespace quayline
