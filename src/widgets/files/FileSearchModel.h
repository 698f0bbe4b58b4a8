#pragma once

#include "model/IconImage.h"
#include "platform/Scheduler.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class DesktopEntries;
class FileIndex;
class FileSystem;
class Platform;
} // namespace platform

namespace quayline {

// One thing found by name. Equal when the URLs are.
struct FileSearchResult {
    QUrl url; // a file or folder; for an application its desktop entry
    QString name;
    bool isApplication = false;
    QString bundleIdentifier; // an application's desktop-file id
    IconImage icon;
    bool isFolder = false;

    bool operator==(const FileSearchResult& other) const { return url == other.url; }
};

// Finds applications, files and folders whose name contains a typed text, ignoring case and accents. Typing is
// debounced by 0.18 s on the continuous clock; then one search runs on the shared pool: the applications of the
// desktop entries, and the files of the desktop's file index under the home folder, most recently used first; where
// no index answers, the files of a walk through the home folder (hidden entries left out, links not followed, at
// most `walkLimit` entries), which publishes what it has found every 0.15 s and once more at its end. The text is
// only ever compared with names: it is no pattern. At most 30 results, applications first. One per open panel.
// Main thread.
class FileSearchModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(QString searchedText READ searchedText NOTIFY searchedTextChanged)
public:
    static constexpr std::chrono::milliseconds debounce{180};
    static constexpr std::chrono::milliseconds batchInterval{150};
    static constexpr int resultLimit = 30;
    static constexpr int examinedLimit = 400;
    static constexpr int walkLimit = 50000;

    // Null: nothing is ever found.
    explicit FileSearchModel(platform::Platform* platform, QObject* parent = nullptr);
    ~FileSearchModel() override;

    const std::vector<FileSearchResult>& results() const { return m_results; }
    bool isSearching() const { return m_isSearching; }
    const QString& searchedText() const { return m_searchedText; }
    bool hasPendingDebounce() const { return m_debounce != 0; }
    // Searches started since the model was made, for tests.
    int queriesRun() const { return m_queriesRun; }

    void search(const QString& text);
    // Ends the running search and any pending debounce; keeps the results.
    void stop();

    // What a search finds (any thread; blocks on the file system): the applications whose name contains `text`
    // and the files and folders under `home` whose name does, in the index's order (hidden paths left out, at most
    // `examinedLimit` rows examined) or, when `index` is null or does not answer, in walk order; each group at most
    // `resultLimit`, applications first, at most `resultLimit` in all. `batch` (when given) hears the walk's list so
    // far every `batchInterval`; `cancelled` stops the walk.
    struct Found {
        std::vector<FileSearchResult> results;
        int entriesWalked = 0;
        bool fromIndex = false;
    };
    static Found find(const QString& text, const platform::DesktopEntries& entries,
                      const platform::FileSystem& fileSystem, const QString& home,
                      const std::function<void(const std::vector<FileSearchResult>&)>& batch = {},
                      const std::atomic_bool* cancelled = nullptr, const platform::FileIndex* index = nullptr);

Q_SIGNALS:
    void resultsChanged();
    void isSearchingChanged();
    void searchedTextChanged();

private:
    void runQuery(const QString& text);
    void apply(quint64 query, const QString& text, std::vector<FileSearchResult> results, bool final);
    void setSearching(bool searching);
    void setSearchedText(const QString& text);
    IconImage cachedIcon(const FileSearchResult& result);

    platform::Platform* m_platform;
    std::vector<FileSearchResult> m_results;
    bool m_isSearching = false;
    QString m_searchedText;
    platform::Scheduler::Token m_debounce = 0;
    quint64 m_query = 0;
    std::shared_ptr<std::atomic_bool> m_cancelled;
    int m_queriesRun = 0;
    QHash<QString, IconImage> m_icons;
};

} // namespace quayline
