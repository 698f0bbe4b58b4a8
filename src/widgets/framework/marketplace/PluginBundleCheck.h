#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace quayline {

class WidgetBundle;

// What a widget bundle must pass before any of its code runs: its files, its identifier and the metadata its
// executable carries. Reads only; main thread.
class PluginBundleCheck {
public:
    enum class Verdict {
        accepted,
        unsafeFiles,       // a link, a special file, another owner's file or one others can write to
        noIdentifier,      // no "CFBundleIdentifier"
        executableOutside, // an executable name that leaves "Contents/Linux"
        builtInId,         // the id of a widget built into the application
        unexpectedId,      // not the id the caller (installation, try-out) expects
        notAWidget,        // no metadata, or another interface than the widget provider's
        metadataIdDiffers,
        incompatible, // built against an SDK with fewer provider members
        duplicateId,  // another folder's bundle already has its id
        notLoaded,    // its code did not load, or made no provider of its id
    };

    // The most entries and levels the walk looks at; a bigger bundle is refused.
    static constexpr int maximumEntries = 4096;
    static constexpr int maximumDepth = 32;

    // The first entry of the folder (itself included) that is not a real file or folder owned by this user and
    // closed to writing by others, as a path relative to the folder ("." for itself); none when all are fine.
    static std::optional<QString> unsafeEntry(const QString& folder);
    // Every id the application's own widgets use: the older tiles, the modules and their style variants.
    static bool isBuiltInTypeId(const QString& id);
    // The metadata rule: exact interface id, "id" equal to the bundle's, and "sdkRequirementCount" not below
    // `expectedCount` (a missing or unreadable count, or an expected count below 1, passes).
    static Verdict checkMetadata(const QJsonObject& metaData, const QString& identifier, int expectedCount);

    // The identifier and the executable's name, checked after unsafeEntry and before the executable is opened at
    // all; then checkMetadata, on what the plug-in loader reads from the executable without running it.
    static Verdict checkIdentifier(const WidgetBundle& bundle, const std::optional<QString>& expectedId);

    static QString describe(Verdict verdict);
    // Why a bundle is not loaded, as the Installed page says it.
    static QString explain(Verdict verdict);
};

} // namespace quayline
