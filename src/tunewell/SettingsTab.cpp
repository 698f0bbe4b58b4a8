/*
 * Hashes sidebar tabs and assembles lists of them piece by piece.
 */
#include "tunewell/SettingsTab.h"

#include <QHashFunctions>

namespace tunewell {

size_t qHash(const SettingsTab& tab, size_t seed) {
    // Takes the same four fields as operator==, so equal tabs hash alike.
    return qHashMulti(seed, tab.id, tab.title, tab.icon, tab.isDanger);
}

SettingsTabBuilder& SettingsTabBuilder::add(const QList<SettingsTab>& piece) {
    m_tabs.append(piece);
    return *this;
}

// The piece is called only when the condition holds.
SettingsTabBuilder& SettingsTabBuilder::addIf(bool condition, const std::function<QList<SettingsTab>()>& piece) {
    if (condition && piece) m_tabs.append(piece());
    return *this;
}

} // namespace tunewell
