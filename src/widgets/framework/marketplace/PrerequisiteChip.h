#pragma once

#include "widgets/framework/marketplace/WidgetPrerequisite.h"

#include <QAbstractButton>
#include <QTimer>
#include <QUrl>

namespace platform {
class FileViewer;
}

namespace quayline {

// A capsule naming one tool of the build guide with its state: a spinner while checking, a green check when
// installed, a download arrow when missing. Only a missing tool's chip takes clicks: it opens the guide's
// Prerequisites section (never without an address).
class PrerequisiteChip : public QAbstractButton {
    Q_OBJECT
public:
    PrerequisiteChip(WidgetPrerequisite prerequisite, QUrl prerequisitesUrl, platform::FileViewer& fileViewer,
                     QWidget* parent = nullptr);

    const WidgetPrerequisite& prerequisite() const { return m_prerequisite; }
    void setPrerequisite(WidgetPrerequisite prerequisite);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    QFont nameFont() const;
    void refresh();

    WidgetPrerequisite m_prerequisite;
    QUrl m_prerequisitesUrl;
    QTimer m_spin;
    int m_spinStep = 0;
};

} // namespace quayline
