#pragma once

#include <QWidget>

namespace quayline {

// The small capsule beside a key control that says "Disabled", "In Use", "Overridden" or "Conflict"; its help
// is the tooltip.
class KeyboardShortcutStatusBadge : public QWidget {
    Q_OBJECT
public:
    KeyboardShortcutStatusBadge(const QString& title, const QString& help, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QString help() const { return toolTip(); }
    void setStatus(const QString& title, const QString& help);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont badgeFont() const;

    QString m_title;
};

} // namespace quayline
