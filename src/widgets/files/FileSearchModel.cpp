/*
 * Searches applications and files by name without blocking the main thread. search() waits out the
 * typing pause, runQuery() starts find() on the thread pool, and the lists come back through the
 * event loop to apply(), which fills in icons and emits the signals. Two things tie a worker to
 * its search: the number in m_query, which lets apply() drop late lists, and a shared flag that
 * ends the walk. stop() changes both, so it must come before a new search takes its number.
 */
#include "widgets/files/FileSearchModel.h"

#include "core/AppSearchGathering.h"
#include "model/ThemeIcon.h"
#include "platform/DesktopEntries.h"
#include "platform/FileIndex.h"
#include "platform/FileLocations.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "widgets/files/FilesToolkit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QThreadPool>

#include <deque>

namespace quayline {

namespace {

QString trimmed(const QString& text) {
    return text.trimmed();
}

// Applications take their places first and files fill what is left. With 12 applications there is
// room for 18 of the 30 results; with 30 applications no file is shown.
std::vector<FileSearchResult> combined(const std::vector<FileSearchResult>& applications,
                                       const std::vector<FileSearchResult>& files) {
    std::vector<FileSearchResult> results = applications;
    for (const FileSearchResult& file : files) {
        if (int(results.size()) >= FileSearchModel::resultLimit) break;
        results.push_back(file);
    }
    return results;
}

// The file: URL of a path's bytes, kept exactly (percent-escaped) where they are no UTF-8.
QUrl searchedFileURL(const QByteArray& path) {
    // Slashes stay as they are so the path keeps its parts, while a byte such as 0xE9 becomes %E9.
    // An absolute path begins with a slash, which gives the URL its third one.
    return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
}

// The index's files under the home folder whose path has no hidden component, in the index's order; each path's
// bytes as the index gave them. The index names files and folders alike: which is which is asked of the file system.
std::vector<FileSearchResult> indexedFiles(const QStringList& addresses, const QString& home,
                                           const platform::FileSystem& fileSystem) {
    // The closing slash keeps neighbours out: with the home "/home/me", the prefix "/home/me/"
    // does not match "/home/meg/a.txt".
    const QByteArray prefix = QFile::encodeName(home.endsWith(QLatin1Char('/')) ? home : home + QLatin1Char('/'));
    std::vector<FileSearchResult> files;
    int examined = 0;
    for (const QString& address : addresses) {
        // Rows that are skipped below count as examined too, so a long index answer with nothing
        // under the home folder still ends after 400 rows.
        if (++examined > FileSearchModel::examinedLimit || int(files.size()) >= FileSearchModel::resultLimit) break;
        if (!address.startsWith(QLatin1String("file:///"))) continue;
        const QByteArray path = QByteArray::fromPercentEncoding(address.mid(7).toLatin1());
        if (!path.startsWith(prefix) || path.size() == prefix.size()) continue;
        // The part searched starts at the prefix's last slash, so "/home/me/.cache/a" is tested as
        // "/.cache/a" and left out. A hidden folder above the home folder does not count.
        if (path.mid(prefix.size() - 1).contains("/.")) continue;
        // A path whose attributes cannot be read is still listed, as a file.
        const std::optional<platform::FileAttributes> attributes = fileSystem.attributes(QFile::decodeName(path));
        files.push_back({searchedFileURL(path),
                         QFile::decodeName(path.mid(path.lastIndexOf('/') + 1)),
                         false,
                         {},
                         {},
                         attributes && attributes->isDirectory});
    }
    return files;
}

} // namespace

FileSearchModel::FileSearchModel(platform::Platform* platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform) {}

FileSearchModel::~FileSearchModel() {
    stop();
}

// Touches no member of a model, which is what lets it run on a pool thread. `batch` is called on
// that same thread, so the caller has to carry the list over to its own.
FileSearchModel::Found FileSearchModel::find(const QString& text, const platform::DesktopEntries& entries,
                                             const platform::FileSystem& fileSystem, const QString& home,
                                             const std::function<void(const std::vector<FileSearchResult>&)>& batch,
                                             const std::atomic_bool* cancelled, const platform::FileIndex* index) {
    Found found;
    std::vector<FileSearchResult> applications;
    for (const AppSearchItem& item : gatherApplications(entries, text)) {
        if (int(applications.size()) >= resultLimit) break;
        applications.push_back({QUrl::fromLocalFile(item.path), item.name, true, item.bundleIdentifier, {}});
    }
    // An answer from the index is final even when it is empty: the walk runs just when there is no
    // index or it gives no list.
    if (index)
        if (const std::optional<QStringList> paths = index->filesNamed(text)) {
            found.fromIndex = true;
            found.results = combined(applications, indexedFiles(*paths, home, fileSystem));
            return found;
        }
    const QString needle = foldedForComparison(text);
    std::vector<FileSearchResult> files;
    int examined = 0;
    QElapsedTimer sinceBatch;
    sinceBatch.start();
    // Taken from the front and filled at the back, the queue walks level by level, so matches
    // close to the home folder come before deeper ones when the limit cuts the list.
    std::deque<QString> folders{home};
    while (!folders.empty() && found.entriesWalked < walkLimit && examined < examinedLimit &&
           int(files.size()) < resultLimit) {
        // The flag is read once per folder. A cancelled walk returns without results, so the
        // caller must check the flag before it takes the empty list for an answer.
        if (cancelled && cancelled->load()) return found;
        const QString folder = folders.front();
        folders.pop_front();
        const std::optional<std::vector<platform::FileAttributes>> listed = fileSystem.directoryEntries(folder);
        // A folder that cannot be listed is passed over and the walk goes on.
        if (!listed) continue;
        for (const platform::FileAttributes& entry : *listed) {
            if (++found.entriesWalked > walkLimit) break;
            // A name that is no UTF-8 is found by what it shows and opened by its own bytes; the walk names folders
            // as text, so it goes into none of those.
            const bool exact = entry.encodedName.isEmpty();
            const QString path = folder + QLatin1Char('/') + entry.name;
            // Queued before the name is compared, since a folder whose own name does not match may
            // hold files that do.
            if (entry.isDirectory && exact) folders.push_back(path);
            if (!foldedForComparison(entry.name).contains(needle)) continue;
            ++examined;
            const QUrl url = exact ? QUrl::fromLocalFile(path)
                                   : searchedFileURL(QFile::encodeName(folder) + '/' + entry.encodedName);
            files.push_back({url, entry.name, false, {}, {}, entry.isDirectory});
            if (int(files.size()) >= resultLimit || examined >= examinedLimit) break;
        }
        // Checked between folders, so one large folder can delay a batch beyond the interval.
        if (batch && sinceBatch.elapsed() >= batchInterval.count()) {
            batch(combined(applications, files));
            sinceBatch.restart();
        }
    }
    found.results = combined(applications, files);
    return found;
}

void FileSearchModel::search(const QString& text) {
    // Each keystroke replaces the wait of the one before, so a quickly typed word leads to one
    // search.
    if (m_debounce && m_platform) m_platform->scheduler().cancel(m_debounce);
    m_debounce = 0;
    const QString query = trimmed(text);
    // Text of blanks alone counts as empty and clears the results at once, without the debounce.
    if (query.isEmpty()) {
        stop();
        if (!m_results.empty()) {
            m_results.clear();
            Q_EMIT resultsChanged();
        }
        setSearchedText({});
        setSearching(false);
        return;
    }
    // Set before the wait, so the panel can show progress from the first keystroke.
    setSearching(true);
    if (!m_platform) {
        // Passing the current number gets through the check in apply(). The empty final list ends
        // the search and records the text, so it reads as searched with nothing found.
        apply(m_query, query, {}, true);
        return;
    }
    m_debounce =
        m_platform->scheduler().scheduleAfterContinuous(debounce, [self = QPointer<FileSearchModel>(this), query] {
            if (!self) return;
            // The token has fired and is cleared first, or the stop() in runQuery() would cancel
            // it again.
            self->m_debounce = 0;
            self->runQuery(query);
        });
}

void FileSearchModel::stop() {
    if (m_debounce && m_platform) m_platform->scheduler().cancel(m_debounce);
    m_debounce = 0;
    // Lists already queued for the main thread carry the old number and are dropped by apply().
    // The flag alone could not call them back.
    ++m_query;
    if (m_cancelled) m_cancelled->store(true);
    // The worker holds its own share of the flag, so letting go of it here does not pull it from
    // under the walk.
    m_cancelled.reset();
}

void FileSearchModel::runQuery(const QString& text) {
    stop();
    ++m_queriesRun;
    // Read after stop() has raised it; the number from before would make apply() refuse all of
    // this search's lists.
    const quint64 query = m_query;
    m_cancelled = std::make_shared<std::atomic_bool>(false);
    // The worker shares ownership of these services, so they outlast the model if it goes away
    // during a walk.
    std::shared_ptr<const platform::DesktopEntries> entries = m_platform->sharedDesktopEntries();
    std::shared_ptr<const platform::FileSystem> fileSystem = m_platform->sharedFileSystem();
    std::shared_ptr<const platform::FileIndex> index = m_platform->sharedFileIndex();
    const QString home = m_platform->fileLocations().homeDirectory();
    QPointer<FileSearchModel> self(this);
    const auto post = [self, query, text](std::vector<FileSearchResult> results, bool final) {
        // Posted to the application object, because the model may be gone by then; `self` is
        // tested on the main thread, where the model lives.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, query, text, final, results = std::move(results)]() mutable {
                if (self) self->apply(query, text, std::move(results), final);
            },
            Qt::QueuedConnection);
    };
    QThreadPool::globalInstance()->start([entries, fileSystem, index, home, text, post, cancelled = m_cancelled] {
        Found found = find(
            text, *entries, *fileSystem, home, [&](const std::vector<FileSearchResult>& so) { post(so, false); },
            cancelled.get(), index.get());
        if (!cancelled->load()) post(std::move(found.results), true);
    });
}

