#pragma once

#include <QObject>

namespace quayline {

// Tells a dock tile whether its icon is the one nearest the pointer while the dock magnifies.
class MagnificationNearestSignal : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY valueChanged)
public:
    using QObject::QObject;

    bool value() const { return m_value; }
    void setValue(bool value) {
        if (value == m_value) return;
        m_value = value;
        Q_EMIT valueChanged(value);
    }

Q_SIGNALS:
    void valueChanged(bool value);

private:
    bool m_value = false;
};

} // namespace quayline
