/*
 * Finds installed applications for a typed text and publishes them, sorted and with icons, as one
 * result list. A search waits out a debounce, gathers matches on the global thread pool, returns
 * to the main thread to look up remembered icons, then builds the results on the pool and comes
 * back to publish them. Work on the pool is never interrupted; late answers are recognised by
 * number and dropped, the gathering by its query number and the build by its generation. Members
 * are touched on the main thread only, and the pool gets copies and shared pointers.
 */
#include "services/search/AppSearchService.h"

#include "core/IconThemeFiles.h"
#include "model/ThemeIcon.h"
#include "platform/DesktopEntries.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <utility>

namespace quayline {
namespace {

// Two pixels a point: the 32-point icon is looked up and read at 64 pixels.
constexpr int iconPixels = int(2 * AppSearchService::iconPointSize);
// Ahead of the pool's ordinary work: someone is waiting for the answer.
constexpr int userInitiatedPriority = 1;

const QString genericIconName = QStringLiteral("application-x-executable");

// Spaces and tabs only: a line break typed into the field is part of the text.
QString trimmedSpaceText(const QString& text) {
    // Blank text lets begin run up to end and gives an empty string. A line break stops the
    // trimming, so " mail \n" keeps everything after its first space.
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto isSpace = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && isSpace(text.at(begin)))
        ++begin;
    while (end > begin && isSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString withoutAppSuffix(const QString& name) {
    // The test minds case and takes off one suffix: "Mail.app" becomes "Mail", "Mail.APP" stays.
    return name.endsWith(QLatin1String(".app")) ? name.left(name.size() - 4) : name;
}

QImage readPicture(const QString& path) {
    // An empty path is what a failed icon lookup gives; the null image returned makes drawIcons
    // fall back to the generic icon.
    return path.isEmpty() ? QImage() : IconThemeFiles::readPicture(path, iconPixels);
}

// A picture in the 32-point square, 2 pixels a point; the picture unchanged when the square cannot be made.
QImage squareIcon(const AppSearchIcons& icons, const QImage& picture) {
    return icons.square(picture, AppSearchService::iconPointSize);
}

// The icons of the items that neither the memo nor this build has yet. Each picture file is read once, however
// many applications name it (those without an icon of their own share the generic one), and the files are read
// in parallel on the pool: a first listing of every application reads hundreds.
void drawIcons(const QList<AppSearchItem>& items, const QHash<QString, QImage>& cached,
               const IconThemeFiles& iconFiles, const AppSearchIcons& icons, QHash<QString, QImage>& drawn) {
    struct Picture {
        QString file;
        QImage icon;
    };
    // Applications refer to pictures by index, since the list may move its elements while it
    // grows. Three applications with files A, G and G give two pictures and the indexes 0, 1 and
    // 1.
    QList<Picture> pictures;
    QHash<QString, qsizetype> pictureOfFile;
    QList<std::pair<QString, qsizetype>> pictureOfPath; // application path -> picture
    std::optional<QString> genericFile;
    for (const AppSearchItem& item : items) {
        if (cached.contains(item.path) || drawn.contains(item.path)) continue;
        QString file = iconFiles.find(item.iconName, iconPixels);
        if (file.isEmpty()) {
            // Looked up at the first need and then kept, even when the answer is empty, so many
            // applications without an icon cost one lookup.
            if (!genericFile) genericFile = iconFiles.find(genericIconName, iconPixels);
            file = *genericFile;
        }
        auto found = pictureOfFile.constFind(file);
        if (found == pictureOfFile.constEnd()) {
            found = pictureOfFile.insert(file, pictures.size());
            pictures.append({file, {}});
        }
        pictureOfPath.append({item.path, *found});
        drawn.insert(item.path, {}); // taken: a path listed twice is drawn once
    }
    // Each call writes only its own Picture, so no lock is needed. The blocking form makes sure
    // that all icons are in before the loop below reads them.
    QtConcurrent::blockingMap(pictures, [&icons](Picture& picture) {
        const QImage read = readPicture(picture.file);
        if (!read.isNull()) picture.icon = squareIcon(icons, read);
    });
    // A file that cannot be read gives the generic icon, as an application without one gets.
    QImage generic;
    for (const auto& [path, index] : std::as_const(pictureOfPath)) {
        QImage icon = pictures.at(index).icon;
        if (icon.isNull()) {
            // Made once, at the first picture that failed, and reused for the others.
            if (generic.isNull()) {
                if (!genericFile) genericFile = iconFiles.find(genericIconName, iconPixels);
                // The generic file is in the list only if some application needed it or named it;
                // -1 means that it has not been read yet.
                const qsizetype genericIndex = pictureOfFile.value(*genericFile, -1);
                if (genericIndex >= 0) generic = pictures.at(genericIndex).icon;
                if (generic.isNull()) {
                    // The last resort is the built-in application picture, so a theme without a
                    // readable generic icon still gives one.
                    const QImage read = readPicture(*genericFile);
                    generic =
                        squareIcon(icons, read.isNull() ? ThemeIcon::generic(GenericIcon::application).pixels : read);
                }
            }
            icon = generic;
        }
        drawn.insert(path, icon);
    }
}

} // namespace

QString AppSearchService::trimmedSpaces(const QString& text) {
    return trimmedSpaceText(text);
}

AppSearchService::AppSearchService(platform::Platform& platform, std::shared_ptr<const AppSearchIcons> icons,
                                   QObject* parent)
    : AppSearchService(platform, std::move(icons), platform.sharedDesktopEntries(), parent) {}

AppSearchService::AppSearchService(platform::Platform& platform, std::shared_ptr<const AppSearchIcons> icons,
                                   std::shared_ptr<const platform::DesktopEntries> entries, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_icons(std::move(icons))
    , m_entries(std::move(entries)) {}

// Cancelling needs the platform's scheduler, so the platform must still be alive here. Pool work
// may outlast this object: it holds shared pointers to what it reads, and its QPointer is null by
// the time it reports back.
AppSearchService::~AppSearchService() {
    cancelDebounce();
    stopQuery();
}

// Each call restarts the debounce, so quick typing leads to one query for the last text. A query
// already running goes on meanwhile, and its results may still appear until the new one starts.
void AppSearchService::search(const QString& text, bool showAllWhenEmpty) {
    cancelDebounce();
    const QString trimmed = trimmedSpaceText(text);
    if (trimmed.isEmpty() && !showAllWhenEmpty) {
        stopQuery();
        clear();
        return;
    }
    // Set before the wait, so the debounce already counts as searching.
    setIsSearching(true);
    // Empty text gets this far only with showAllWhenEmpty, and travels on as nullopt.
    const std::optional<QString> queryText = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    QPointer<AppSearchService> self(this);
    m_debounceTask = m_platform.scheduler().scheduleAfter(debounce, [self, queryText] {
        if (!self) return;
        // Forgotten before the query starts: publish takes a set task for a text still waiting,
        // and would otherwise leave the searching flag on.
        self->m_debounceTask.reset();
        self->startQuery(queryText);
    });
}

void AppSearchService::cancel() {
    cancelDebounce();
    stopQuery();
    clear();
}

void AppSearchService::cancelDebounce() {
    if (m_debounceTask) m_platform.scheduler().cancel(*m_debounceTask);
    m_debounceTask.reset();
}

void AppSearchService::clear() {
    // Outdates a build still on the pool; without this it could fill the list again after it was
    // emptied.
    ++m_buildGeneration;
    setResults({});
    setIsSearching(false);
}

void AppSearchService::startQuery(const std::optional<QString>& text) {
    // From here on an answer to the previous query is ignored, though its gathering may still be
    // running.
    stopQuery();
    m_activeSearchText = text;
    // Created with the first query and shared with the later builds as a const object.
    if (!m_iconFiles) m_iconFiles = std::make_shared<const IconThemeFiles>(IconThemeFiles::current());
    const quint64 query = m_nextQuery++;
    m_query = query;
    QPointer<AppSearchService> self(this);
    QThreadPool::globalInstance()->start(
        [self, entries = m_entries, text, query] {
            QList<AppSearchItem> items = gatherApplications(*entries, text);
            // Sent to the application object, which lives on the main thread. The service may be
            // destroyed at any moment until then, so the pointer is tested there and not on the
            // pool.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, query, items = std::move(items)] {
                    if (self) self->handleGatheredResults(query, items);
                },
                Qt::QueuedConnection);
        },
        userInitiatedPriority);
}

void AppSearchService::stopQuery() {
    // Only forgets the number, so a gathering that finishes later no longer matches. A build
    // already under way is held back by the generation instead.
    m_query.reset();
}

void AppSearchService::handleGatheredResults(quint64 query, const QList<AppSearchItem>& items) {
    if (m_query != query) return;
    // The newest build wins: if build 4 is still drawing when this one becomes 5, publish drops 4
    // whenever it arrives.
    const int generation = ++m_buildGeneration;
    // Taken once and carried through the build, so new icons are remembered under the scheme the
    // memo was asked for, even if the appearance changes in between.
    const platform::ColorScheme scheme = m_platform.appearance().colorScheme();
    // The memo may be asked on the main thread only, so its icons are collected here and handed to
    // the pool as a copy.
    QHash<QString, QImage> cached;
    for (const AppSearchItem& item : items)
        if (const std::optional<QImage> icon = m_icons->remembered(item.path, scheme)) cached.insert(item.path, *icon);
    QPointer<AppSearchService> self(this);
    QThreadPool::globalInstance()->start(
        [self, items, cached = std::move(cached), iconFiles = m_iconFiles, icons = m_icons, query, generation, scheme] {
            QHash<QString, QImage> drawn;
            QList<AppLauncherResult> results = buildResults(items, cached, *iconFiles, *icons, drawn);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, query, generation, scheme, results = std::move(results), drawn = std::move(drawn)]() mutable {
                    if (self) self->publish(query, generation, scheme, std::move(results), drawn);
                },
                Qt::QueuedConnection);
        },
        userInitiatedPriority);
}

