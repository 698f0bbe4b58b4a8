#include "paneforge/tracking/ApplicationWithdrawals.h"

namespace paneforge {

ApplicationWithdrawals::ApplicationWithdrawals()
    : m_counts(std::make_shared<Counts>()) {}

void ApplicationWithdrawals::withdraw(std::int32_t pid) {
    std::lock_guard guard(m_counts->lock);
    ++m_counts->byPid[pid];
}

void ApplicationWithdrawals::noteHidden(std::int32_t pid, bool hidden) {
    std::lock_guard guard(m_counts->lock);
    if (!hidden) {
        m_counts->hidden.remove(pid);
        return;
    }
    // Other changes of an application already hidden are no new hide.
    if (m_counts->hidden.contains(pid)) return;
    m_counts->hidden.insert(pid);
    ++m_counts->byPid[pid];
}

ApplicationWithdrawals::Unchanged ApplicationWithdrawals::unchangedSince(const QList<std::int32_t>& pids) const {
    QHash<std::int32_t, std::uint64_t> noted;
    {
        std::lock_guard guard(m_counts->lock);
        for (std::int32_t pid : pids)
            noted.insert(pid, m_counts->byPid.value(pid));
    }
    return [counts = m_counts, noted] {
        std::lock_guard guard(counts->lock);
        for (auto it = noted.cbegin(); it != noted.cend(); ++it)
            if (counts->byPid.value(it.key()) != it.value()) return false;
        return true;
    };
}

} // namespace paneforge
