#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <set>
#include <vector>

namespace quayline {

// A list move as the settings item list reports it: the elements at `offsets`, in their order, go in front of
// the element that stood at `destination` before the move (at the end for the list's size).
template <class T>
std::vector<T> movedElements(const std::vector<T>& elements, const std::set<int>& offsets, int destination) {
    std::vector<T> moved;
    std::vector<T> rest;
    std::size_t insertAt = 0;
    for (int offset = 0; offset < int(elements.size()); ++offset) {
        if (offsets.contains(offset)) {
            moved.push_back(elements[offset]);
        } else {
            if (offset < destination) ++insertAt;
            rest.push_back(elements[offset]);
        }
    }
    rest.insert(rest.begin() + std::ptrdiff_t(insertAt), moved.begin(), moved.end());
    return rest;
}

// The elements but those at `offsets`.
template <class T> std::vector<T> withoutElements(const std::vector<T>& elements, const std::set<int>& offsets) {
    std::vector<T> kept;
    for (int offset = 0; offset < int(elements.size()); ++offset)
        if (!offsets.contains(offset)) kept.push_back(elements[offset]);
    return kept;
}

// Row identifiers for stored ids that may repeat: the first occurrence of an id is the id, later ones "id#2",
// "id#3"..., so a row keeps its identifier while rows before it come and go.
inline QStringList occurrenceIdentifiers(const std::vector<QString>& ids) {
    QStringList identifiers;
    identifiers.reserve(qsizetype(ids.size()));
    QHash<QString, int> seen;
    for (const QString& id : ids) {
        const int occurrence = ++seen[id];
        identifiers << (occurrence == 1 ? id : id + u'#' + QString::number(occurrence));
    }
    return identifiers;
}

} // namespace quayline
