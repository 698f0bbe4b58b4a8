#pragma once

#include <QString>

namespace quayline {

// Whether a search query matches a window's app name or title; the caller lower-cases both. Texts are compared
// as user-perceived characters. Fuzziness 1 or less asks for the query as one piece of the candidate; from 2 on,
// the query's characters may lie apart in the candidate, in order, with at most 1 (fuzziness 2), 3 (3) or 5 (4)
// characters skipped between two of them, or any number from 5 on.
bool windowSearchMatches(const QString& query, const QString& candidate, int fuzziness);

} // namespace quayline
