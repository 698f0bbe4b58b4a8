#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

// One app linked to a profile, as the linked-app lists show it.
struct LinkedAppInfo {
    QString bundleId; // identifies the entry
    QString name;
    QImage icon;

    // The installed application's name and icon; for one that is not installed, the bundle
    // identifier and the generic application icon.
    static LinkedAppInfo lookUp(const platform::Platform& platform, const QString& bundleId);
    static std::vector<LinkedAppInfo> lookUp(const platform::Platform& platform, const QStringList& bundleIds);
};

// The name of the app for summaries: its display name, else its entry's file name without the
// extension, else (not installed) the bundle identifier.
QString appDisplayName(const platform::Platform& platform, const QString& bundleId);

} // namespace quayline
