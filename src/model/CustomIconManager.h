#pragma once

#include "model/IconImage.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QWidget;

namespace platform {
class FileLocations;
}

namespace quayline {

struct DockProfile;

// The size and modification time of an icon file, which decide whether a cached image is still good.
struct IconFileMetadata {
    std::optional<QDateTime> modificationDate;
    std::optional<std::uint64_t> fileSize;
    bool operator==(const IconFileMetadata&) const = default;
};

// Why a chosen file cannot become a custom icon.
enum class IconFileProblem { missing, unreadable, notAnImage };

// What the image picker handed back: the path to store, or why the chosen file was refused; neither when
// the user cancelled.
struct IconChoice {
    std::optional<QString> path;
    std::optional<IconFileProblem> problem;
    bool operator==(const IconChoice&) const = default;
};

// The custom icon files of dock items and profiles: the private folder they are copied into, their
// images through a cache that is checked against the file on every lookup, the table from an app's
// bundle identifier to the custom icon chosen for it in any profile, and the per-icon scales.
// Images and the table may be asked for from any thread; the rest belongs to the main thread.
class CustomIconManager {
public:
    CustomIconManager() = delete;

    // Icons are drawn at this size in points.
    static constexpr double nominalPointSize = 128;
    // Longer pixel side of a cached image at most.
    static constexpr int largestPixelSide = 512;
    static constexpr qint64 cacheCostLimit = 32 * 1024 * 1024;

    // The icon of the file, reduced to at most 512 pixels on its longer side and drawn at 128 × 128
    // points; none when the file is missing or no image. Callers asking for the same unchanged file
    // get the same image.
    static std::optional<IconImage> image(const QString& path);
    // An app item's icon: its own custom icon, else the custom icon the table holds for the app.
    static std::optional<IconImage> imageForApp(const QString& bundleIdentifier,
                                                const std::optional<QString>& customIconPath);
    // The given path (unchecked), else the table's entry for the app.
    static std::optional<QString> resolvedIconPath(const QString& bundleIdentifier,
                                                   const std::optional<QString>& customIconPath);
    static bool iconFileExists(const QString& path);
    static std::optional<IconFileMetadata> fileMetadata(const QString& path);

    // "<Application Support>/VovudidaZov/CustomIcons"; created by importIcon only.
    static QString iconsFolder(const platform::FileLocations& locations);
    // Shows the image picker without blocking; `completion` gets what acceptChosenIcon makes of the
    // chosen file, or an empty choice when the user cancelled.
    static void chooseIcon(const platform::FileLocations& locations, QWidget* parent,
                           std::function<void(const IconChoice&)> completion);
    // A chosen file is outside input: one that is missing, unreadable or no image is refused and nothing
    // is copied; else the path to store is the imported copy, or the file itself when the copy failed.
    static IconChoice acceptChosenIcon(const platform::FileLocations& locations, const QString& chosenPath);
    // Why the file cannot be an icon; none when it is an image that can be read.
    static std::optional<IconFileProblem> iconFileProblem(const QString& path);
    // The message that tells the user, translated.
    static QString problemMessage(IconFileProblem problem);
    // Copies the file into the icons folder as "<UUID>.<extension>"; none when that failed.
    static std::optional<QString> importIcon(const platform::FileLocations& locations, const QString& sourcePath);
    // Forgets the icon's scale and, for a file of ours (directly in the icons folder, named as
    // importIcon names it), evicts and deletes it. Nothing elsewhere is ever deleted.
    static void deleteIcon(const platform::FileLocations& locations, const QString& path);

    // Rebuilds the app table from the top-level app items of all profiles (the first profile and
    // item win); true when it changed.
    static bool rebuildAppIconTable(const std::vector<DockProfile>& profiles);
    static std::map<QString, QString> appIconTable();

    // Scales lie in 0.5 … 1.5; 1 is stored as no entry.
    static void setIconScale(const QString& path, double scale);
    static void removeIconScale(const QString& path);

    // Empties the cache and the table; tests start each case from nothing.
    static void reset();
    // Whether an image of the path is cached now (tests).
    static bool isCached(const QString& path);
};

} // namespace quayline
