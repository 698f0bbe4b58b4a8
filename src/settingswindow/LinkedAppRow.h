#pragma once

#include "settingswindow/LinkedAppInfo.h"

#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QLabel;
class QToolButton;
class QVariantAnimation;

namespace quayline {

// One app in the linked-apps sheet: icon, name and a remove button that stands out while the
// pointer is over the row.
class LinkedAppRow : public QWidget {
    Q_OBJECT
public:
    LinkedAppRow(LinkedAppInfo info, std::function<void()> onRemove, QWidget* parent = nullptr);

    const LinkedAppInfo& info() const { return m_info; }
    bool isHovering() const { return m_isHovering; }
    QToolButton* removeButton() const { return m_remove; }
    QString displayedName() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setHovering(bool hovering);
    void elideName();

    LinkedAppInfo m_info;
    QLabel* m_name;
    QToolButton* m_remove;
    QGraphicsOpacityEffect* m_removeOpacity;
    QVariantAnimation* m_hoverAnimation;
    bool m_isHovering = false;
};

} // namespace quayline
