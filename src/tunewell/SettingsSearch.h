#pragma once

#include <QCollator>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tunewell {

// One searchable setting of the caller's catalog. `id` also marks the setting's view as a search target and keys
// its new-setting dot; `tab` is the id of the page that holds it.
struct SettingsSearchItem {
    QString id;
    QString title;
    QString description;
    QStringList keywords; // each may hold several words separated by spaces
    qint64 tab = 0;
    std::optional<QString> section;
    std::optional<QString> icon;
    qint64 priority = 0; // added to the score of every hit

    bool operator==(const SettingsSearchItem&) const = default;
};

struct SettingsSearchResult {
    SettingsSearchItem item;
    qint64 score = 0;
};

// The text with the horizontal blanks at both ends removed (spaces, tabs and the other Unicode space
// separators); line breaks stay.
QString settingsSearchTrimmed(const QString& text);

// The search over the caller's catalog: `query` is the search field's raw text; 130 ms after its last change the
// catalog is scored against the query's words, entries the filter rejects are dropped, and the best 40 hits, best
// first, become `results`.
class SettingsSearchEngine : public QObject {
    Q_OBJECT
public:
    static constexpr int maxResults = 40;
    static constexpr std::chrono::milliseconds debounce{130};
    using Filter = std::function<bool(const SettingsSearchItem&)>;

    SettingsSearchEngine(std::vector<SettingsSearchItem> items, Filter filter = {}, QObject* parent = nullptr);
    ~SettingsSearchEngine() override;

    QString query() const { return m_query; }
    // An equal text does nothing; another one is stored, told, and searched for after the pause.
    void setQuery(const QString& query);
    bool hasQuery() const { return !m_query.isEmpty(); }
    const std::vector<SettingsSearchResult>& results() const { return m_results; }

    // Scores the catalog against the current query now; the pause runs it.
    void update();

Q_SIGNALS:
    void queryChanged(const QString& query);
    // Every replacement of the results, an equal list included.
    void resultsChanged();

private:
    struct IndexedItem {
        IndexedItem(SettingsSearchItem entry, QCollatorSortKey key)
            : item(std::move(entry))
            , titleKey(std::move(key)) {}
        SettingsSearchItem item;
        QString titleLower;
        QString descLower;
        QStringList keywordWordsLower;
        QCollatorSortKey titleKey; // orders equal scores by title, ignoring case
        int titleRank = 0;         // the title's place in that order, equal titles equal
    };

    void scheduleSearch();
    void replaceResults(std::vector<SettingsSearchResult> results);

    QString m_query;
    std::vector<SettingsSearchResult> m_results;
    std::uint64_t m_debounceTask = 0;
    QCollator m_collator;
    std::vector<IndexedItem> m_index;
    Filter m_filter;
};

} // namespace tunewell
