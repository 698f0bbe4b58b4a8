/*
 * Keeps one application-wide set of store keys and signals a key only when its membership really
 * flips, so repeated marks trigger nothing.
 */
#include "widgets/tools/ConverterUnreadableInputs.h"

namespace quayline {

ConverterUnreadableInputs& ConverterUnreadableInputs::shared() {
    static ConverterUnreadableInputs inputs;
    return inputs;
}

void ConverterUnreadableInputs::mark(const QString& storeKey, bool unreadable) {
    if (unreadable == m_keys.contains(storeKey)) return;
    if (unreadable)
        m_keys.insert(storeKey);
    else
        m_keys.remove(storeKey);
    Q_EMIT changed(storeKey);
}

} // namespace quayline
