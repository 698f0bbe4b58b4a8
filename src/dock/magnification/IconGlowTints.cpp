/*
 * Keeps at most one colour per identifier and emits tintChanged only after the store has changed,
 * so a slot that calls tint() reads the new value.
 */
#include "dock/magnification/IconGlowTints.h"

namespace quayline {

std::optional<QColor> IconGlowTints::tint(const QString& id) const {
    const auto found = m_tints.constFind(id);
    if (found == m_tints.constEnd()) return std::nullopt;
    return *found;
}

void IconGlowTints::setTint(const QString& id, std::optional<QColor> tint) {
    if (this->tint(id) == tint) return;
    if (tint)
        m_tints.insert(id, *tint);
    else
        m_tints.remove(id);
    Q_EMIT tintChanged(id);
}

} // namespace quayline
