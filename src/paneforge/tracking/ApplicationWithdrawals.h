#pragma once

#include <QHash>
#include <QList>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace paneforge {

// How often each application was hidden, and each of its windows minimized: an action that brings windows back
// notes the counts when it is asked, and stops a window's step once its own count or its application's hides
// have moved, so it never undoes a hide or minimize given while it still runs, nor stops for the minimize of a
// window it does not bring back. Counted and read from any thread.
class ApplicationWithdrawals {
public:
    struct Subject {
        std::int32_t app = 0;
        std::uint32_t window = 0;
    };
    // Answers, from any thread, whether the window (one of the subjects) has been neither minimized nor its
    // application hidden since it was made.
    using Unchanged = std::function<bool(std::uint32_t window)>;

    ApplicationWithdrawals();

    void hide(std::int32_t app);
    void minimize(std::int32_t app, std::uint32_t window);
    // The application's hidden state as the workspace reports it: becoming hidden hides it.
    void noteHidden(std::int32_t app, bool hidden);
    // The application has ended: a process that takes its pid later starts afresh.
    void forget(std::int32_t app);
    Unchanged unchangedSince(const QList<Subject>& subjects) const;

private:
    struct AppCounts {
        std::uint64_t hides = 0;
        bool hidden = false;
        QHash<std::uint32_t, std::uint64_t> minimizes;
    };
    struct Noted {
        std::int32_t app = 0;
        std::uint64_t hides = 0;
        std::uint64_t minimizes = 0;
    };
    struct Counts {
        std::mutex lock;
        QHash<std::int32_t, AppCounts> apps;
    };
    // Shared with the predicates, which may outlive this object on another thread.
    std::shared_ptr<Counts> m_counts;
};

} // namespace paneforge
