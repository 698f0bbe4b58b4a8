#pragma once

#include <QObject>
#include <QSet>
#include <QString>

namespace quayline {

// The converter instances whose open panel holds text that reads as no number, by their store's key: their tiles
// then show no result, as the panel does, though the last amount stays stored. Nothing here is saved; a panel that
// closes takes its mark away. Main thread.
class ConverterUnreadableInputs : public QObject {
    Q_OBJECT
public:
    static ConverterUnreadableInputs& shared();

    bool contains(const QString& storeKey) const { return m_keys.contains(storeKey); }
    void mark(const QString& storeKey, bool unreadable);

Q_SIGNALS:
    void changed(const QString& storeKey);

private:
    QSet<QString> m_keys;
};

} // namespace quayline
