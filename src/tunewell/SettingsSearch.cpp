/*
 * Scores a catalog of settings against typed text and publishes the best hits. The constructor
 * prepares lower-cased texts and a title rank per item once, so that a search reads ready values.
 * A changed query is stored and announced, then clears the results at once when it is blank, or
 * else starts a pause that ends in the scoring pass. Both ways hand their list to the same step,
 * which stores it before it signals.
 */
#include "tunewell/SettingsSearch.h"

#include "tunewell/SettingsKit.h"

#include <QCollator>

#include <algorithm>
#include <limits>

namespace tunewell {

namespace {

// The tab is a control character in Unicode and has to be named; line breaks fall in neither case,
// so trimming stops at them.
bool isBlank(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QStringList spaceSeparatedWords(const QString& text) {
    return text.split(u' ', Qt::SkipEmptyParts);
}

// A sum can overflow only when both terms have the same sign, so the sign of b alone tells which
// limit to return.
qint64 saturatingAdd(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

} // namespace

QString settingsSearchTrimmed(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

SettingsSearchEngine::SettingsSearchEngine(std::vector<SettingsSearchItem> items, Filter filter, QObject* parent)
    : QObject(parent)
    , m_filter(std::move(filter)) {
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_index.reserve(items.size());
    for (SettingsSearchItem& item : items) {
        // Keyed on the lower-cased title: not every collator backend folds case in its sort keys.
        const QCollatorSortKey key = m_collator.sortKey(item.title.toLower());
        // The key is made before this move empties the item; from here on the texts are read from
        // the indexed copy.
        IndexedItem indexed(std::move(item), key);
        indexed.titleLower = indexed.item.title.toLower();
        indexed.descLower = indexed.item.description.toLower();
        for (const QString& keyword : indexed.item.keywords)
            indexed.keywordWordsLower += spaceSeparatedWords(keyword.toLower());
        m_index.push_back(std::move(indexed));
    }
    // Ties are ordered by title on every search: rank the titles once, so that a search compares integers.
    std::vector<IndexedItem*> byTitle;
    byTitle.reserve(m_index.size());
    for (IndexedItem& indexed : m_index)
        byTitle.push_back(&indexed);
    std::stable_sort(byTitle.begin(), byTitle.end(),
                     [](const IndexedItem* a, const IndexedItem* b) { return a->titleKey.compare(b->titleKey) < 0; });
    int rank = 0;
    for (std::size_t i = 0; i < byTitle.size(); ++i) {
        // Titles that compare equal share a rank: "Audio", "audio" and "Video" get 0, 0 and 1.
        if (i > 0 && byTitle[i - 1]->titleKey.compare(byTitle[i]->titleKey) != 0) ++rank;
        byTitle[i]->titleRank = rank;
    }
}

SettingsSearchEngine::~SettingsSearchEngine() {
    SettingsKit::cancel(m_debounceTask);
}

void SettingsSearchEngine::setQuery(const QString& query) {
    if (query == m_query) return;
    m_query = query;
    Q_EMIT queryChanged(m_query);
    scheduleSearch();
}

void SettingsSearchEngine::scheduleSearch() {
    // Dropping the pending task restarts the pause, so that quick typing leads to one search after
    // the last change.
    SettingsKit::cancel(m_debounceTask);
    m_debounceTask = 0;
    if (settingsSearchTrimmed(m_query).isEmpty()) {
        replaceResults({});
        return;
    }
    m_debounceTask = SettingsKit::after(debounce, this, [this] { update(); });
}

void SettingsSearchEngine::update() {
    const QString trimmed = settingsSearchTrimmed(m_query);
    // Without a word the loop below would reject no item, so a blank text has to end here.
    if (trimmed.isEmpty()) {
        replaceResults({});
        return;
    }
    const QStringList words = spaceSeparatedWords(trimmed.toLower());
    // Runs of spaces shrink to one, the form compared with whole titles below.
    const QString normalized = words.join(u' ');

    // Hits point into the index until the best are known; only those are copied.
    struct Hit {
        const IndexedItem* indexed;
        qint64 score;
        int titleRank;
    };
    std::vector<Hit> hits;
    for (const IndexedItem& indexed : m_index) {
        qint64 points = 0;
        bool matches = true;
        // Every word must match somewhere and earns points for the first place that fits: with the
        // title "Dark mode" the query "dark mode" gets 10 for its first word and 6 for its second,
        // then 30 for the whole title, 46 at priority 0.
        for (const QString& word : words) {
            if (indexed.titleLower.startsWith(word)) {
                points += 10;
            } else if (indexed.titleLower.contains(word)) {
                points += 6;
            } else if (std::any_of(indexed.keywordWordsLower.begin(), indexed.keywordWordsLower.end(),
                                   [&](const QString& keyword) { return keyword.startsWith(word); })) {
                points += 4;
            } else if (indexed.descLower.contains(word)) {
                points += 3;
            } else {
                matches = false;
                break;
            }
        }
        if (!matches) continue;
        qint64 score = saturatingAdd(points, indexed.item.priority);
        if (indexed.titleLower == normalized) score = saturatingAdd(score, 30);
        // The filter is asked last, so it runs only for items that matched every word.
        if (m_filter && !m_filter(indexed.item)) continue;
        hits.push_back({&indexed, score, indexed.titleRank});
    }

    std::stable_sort(hits.begin(), hits.end(), [&](const Hit& a, const Hit& b) {
        if (a.score != b.score) return a.score > b.score;
        return a.titleRank < b.titleRank;
    });
    std::vector<SettingsSearchResult> best;
    best.reserve(std::min(hits.size(), std::size_t(maxResults)));
    for (const Hit& hit : hits) {
        if (best.size() == std::size_t(maxResults)) break;
        best.push_back({hit.indexed->item, hit.score});
    }
    replaceResults(std::move(best));
}

void SettingsSearchEngine::replaceResults(std::vector<SettingsSearchResult> results) {
    m_results = std::move(results);
    Q_EMIT resultsChanged();
}

} // namespace tunewell
