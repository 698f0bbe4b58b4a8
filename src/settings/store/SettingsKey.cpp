/*
 * Gives the domain a callback for the key's default rather than an encoded value.
 */
#include "settings/store/SettingsKey.h"

#include "platform/PreferencesDomain.h"

namespace quayline {

void AnySettingsKey::registerIn(platform::PreferencesDomain& domain) const {
    domain.registerDefaultOnce(m_name, [this] { return storedDefault(); });
}

} // namespace quayline
