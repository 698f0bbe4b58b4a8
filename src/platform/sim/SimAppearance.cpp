/*
 * Both setters compare the effective scheme before and after the change, so colorSchemeChanged
 * goes out only when the result moves: a system switch hidden by an application override stays
 * silent.
 */
#include "platform/sim/SimAppearance.h"

namespace platform::sim {

void SimAppearance::setApplicationColorScheme(std::optional<ColorScheme> scheme) {
    const ColorScheme before = colorScheme();
    m_applicationScheme = scheme;
    if (colorScheme() != before) Q_EMIT colorSchemeChanged(colorScheme());
}

void SimAppearance::setSystemColorScheme(ColorScheme scheme) {
    const ColorScheme before = colorScheme();
    m_systemScheme = scheme;
    if (colorScheme() != before) Q_EMIT colorSchemeChanged(colorScheme());
}

} // namespace platform::sim
