/*
 * Counts hides and minimizes, and hands out predicates that compare the counts noted at their
 * creation with the current ones. Methods and predicates share one lock, which lives with the
 * counts so that both last as long as any predicate.
 */
#include "paneforge/tracking/ApplicationWithdrawals.h"

namespace paneforge {

ApplicationWithdrawals::ApplicationWithdrawals()
    : m_counts(std::make_shared<Counts>()) {}

void ApplicationWithdrawals::hide(std::int32_t app) {
    std::lock_guard guard(m_counts->lock);
    ++m_counts->apps[app].hides;
}

void ApplicationWithdrawals::minimize(std::int32_t app, std::uint32_t window) {
    std::lock_guard guard(m_counts->lock);
    ++m_counts->apps[app].minimizes[window];
}

void ApplicationWithdrawals::noteHidden(std::int32_t app, bool hidden) {
    std::lock_guard guard(m_counts->lock);
    const auto found = m_counts->apps.find(app);
    // A report of not hidden creates no entry for an unknown application; it only re-arms the next
    // hide.
    if (!hidden) {
        if (found != m_counts->apps.end()) found->hidden = false;
        return;
    }
    AppCounts& counts = found != m_counts->apps.end() ? *found : m_counts->apps[app];
    // Other changes of an application already hidden are no new hide.
    if (counts.hidden) return;
    counts.hidden = true;
    ++counts.hides;
}

void ApplicationWithdrawals::forget(std::int32_t app) {
    std::lock_guard guard(m_counts->lock);
    m_counts->apps.remove(app);
}

ApplicationWithdrawals::Unchanged ApplicationWithdrawals::unchangedSince(const QList<Subject>& subjects) const {
    QHash<std::uint32_t, Noted> noted;
    {
        std::lock_guard guard(m_counts->lock);
        for (const Subject& subject : subjects) {
            // An application or window not yet counted is noted with zeros.
            const AppCounts counts = m_counts->apps.value(subject.app);
            noted.insert(subject.window, {subject.app, counts.hides, counts.minimizes.value(subject.window)});
        }
    }
    return [counts = m_counts, noted](std::uint32_t window) {
        const auto found = noted.constFind(window);
        if (found == noted.cend()) return true;
        std::lock_guard guard(counts->lock);
        const auto app = counts->apps.constFind(found->app);
        // A forgotten application reads as zero: if 2 hides were noted, the answer is now false,
        // but if nothing had been counted it stays true.
        const std::uint64_t hides = app == counts->apps.cend() ? 0 : app->hides;
        const std::uint64_t minimizes = app == counts->apps.cend() ? 0 : app->minimizes.value(window);
        return hides == found->hides && minimizes == found->minimizes;
    };
}

} // namespace paneforge
