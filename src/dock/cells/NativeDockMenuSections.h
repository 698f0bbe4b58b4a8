#pragma once

#include "dock/cells/NativeDockMenuSectionView.h"

#include <QSet>

namespace quayline {

// Every mirrored group of an app's Dock menu that the panel does not already offer, one section view
// each; redrawn whenever the model publishes a new layout. Shows nothing without a group.
class NativeDockMenuSections : public QWidget {
    Q_OBJECT
public:
    NativeDockMenuSections(PanelSpacingMetrics spacingMetrics, NativeDockMenuModel* model, QSet<QString> hiddenTitles,
                           PanelOptionKeyState* optionKey, int childPanelDepth,
                           NativeDockMenuSectionView::Perform perform, QWidget* parent = nullptr);

    const QList<NativeDockMenuSectionView*>& sectionViews() const { return m_sectionViews; }

private:
    void rebuild();

    PanelSpacingMetrics m_spacingMetrics;
    QPointer<NativeDockMenuModel> m_model;
    QSet<QString> m_hiddenTitles;
    QPointer<PanelOptionKeyState> m_optionKey;
    int m_childPanelDepth = 0;
    NativeDockMenuSectionView::Perform m_perform;
    QList<NativeDockMenuSectionView*> m_sectionViews;
};

} // namespace quayline
