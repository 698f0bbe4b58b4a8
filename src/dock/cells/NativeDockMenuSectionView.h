#pragma once

#include "kit/PanelSpacingMetrics.h"
#include "services/window/NativeDockMenuLayout.h"
#include "services/window/NativeDockMenuModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace quayline {

class NativeDockMenuItemRow;

// One group of a mirrored Dock menu: its header and a row per item. Rows line up behind check marks
// only in groups that show one, unless the panel draws the native menu style (its metrics decide then).
class NativeDockMenuSectionView : public QWidget {
    Q_OBJECT
public:
    using Perform = std::function<void(const NativeDockMenuItem&)>;

    NativeDockMenuSectionView(PanelSpacingMetrics spacingMetrics, NativeDockMenuLayout::Section section,
                              PanelOptionKeyState* optionKey, int childPanelDepth, Perform perform,
                              QWidget* parent = nullptr);

    const NativeDockMenuLayout::Section& section() const { return m_section; }
    const QList<NativeDockMenuItemRow*>& rows() const { return m_rows; }

private:
    NativeDockMenuLayout::Section m_section;
    QList<NativeDockMenuItemRow*> m_rows;
};

// One row of a mirrored group, made by NativeDockMenuSectionView: a submenu opens a child panel one
// level deeper; any other item is a menu row that shows its first alternate while Option is held.
class NativeDockMenuItemRow : public QWidget {
    Q_OBJECT
public:
    NativeDockMenuItemRow(PanelSpacingMetrics spacingMetrics, NativeDockMenuItem item, PanelOptionKeyState* optionKey,
                          int childPanelDepth, NativeDockMenuSectionView::Perform perform, QWidget* parent = nullptr);

    const NativeDockMenuItem& item() const { return m_item; }
    // The item the row offers now: the first alternate while Option is held, else the item.
    const NativeDockMenuItem& shownItem() const;
    // The named accessibility action for the alternate, offered while Option is not held.
    QStringList accessibilityActionNames() const;
    void performAccessibilityAction(const QString& name);

private:
    void rebuild();

    PanelSpacingMetrics m_spacingMetrics;
    NativeDockMenuItem m_item;
    QPointer<PanelOptionKeyState> m_optionKey;
    int m_childPanelDepth = 0;
    NativeDockMenuSectionView::Perform m_perform;
    QWidget* m_content = nullptr;
};

} // namespace quayline
