#pragma once

#include <QObject>

namespace quayline {

// A Boolean that a view reads and toggles but its caller owns (a section's expanded flag): both sides see each
// change through valueChanged.
class BooleanBinding : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY valueChanged)
public:
    explicit BooleanBinding(bool value = false, QObject* parent = nullptr)
        : QObject(parent)
        , m_value(value) {}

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
