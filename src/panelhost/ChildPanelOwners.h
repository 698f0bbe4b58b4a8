#pragma once

#include <QObject>
#include <QVariant>

#include <map>

namespace quayline {

// Who opened the child panel at each depth (a row's own identifier), for rows to show themselves as open.
class ChildPanelOwners : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::map<int, QVariant>& byDepth() const { return m_byDepth; }
    // Notifies only when the owners differ.
    void setByDepth(std::map<int, QVariant> owners) {
        if (owners == m_byDepth) return;
        m_byDepth = std::move(owners);
        Q_EMIT byDepthChanged();
    }
    // In-place changes always notify.
    void setOwner(int depth, const QVariant& owner) {
        m_byDepth[depth] = owner;
        Q_EMIT byDepthChanged();
    }
    void clear() {
        m_byDepth.clear();
        Q_EMIT byDepthChanged();
    }

Q_SIGNALS:
    void byDepthChanged();

private:
    std::map<int, QVariant> m_byDepth;
};

} // namespace quayline
