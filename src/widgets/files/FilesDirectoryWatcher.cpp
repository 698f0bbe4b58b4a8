/*
 * Turns bursts of directory changes into single callbacks: each signal of the stream restarts a
 * timer, and only the timer that runs out calls back.
 */
#include "widgets/files/FilesDirectoryWatcher.h"

#include "core/DirectoryMonitor.h"

#include <QPointer>

namespace quayline {

FilesDirectoryWatcher::FilesDirectoryWatcher(platform::Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler) {}

FilesDirectoryWatcher::~FilesDirectoryWatcher() {
    stop();
}

// Stopping first drops the old timer along with the old callback, so a change seen in the previous
// folder can't reach the new callback.
void FilesDirectoryWatcher::watch(const QString& folder, std::function<void()> changed, const QString& entry,
                                  std::chrono::milliseconds debounce) {
    stop();
    m_changed = std::move(changed);
    m_debounce = debounce;
    m_stream = entry.isEmpty() ? DirectoryMonitor::watch(folder) : DirectoryMonitor::watchEntry(folder, entry);
    // Without a stream nothing can trigger changedNow, and isWatching stays false.
    if (!m_stream) return;
    connect(m_stream.get(), &DirectoryChangeStream::changed, this, &FilesDirectoryWatcher::changedNow);
}

void FilesDirectoryWatcher::stop() {
    if (m_pending) m_scheduler.cancel(m_pending);
    m_pending = 0;
    m_stream.reset();
    m_changed = {};
}

void FilesDirectoryWatcher::changedNow() {
    // With a debounce of 400 ms, changes at 0, 100 and 300 ms give one callback at about 700 ms.
    if (m_pending) m_scheduler.cancel(m_pending);
    m_pending = m_scheduler.scheduleAfterContinuous(m_debounce, [self = QPointer<FilesDirectoryWatcher>(this)] {
        if (!self || !self->m_stream) return;
        // Cleared before the callback, so that a watch or a change that follows doesn't cancel a
        // token already spent.
        self->m_pending = 0;
        if (self->m_changed) self->m_changed();
    });
}

} // namespace quayline