QList<AppLauncherResult> AppSearchService::buildResults(const QList<AppSearchItem>& items, const QHash<QString, QImage>& cached,
                                                        const IconThemeFiles& iconFiles, const AppSearchIcons& icons,
                                                        QHash<QString, QImage>& drawn) {
    // Has to come first: the loop takes from drawn whatever cached lacks.
    drawIcons(items, cached, iconFiles, icons, drawn);
    QList<AppLauncherResult> results;
    results.reserve(items.size());
    for (const AppSearchItem& item : items) {
        AppLauncherResult result;
        result.id = item.path;
        result.name = withoutAppSuffix(item.name);
        result.bundlePath = item.path;
        // An empty identifier becomes an absent one.
        if (!item.bundleIdentifier.isEmpty()) result.bundleIdentifier = item.bundleIdentifier;
        const auto memoized = cached.constFind(item.path);
        result.icon = memoized != cached.constEnd() ? *memoized : drawn.value(item.path);
        results.append(std::move(result));
    }
    sortByDisplayName(results, [](const AppLauncherResult& result) { return result.name; });
    return results;
}

void AppSearchService::publish(quint64 query, int generation, platform::ColorScheme scheme,
                               QList<AppLauncherResult> results, const QHash<QString, QImage>& drawn) {
    // Tested before the icons are stored, so an outdated build leaves neither results nor icons
    // behind.
    if (generation != m_buildGeneration) return;
    // Holds just the icons this build drew; those from the memo are not stored again.
    for (auto it = drawn.cbegin(); it != drawn.cend(); ++it)
        m_icons->remember(it.value(), it.key(), scheme);
    setResults(std::move(results));
    // A text typed while this build ran is still on its way: the search goes on until its own build is in.
    if (!m_debounceTask && m_query == query) setIsSearching(false);
}

void AppSearchService::setResults(QList<AppLauncherResult> results) {
    // The comparison covers the icons as well, so a list with the same applications but a changed
    // picture is still announced.
    if (results == m_results) return;
    m_results = std::move(results);
    Q_EMIT resultsChanged();
}

void AppSearchService::setIsSearching(bool searching) {
    if (searching == m_isSearching) return;
    m_isSearching = searching;
    Q_EMIT isSearchingChanged();
}

} // namespace quayline
