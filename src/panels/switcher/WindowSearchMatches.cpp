/*
 * Matches a query against a window text by grapheme cluster, either as one unbroken run or in
 * order with gaps. Both texts are split once, then each start position that leaves room for the
 * whole query is tried until one succeeds. An empty query matches any candidate, and an empty
 * candidate matches only an empty query.
 */
#include "panels/switcher/WindowSearchMatches.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <optional>

namespace quayline {

namespace {

// Grapheme clusters, each in its composed form, so that canonically equal characters compare equal.
QStringList characters(const QString& text) {
    QStringList clusters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        clusters.append(text.mid(start, end - start).normalized(QString::NormalizationForm_C));
        start = end;
    }
    return clusters;
}

std::optional<qsizetype> gapLimit(int fuzziness) {
    switch (fuzziness) {
    case 2:
        return 1;
    case 3:
        return 3;
    case 4:
        return 5;
    // Reached from 5 upwards, since windowSearchMatches handles 1 and below itself; no value means
    // the gap is unlimited.
    default:
        return std::nullopt;
    }
}

bool scanMatches(const QStringList& query, const QStringList& candidate, qsizetype start,
                 std::optional<qsizetype> gap) {
    const qsizetype n = candidate.size(), m = query.size();
    qsizetype at = start;
    qsizetype previous = -1;
    for (qsizetype matched = 0; matched < m; ++matched) {
        if (n - at < m - matched) return false;
        qsizetype found = at;
        while (found < n && candidate[found] != query[matched])
            ++found;
        if (found == n) return false;
        // Adjacent characters are 1 apart, so a gap of 1 allows a distance of 2: positions 0 and 2
        // pass, 0 and 3 fail. The first character has no predecessor and is exempt.
        if (gap && previous >= 0 && found - previous > *gap + 1) return false;
        previous = found;
        at = found + 1;
    }
    return true;
}

} // namespace

bool windowSearchMatches(const QString& query, const QString& candidate, int fuzziness) {
    if (query.isEmpty()) return true;
    if (candidate.isEmpty()) return false;
    const QStringList q = characters(query);
    const QStringList c = characters(candidate);
    const qsizetype n = c.size(), m = q.size();
    if (n < m) return false;
    if (fuzziness <= 1) {
        for (qsizetype s = 0; s + m <= n; ++s)
            if (std::equal(q.cbegin(), q.cend(), c.cbegin() + s)) return true;
        return false;
    }
    const std::optional<qsizetype> gap = gapLimit(fuzziness);
    for (qsizetype s = 0; s + m <= n; ++s)
        if (scanMatches(q, c, s, gap)) return true;
    return false;
}

} // namespace quayline
