#pragma once

#include "platform/Platform.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <optional>

namespace quayline::test {

// A simulated desktop whose application folder holds the .desktop fixtures of
// tests/core/fixtures/applications, with a scripted process table. `clearCaches` empties the
// process-wide identity caches at both ends, so that no case sees another's answers.
template <void (*clearCaches)()> class AppIdentityWorld {
public:
    AppIdentityWorld() {
        clearCaches();
        const QDir fixtures(QStringLiteral(QUAYLINE_IDENTITY_FIXTURES));
        QDir().mkpath(applicationsFolder());
        for (const QString& name : fixtures.entryList({QStringLiteral("*.desktop")}, QDir::Files))
            QFile::copy(fixtures.filePath(name), applicationsFolder() + u'/' + name);
    }
    ~AppIdentityWorld() { clearCaches(); }

    const platform::Platform& platform() const { return desktop.platform(); }
    platform::sim::SimProcessTable& processes() const {
        return static_cast<platform::sim::SimProcessTable&>(desktop.platform().processTable());
    }
    QString applicationsFolder() const {
        return desktop.fileLocations().roots().dataHome + QStringLiteral("/applications");
    }
    QString entryPath(const QString& id) const { return applicationsFolder() + u'/' + id + QStringLiteral(".desktop"); }
    QDateTime now() const { return desktop.platform().clock().wallNow(); }

    // A running application matched to its desktop entry, as the workspace reports it.
    platform::RunningApp app(pid_t pid, const QString& id,
                             platform::ActivationPolicy policy = platform::ActivationPolicy::regular) const {
        platform::RunningApp app;
        app.pid = pid;
        app.bundleIdentifier = id;
        app.bundlePath = entryPath(id);
        app.name = id;
        app.activationPolicy = policy;
        return app;
    }
    void addRunning(const platform::RunningApp& app) { desktop.addApp(app); }
    void addProcess(pid_t pid, pid_t parent, const QString& executable, QStringList arguments = {},
                    std::optional<std::uint64_t> coalition = std::nullopt, std::optional<QDateTime> start = {}) {
        if (arguments.isEmpty()) arguments = {executable};
        processes().addProcess({pid, parent, start, arguments, executable, coalition});
    }

    platform::sim::SimDesktop desktop;
};

} // namespace quayline::test
