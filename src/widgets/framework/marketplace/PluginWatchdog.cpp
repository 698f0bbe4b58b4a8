#include "widgets/framework/marketplace/PluginWatchdog.h"

#include "widgets/framework/marketplace/PluginCrashGuard.h"
#include "widgets/framework/marketplace/PluginCrashHandler.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace quayline {

PluginWatchdog::PluginWatchdog(QString markerPath, Limits limits)
    : m_markerPath(QFile::encodeName(markerPath))
    , m_limits(limits) {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        const QStringList arguments = application->arguments();
        for (const QString& argument : arguments)
            m_arguments.push_back(QFile::encodeName(argument).toStdString());
    }
    if (m_arguments.empty()) m_arguments.push_back("/proc/self/exe");
    // Read once and taken out, so that what this copy starts counts on from here.
    m_restarts = qEnvironmentVariableIntValue(restartCountVariable);
    qunsetenv(restartCountVariable);
}

PluginWatchdog::~PluginWatchdog() {
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void PluginWatchdog::setOverrunAction(OverrunAction action) {
    const std::lock_guard lock(m_mutex);
    m_action = std::move(action);
}

std::size_t PluginWatchdog::residentBytes() {
    // Read with plain calls: this runs on the watchdog's thread beside plug-in code.
    const int descriptor = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return 0;
    char text[128] = {};
    const ssize_t count = read(descriptor, text, sizeof text - 1);
    close(descriptor);
    if (count <= 0) return 0;
    unsigned long size = 0, resident = 0;
    if (std::sscanf(text, "%lu %lu", &size, &resident) != 2) return 0;
    return std::size_t(resident) * std::size_t(sysconf(_SC_PAGESIZE));
}

void PluginWatchdog::watch(const QString& bundlePath) {
    const std::size_t baseline = residentBytes();
    {
        const std::lock_guard lock(m_mutex);
        m_watched = QFile::encodeName(bundlePath);
        m_baseline = baseline;
        m_deadline = std::chrono::steady_clock::now() + m_limits.deadline;
        ++m_round;
        if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
    }
    m_changed.notify_all();
}

void PluginWatchdog::stop() {
    const std::lock_guard lock(m_mutex);
    m_watched.reset();
}

void PluginWatchdog::run() {
    std::unique_lock lock(m_mutex);
    while (!m_ending) {
        if (!m_watched) {
            m_changed.wait(lock, [this] { return m_ending || m_watched.has_value(); });
            continue;
        }
        const unsigned round = m_round;
        m_changed.wait_for(lock, m_limits.samplingInterval, [&] { return m_ending || m_round != round || !m_watched; });
        if (m_ending || !m_watched || m_round != round) continue;
        const std::size_t baseline = m_baseline;
        const auto now = std::chrono::steady_clock::now();
        const bool late = now >= m_deadline;
        lock.unlock();
        const std::size_t resident = residentBytes();
        lock.lock();
        // The call may have returned while the figures were read.
        if (m_ending || !m_watched || m_round != round) continue;
        const bool grown = resident > baseline && resident - baseline > m_limits.memoryGrowth;
        if (!late && !grown) continue;
        // A crash in the call is being reported: the process ends as that report ends, the marker naming the crash,
        // however much the report maps in and for as long as a report may take; one that takes longer has hung.
        if (PluginCrashHandler::isEndingTheProcess() && now < m_deadline + m_limits.crashReport) continue;
        // Still holding the lock: a call that returns now waits in stop(), and cannot take the marker away between
        // its writing and the restart, nor go on as if nothing had been decided.
        const QByteArray bundle = *m_watched;
        if (m_action)
            m_action(bundle, late ? Overrun::deadline : Overrun::memory);
        else
            overrun(bundle, late ? Overrun::deadline : Overrun::memory);
        m_watched.reset();
    }
}

void PluginWatchdog::overrun(const QByteArray& bundlePath, Overrun overrun) {
    const PluginCrashGuard::Reason reason =
        overrun == Overrun::deadline ? PluginCrashGuard::Reason::deadline : PluginCrashGuard::Reason::memory;
    PluginCrashGuard::writeMarker(m_markerPath.constData(), bundlePath.constData(), reason);
    const char* what = overrun == Overrun::deadline ? "did not return in time" : "grew the process past its bound";
    std::fprintf(stderr, "Quayline: the widget bundle %s %s while it was starting; starting anew without it\n",
                 bundlePath.constData(), what);
    restartOrExit();
}

void PluginWatchdog::restartOrExit() {
    if (m_restarts < maximumRestarts) {
        const std::string count = std::string(restartCountVariable) + '=' + std::to_string(m_restarts + 1);
        std::vector<char*> environment;
        const std::size_t nameLength = std::strlen(restartCountVariable);
        for (char** entry = environ; entry && *entry; ++entry)
            if (std::strncmp(*entry, restartCountVariable, nameLength) != 0 || (*entry)[nameLength] != '=')
                environment.push_back(*entry);
        environment.push_back(const_cast<char*>(count.c_str()));
        environment.push_back(nullptr);
        std::vector<char*> arguments;
        for (const std::string& argument : m_arguments)
            arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        // Nothing this copy holds open (its X connection, its bus, its lock) passes to the next one.
        syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
        execve("/proc/self/exe", arguments.data(), environment.data());
    }
    std::fflush(stderr);
    _exit(70);
}

} // namespace quayline
