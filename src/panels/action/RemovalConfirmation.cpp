/*
 * Keeps the ids of items whose confirmation is open in one static set, so a nested request for the
 * same item is refused while other items can still ask.
 */
#include "panels/action/RemovalConfirmation.h"

#include <QSet>

namespace quayline::RemovalConfirmation {

namespace {

// Main thread only, as the panels are.
QSet<QString>& openConfirmations() {
    static QSet<QString> open;
    return open;
}

} // namespace

bool askOnce(const QString& itemId, const std::function<bool()>& ask) {
    QSet<QString>& open = openConfirmations();
    if (open.contains(itemId)) return false;
    open.insert(itemId);
    // Removes the id on every way out, including an exception from ask. It holds references, so
    // the caller's string must last until ask returns.
    struct Close {
        QSet<QString>& open;
        const QString& itemId;
        ~Close() { open.remove(itemId); }
    } close{open, itemId};
    return ask();
}

bool isOpen(const QString& itemId) {
    return openConfirmations().contains(itemId);
}

} // namespace quayline::RemovalConfirmation
