#pragma once

#include "kit/DrawerActionRow.h"

#include <QVariant>

namespace quayline {

class PanelDisclosureChevron;

// A row that opens a child panel of the floating panel host beside itself, at `childPanelDepth`,
// showing what `content` builds, and closes it again on the next tap.
class ChildPanelRow : public QWidget {
    Q_OBJECT
public:
    using ContentBuilder = std::function<QWidget*()>;

    ChildPanelRow(PanelSpacingMetrics spacingMetrics, std::optional<QString> iconName, QString title,
                  int childPanelDepth, bool retainsOriginalFrame, ContentBuilder content, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    int childPanelDepth() const { return m_childPanelDepth; }
    bool retainsOriginalFrame() const { return m_retainsOriginalFrame; }
    DrawerActionRow* row() const { return m_row; }
    PanelDisclosureChevron* chevron() const { return m_chevron; }
    // A new copy of the child panel's content; the caller owns it.
    QWidget* buildContent() const { return m_content ? m_content() : nullptr; }
    // The child panel at the row's depth is open and was opened by this row.
    bool isChildPanelOpen() const;
    // "Expanded" while the row's child panel is open, else "Collapsed".
    QString accessibilityValue() const;
    // The row's vertical centre on the screen, for a measured row of the main panel; none otherwise.
    std::optional<double> anchorY() const;
    // As a tap does: closes the row's open child panel (and those deeper), else opens it in the shared host.
    void toggleChildPanel();

private:
    void refreshOpenState();

    QString m_title;
    int m_childPanelDepth = 0;
    bool m_retainsOriginalFrame = false;
    ContentBuilder m_content;
    QVariant m_owner; // this row, as the owner of the child panel it opens
    DrawerActionRow* m_row = nullptr;
    PanelDisclosureChevron* m_chevron = nullptr;
};

} // namespace quayline
