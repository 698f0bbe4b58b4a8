#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

namespace quayline {

// The glow colour of each icon of one bar, by the icon's identifier: written by the app cells, read by the
// magnification effects. Main thread only.
class IconGlowTints : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    std::optional<QColor> tint(const QString& id) const;
    // None removes the icon's tint; a write of the stored value tells nobody.
    void setTint(const QString& id, std::optional<QColor> tint);
    int count() const { return int(m_tints.size()); }

Q_SIGNALS:
    void tintChanged(const QString& id);

private:
    QHash<QString, QColor> m_tints;
};

} // namespace quayline
