/*
 * Settles whether a widget bundle may be loaded, in stages that each answer with a value and leave
 * the bundle untouched. The caller keeps the order: unsafeEntry walks the files, checkIdentifier
 * reads the names the bundle gives itself, and checkMetadata compares the executable's metadata
 * with the identifier accepted before. Within a stage the first failing test decides the answer.
 * The set of built-in ids, filled on first use, is the only state kept between calls. A verdict
 * becomes text through describe, in fixed words, or through explain, translated for the user.
 */
#include "widgets/framework/marketplace/PluginBundleCheck.h"

#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/framework/WidgetDefinition.h"
#include "widgets/framework/marketplace/WidgetBundle.h"
#include "widgets/framework/sdk/QuaylineWidgetProvider.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonValue>
#include <QSet>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace quayline {
namespace {

// Expects what lstat filled in: a symbolic link then has its own file type and fails the kind
// test. One write bit for group or others is enough to refuse, so mode 0755 passes and 0775 does
// not.
bool isSafe(const struct stat& info) {
    const bool kind = S_ISREG(info.st_mode) || S_ISDIR(info.st_mode);
    return kind && info.st_uid == geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

// Walks depth first with a stack of its own instead of recursion. The entry reported is the first
// one met in that order, which follows readdir and is not alphabetical.
std::optional<QString> PluginBundleCheck::unsafeEntry(const QString& folder) {
    struct Pending {
        QByteArray path;
        QString relative;
        int depth;
    };
    std::vector<Pending> pending{{QFile::encodeName(folder), QStringLiteral("."), 0}};
    int entries = 0;
    while (!pending.empty()) {
        const Pending current = std::move(pending.back());
        pending.pop_back();
        struct stat info {};
        // An entry that cannot be examined is refused like one that fails the test. With stat
        // instead of lstat, a link would be judged by its target.
        if (lstat(current.path.constData(), &info) != 0 || !isSafe(info)) return current.relative;
        // The folder itself counts, so the 4097th entry taken from the stack ends the walk.
        if (++entries > maximumEntries) return current.relative;
        if (!S_ISDIR(info.st_mode)) continue;
        // The bundle folder has depth 0. A file at depth 32 still passes, but a folder there is
        // refused even when empty, since its contents would lie too deep.
        if (current.depth >= maximumDepth) return current.relative;
        DIR* directory = opendir(current.path.constData());
        if (!directory) return current.relative;
        while (const dirent* entry = readdir(directory)) {
            const QByteArray name(entry->d_name);
            // Following these two would lead back into the same folder or out of the bundle.
            if (name == "." || name == "..") continue;
            // Children of the top folder drop the "." so that a result reads "Contents/Linux" and
            // not "./Contents/Linux".
            const QString relative = current.relative == QLatin1String(".")
                                         ? QFile::decodeName(name)
                                         : current.relative + QLatin1Char('/') + QFile::decodeName(name);
            pending.push_back({current.path + '/' + name, relative, current.depth + 1});
        }
        // Closed before the next folder is opened, so the walk holds one directory open at a time
        // however deep it goes.
        closedir(directory);
    }
    return std::nullopt;
}

// The set is built at the first call and only searched afterwards. The match is exact, upper and
// lower case included.
bool PluginBundleCheck::isBuiltInTypeId(const QString& id) {
    static const QSet<QString> ids = [] {
        QSet<QString> all;
        for (const WidgetDefinition& definition : WidgetDefinition::legacyCatalogue())
            all.insert(definition.id);
        for (const QString& module : BuiltInWidgetRegistry::catalogueIds())
            all.insert(module);
        for (const auto& [type, variants] : BuiltInWidgetRegistry::variantIds()) {
            all.insert(type);
            for (const QString& variant : variants)
                all.insert(variant);
        }
        return all;
    }();
    return ids.contains(id);
}

PluginBundleCheck::Verdict PluginBundleCheck::checkMetadata(const QJsonObject& metaData, const QString& identifier,
                                                            int expectedCount) {
    // A missing key reads as an empty string, so empty metadata ends here too.
    if (metaData.value(QStringLiteral("IID")).toString() != QLatin1String(QuaylineWidgetProvider_iid))
        return Verdict::notAWidget;
    const QJsonObject own = metaData.value(QStringLiteral("MetaData")).toObject();
    // A missing "id" also reads as empty. It cannot match an identifier that passed
    // checkIdentifier, which refuses empty ones.
    if (own.value(QStringLiteral("id")).toString() != identifier) return Verdict::metadataIdDiffers;
    const QJsonValue count = own.value(QStringLiteral("sdkRequirementCount"));
    // With 5 expected, a count of 4 is incompatible while 5 and 6 pass. The text "4" is no JSON
    // number and passes as well.
    if (expectedCount >= 1 && count.isDouble() && count.toDouble() < expectedCount) return Verdict::incompatible;
    return Verdict::accepted;
}

PluginBundleCheck::Verdict PluginBundleCheck::checkIdentifier(const WidgetBundle& bundle,
                                                              const std::optional<QString>& expectedId) {
    const std::optional<QString> identifier = bundle.identifier();
    if (!identifier || identifier->isEmpty()) return Verdict::noIdentifier;
    // The executable must be a file of this bundle, which unsafeEntry walked.
    const QString executable = bundle.executableName();
    // Only a bare file name is accepted: a slash is refused anywhere, so "sub/tool" fails just as
    // "../tool" does.
    if (executable.isEmpty() || executable.contains(QLatin1Char('/')) || executable == QLatin1String(".") ||
        executable == QLatin1String(".."))
        return Verdict::executableOutside;
    // Tested before the expected id, so a built-in id is reported as such even when the caller
    // expected another one.
    if (isBuiltInTypeId(*identifier)) return Verdict::builtInId;
    // Without an expected id, any identifier that got this far is accepted.
    if (expectedId && *expectedId != *identifier) return Verdict::unexpectedId;
    return Verdict::accepted;
}

QString PluginBundleCheck::describe(Verdict verdict) {
    switch (verdict) {
    case Verdict::accepted:
        return QStringLiteral("accepted");
    case Verdict::unsafeFiles:
        return QStringLiteral("unsafe files");
    case Verdict::noIdentifier:
        return QStringLiteral("no identifier");
    case Verdict::executableOutside:
        return QStringLiteral("executable outside the bundle");
    case Verdict::builtInId:
        return QStringLiteral("built-in id");
    case Verdict::unexpectedId:
        return QStringLiteral("unexpected id");
    case Verdict::notAWidget:
        return QStringLiteral("not a widget plug-in");
    case Verdict::metadataIdDiffers:
        return QStringLiteral("metadata id differs");
    case Verdict::incompatible:
        return QStringLiteral("incompatible");
    case Verdict::duplicateId:
        return QStringLiteral("duplicate id");
    case Verdict::notLoaded:
        return QStringLiteral("not loaded");
    }
    // Reached only by a value outside the enumeration. A new verdict needs its own case here and
    // in explain, or its text is empty.
    return {};
}

QString PluginBundleCheck::explain(Verdict verdict) {
    const auto text = [](const char* source) {
        // Context, source text and disambiguation together select the translation, so changing one
        // of them affects which entry is found.
        return QCoreApplication::translate("PluginBundleCheck", source, "Why an installed widget is not loaded");
    };
    switch (verdict) {
    case Verdict::accepted:
        return {};
    case Verdict::unsafeFiles:
        return text("Its files include links, special files, or files of another user or writable by others");
    case Verdict::noIdentifier:
        return text("Its description is missing, unreadable or names no identifier");
    case Verdict::executableOutside:
        return text("Its description names a program outside the bundle");
    case Verdict::builtInId:
        return text("It uses the identifier of a built-in widget");
    // Both mismatches give the user the same sentence; describe keeps them apart.
    case Verdict::unexpectedId:
    case Verdict::metadataIdDiffers:
        return text("Its program names another identifier than its description");
    case Verdict::notAWidget:
        return text("Its program is not a widget plug-in");
    case Verdict::incompatible:
        return text("It was built with an older version of the widget SDK");
    case Verdict::duplicateId:
        return text("Another installed widget already uses its identifier");
    case Verdict::notLoaded:
        return text("Its program could not be loaded");
    }
    return {};
}

} // namespace quayline
