#pragma once

#include <QHash>
#include <QList>
#include <QSet>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace paneforge {

// How often each application was taken out of sight (hidden, or a window of it minimized): an action that
// brings windows back notes the counts when it is asked, and stops once one has moved, so it never undoes a
// hide or minimize given while it still runs. Counted and read from any thread.
class ApplicationWithdrawals {
public:
    // Answers, from any thread, whether none of the applications has been withdrawn since it was made.
    using Unchanged = std::function<bool()>;

    ApplicationWithdrawals();

    void withdraw(std::int32_t pid);
    // The application's hidden state as the workspace reports it: becoming hidden withdraws it.
    void noteHidden(std::int32_t pid, bool hidden);
    Unchanged unchangedSince(const QList<std::int32_t>& pids) const;

private:
    struct Counts {
        std::mutex lock;
        QHash<std::int32_t, std::uint64_t> byPid;
        QSet<std::int32_t> hidden;
    };
    // Shared with the predicates, which may outlive this object on another thread.
    std::shared_ptr<Counts> m_counts;
};

} // namespace paneforge
