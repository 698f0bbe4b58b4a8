#pragma once

#include "core/AppSearchGathering.h"
#include "platform/Appearance.h"
#include "platform/Scheduler.h"
#include "services/search/AppLauncherResult.h"
#include "services/search/AppSearchIcons.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace platform {
class DesktopEntries;
class Platform;
} // namespace platform

namespace quayline {

class IconThemeFiles;

// Finds the installed applications whose name contains a typed text (ignoring case and accents), or lists all of
// them, from one pass over the desktop entries. Typing is debounced on the platform's scheduler; the pass and the
// icons run on the thread pool, and a generation counter drops builds that a newer search or a clear overtook.
// Each view that searches owns one. Main thread.
class AppSearchService : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<quayline::AppLauncherResult> results READ results NOTIFY resultsChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
public:
    static constexpr std::chrono::milliseconds debounce{150};
    static constexpr double iconPointSize = 32;

    AppSearchService(platform::Platform& platform, std::shared_ptr<const AppSearchIcons> icons,
                     QObject* parent = nullptr);
    // Searches `entries` instead of the platform's index.
    AppSearchService(platform::Platform& platform, std::shared_ptr<const AppSearchIcons> icons,
                     std::shared_ptr<const platform::DesktopEntries> entries, QObject* parent = nullptr);
    ~AppSearchService() override;

    // Called on every change of the search text. An empty text (or one of spaces and tabs) clears the results at
    // once, or, with `showAllWhenEmpty`, lists every application after the debounce.
    void search(const QString& text, bool showAllWhenEmpty);
    // Stops everything and empties the results.
    void cancel();

    const QList<AppLauncherResult>& results() const { return m_results; }
    bool isSearching() const { return m_isSearching; }
    // The text of the running query; none lists every application. No signal: views show `results`.
    const std::optional<QString>& activeSearchText() const { return m_activeSearchText; }
    // Moves on when a query has gathered, when the search is cleared and on cancel. No signal: tests read it.
    int buildGeneration() const { return m_buildGeneration; }

    // Without leading and trailing spaces and tabs; line breaks stay.
    static QString trimmedSpaces(const QString& text);

    // The results of a pass (`gatherApplications`) with their icons (any thread): `cached` icons by path, the rest
    // drawn and added to `drawn`; sorted by name.
    static QList<AppLauncherResult> buildResults(const QList<AppSearchItem>& items, const QHash<QString, QImage>& cached,
                                                 const IconThemeFiles& iconFiles, const AppSearchIcons& icons,
                                                 QHash<QString, QImage>& drawn);

Q_SIGNALS:
    void resultsChanged();
    void isSearchingChanged();

private:
    void startQuery(const std::optional<QString>& text);
    void stopQuery();
    void handleGatheredResults(quint64 query, const QList<AppSearchItem>& items);
    void publish(quint64 query, int generation, platform::ColorScheme scheme, QList<AppLauncherResult> results,
                 const QHash<QString, QImage>& drawn);
    void cancelDebounce();
    void clear();
    void setResults(QList<AppLauncherResult> results);
    void setIsSearching(bool searching);

    platform::Platform& m_platform;
    std::shared_ptr<const AppSearchIcons> m_icons;
    std::shared_ptr<const platform::DesktopEntries> m_entries;
    std::shared_ptr<const IconThemeFiles> m_iconFiles; // made on the first query, on the main thread
    QList<AppLauncherResult> m_results;
    bool m_isSearching = false;
    std::optional<quint64> m_query; // the running pass; its answer is dropped once another replaced it
    quint64 m_nextQuery = 1;
    std::optional<platform::Scheduler::Token> m_debounceTask;
    std::optional<QString> m_activeSearchText;
    int m_buildGeneration = 0;
};

} // namespace quayline
