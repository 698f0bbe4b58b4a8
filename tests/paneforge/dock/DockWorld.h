#pragma once

#include "paneforge/dock/DockAXObserver.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSystemDock.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace paneforge::test {

using namespace std::chrono_literals;

// A simulated desktop with a running Dock and the shared Dock observer.
class DockWorld : public ::testing::Test {
protected:
    DockWorld() {
        desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}});
        dockPID = dock().launch();
        desktop.settle();
    }
    ~DockWorld() override {
        desktop.accessibility().setCallObserver({});
        desktop.settle();
    }

    platform::sim::SimSystemDock& dock() { return desktop.systemDock(); }

    // An application with a desktop entry (its bundle) and its Dock tile address.
    platform::RunningApp addApp(pid_t pid, const QString& identifier, const QString& name) {
        const QString folder = desktop.fileLocations().roots().dataHome + QStringLiteral("/applications");
        QDir().mkpath(folder);
        const QString path = folder + u'/' + identifier + QStringLiteral(".desktop");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=true\n");
        file.close();
        platform::RunningApp app{.pid = pid, .bundleIdentifier = identifier, .name = name, .bundlePath = path};
        desktop.addApp(app);
        return app;
    }

    // Counts the calls into any app's tree made on the main thread.
    void countMainThreadDockCalls() {
        QThread* main = QThread::currentThread();
        desktop.accessibility().setCallObserver([this, main](const platform::AccessibilityElement&) {
            if (QThread::currentThread() == main) ++mainThreadDockCalls;
        });
    }

    platform::sim::SimDesktop desktop;
    pid_t dockPID = 0;
    std::atomic<int> mainThreadDockCalls{0};
};

// Values sent on another thread, read after the desktop settled.
template <typename T> class Received {
public:
    void add(const T& value) {
        QMutexLocker lock(&m_mutex);
        m_values.append(value);
    }
    QList<T> take() {
        QMutexLocker lock(&m_mutex);
        return std::exchange(m_values, {});
    }

private:
    QMutex m_mutex;
    QList<T> m_values;
};

} // namespace paneforge::test
