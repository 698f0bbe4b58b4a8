#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

namespace platform {
struct PasteboardContents;
}

namespace quayline {

class ClipboardHistory;

// Records what other programs copy while at least one clipboard widget sits in a mounted stack: the widget's
// presence hooks acquire and release it per instance, and the first acquisition starts watching the clipboard,
// the last release stops it. Main thread.
class ClipboardMonitor : public QObject {
    Q_OBJECT
public:
    // An instance became present (again) with its options.
    static void acquire(const QString& instanceId, int limit, bool keepHistory);
    static void release(const QString& instanceId);
    // The running monitor; none while no instance is present or no history is installed.
    static ClipboardMonitor* shared();
    // Forgets every presence (the history going away, or a test starting afresh).
    static void reset();

    // The largest limit of the present instances; 30 with none.
    static int limit();
    // How many times the instance is present now.
    static int presenceCount(const QString& instanceId);

    // A change is ignored when any of these types is listed, or one of these applications is in front.
    static const QSet<QString>& concealingTypes();
    static bool isExcludedApplication(const QString& bundleIdentifier);

    explicit ClipboardMonitor(ClipboardHistory& history, QObject* parent = nullptr);
    ~ClipboardMonitor() override;

    void start();
    // Turns one change of the clipboard into a clip, or into nothing.
    void capture(const platform::PasteboardContents& contents);

private:
    ClipboardHistory& m_history;
    // The application in front as the latest copy was made: a copy is read a moment later, when another may be.
    std::optional<QString> m_frontAtCopy;
    bool m_copyPending = false;
};

} // namespace quayline
