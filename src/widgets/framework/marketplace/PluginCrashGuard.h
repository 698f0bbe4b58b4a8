#pragma once

#include <QString>

#include <optional>

namespace quayline {

// Notes on disk which bundle's code is running for the first time, so that a crash while it loads is not repeated
// at every launch: the marker is written and synced before the code runs and removed when it returned. A marker
// left by an earlier run names the bundle that took the program down.
class PluginCrashGuard {
public:
    static constexpr const char* quarantineSuffix = ".quarantined";

    explicit PluginCrashGuard(QString markerPath);

    // False when the marker cannot be written and synced: then the code must not run.
    bool arm(const QString& bundlePath);
    void disarm();

    // The bundle a marker of an earlier run names, renamed out of "*.bundle" so that nothing loads it again, and the
    // marker removed; the new path, or none when there was no marker or it named no bundle folder.
    std::optional<QString> quarantineLeftover();

    const QString& markerPath() const { return m_markerPath; }

private:
    QString m_markerPath;
};

} // namespace quayline
