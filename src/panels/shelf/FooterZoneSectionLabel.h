#pragma once

#include "dock/magnification/DockFrameTicker.h"
#include "dock/magnification/DockHoverStatusLabel.h"

#include <QPointer>
#include <QWidget>

namespace platform {
class Platform;
}

namespace quayline {

class DockHoverStatusState;

// The title of a shelf section on a bottom or top dock: the section's title and, while one of its items is
// hovered, that item's name as the status value.
class FooterZoneSectionLabel : public QWidget {
    Q_OBJECT

public:
    FooterZoneSectionLabel(platform::Platform& platform, QString title, DockHoverStatusState* hoverState,
                           QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    void setTitle(const QString& title);
    DockHoverStatusLabel label() const;
    double activeProgress() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double now() const;
    void hoverChanged();

    platform::Platform& m_platform;
    QString m_title;
    QPointer<DockHoverStatusState> m_hoverState;
    DockHoverStatusLabel::ActiveAnimation m_active;
    DockFrameTicker m_ticker;
};

} // namespace quayline
