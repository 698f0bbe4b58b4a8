#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quayline {

// Notes on disk which bundle's untried code is running, so that a crash, a hang or a runaway allocation in it is not
// repeated at every launch: the marker is written and synced before the code runs and removed when it returned. A
// marker left by an earlier run names the bundle that took the program down, and why.
class PluginCrashGuard {
public:
    static constexpr const char* quarantineSuffix = ".quarantined";

    // Why a bundle took the program down: it crashed, or the watchdog ended a call that overran its deadline or
    // its memory bound.
    enum class Reason { crash, deadline, memory };

    // A bundle set aside, under its new path.
    struct SetAside {
        QString path;
        Reason reason = Reason::crash;

        bool operator==(const SetAside&) const = default;
    };

    explicit PluginCrashGuard(QString markerPath);

    // "crash", "deadline" or "memory", as the marker says it.
    static const char* reasonWord(Reason reason);

    // False when the marker cannot be written and synced: then the code must not run.
    bool arm(const QString& bundlePath);
    void disarm();

    // Writes the marker with plain system calls and no allocation, so that a thread beside the running plug-in, or a
    // signal handler, may call it.
    static bool writeMarker(const char* markerPath, const char* bundlePath, Reason reason);

    // The bundle a marker of an earlier run names, renamed out of "*.bundle" so that nothing loads it again, and the
    // marker removed; none when there was no marker or it named no bundle folder.
    std::optional<SetAside> quarantineLeftover();

    // Whether a folder name is that of a set-aside bundle: "X.bundle.quarantined", or with ".2" and so on after it.
    static bool isSetAsideName(const QString& folderName);

    const QString& markerPath() const { return m_markerPath; }

private:
    QString m_markerPath;
};

} // namespace quayline