void FileSearchModel::apply(quint64 query, const QString& text, std::vector<FileSearchResult> results, bool final) {
    if (query != m_query) return;
    // Results compare by URL, so a batch that adds nothing causes no signal. The same list for a
    // new text does signal, which sends the panel's selection back to the top.
    if (results != m_results || m_searchedText != text) {
        // Icons are looked up here on the main thread; find() leaves them empty.
        for (FileSearchResult& result : results)
            result.icon = cachedIcon(result);
        m_results = std::move(results);
        Q_EMIT resultsChanged();
    }
    setSearchedText(text);
    if (final) {
        setSearching(false);
        stop();
    }
}

void FileSearchModel::setSearching(bool searching) {
    if (m_isSearching == searching) return;
    m_isSearching = searching;
    Q_EMIT isSearchingChanged();
}

void FileSearchModel::setSearchedText(const QString& text) {
    if (m_searchedText == text) return;
    m_searchedText = text;
    Q_EMIT searchedTextChanged();
}

// Keeps one icon per local path, so later batches and searches reuse it. An application without an
// icon of its own in its desktop entry falls back to the theme's or the generic one.
IconImage FileSearchModel::cachedIcon(const FileSearchResult& result) {
    const QString path = result.url.toLocalFile();
    if (const auto found = m_icons.constFind(path); found != m_icons.constEnd()) return *found;
    std::optional<IconImage> icon;
    if (result.isApplication) {
        if (m_platform)
            if (const std::optional<platform::DesktopEntry> entry =
                    m_platform->desktopEntries().entry(result.bundleIdentifier);
                entry && !entry->icon.isEmpty())
                icon = ThemeIcon::find({entry->icon});
        if (!icon) icon = ThemeIcon::generic(GenericIcon::application);
    } else {
        // By name: the walk found it, the icon need not read it again.
        icon = result.isFolder ? folderIcon() : fileTypeIcon(path);
    }
    icon->size = QSizeF(ThemeIcon::side, ThemeIcon::side);
    m_icons.insert(path, *icon);
    return *icon;
}

} // namespace quayline
