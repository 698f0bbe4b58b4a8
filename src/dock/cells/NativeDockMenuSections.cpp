/*
 * Keeps a column of section views in step with the Dock menu model: the constructor and the
 * model's layoutChanged signal both lead to rebuild, which throws the old views away and makes new
 * ones from the visible sections.
 */
#include "dock/cells/NativeDockMenuSections.h"

#include <QVBoxLayout>

namespace quayline {

NativeDockMenuSections::NativeDockMenuSections(PanelSpacingMetrics spacingMetrics, NativeDockMenuModel* model,
                                               QSet<QString> hiddenTitles, PanelOptionKeyState* optionKey,
                                               int childPanelDepth, NativeDockMenuSectionView::Perform perform,
                                               QWidget* parent)
    : QWidget(parent)
    , m_spacingMetrics(spacingMetrics)
    , m_model(model)
    , m_hiddenTitles(std::move(hiddenTitles))
    , m_optionKey(optionKey)
    , m_childPanelDepth(childPanelDepth)
    , m_perform(std::move(perform)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (model) connect(model, &NativeDockMenuModel::layoutChanged, this, [this] { rebuild(); });
    rebuild();
}

void NativeDockMenuSections::rebuild() {
    // Deleting a widget also removes it from the layout; the list is cleared right after, so
    // sectionViews() doesn't hand out dead pointers.
    for (NativeDockMenuSectionView* view : std::as_const(m_sectionViews))
        delete view;
    m_sectionViews.clear();
    if (!m_model) return;
    for (const auto& section : NativeDockMenuLayout::visibleSections(m_model->layout().sections, m_hiddenTitles)) {
        auto* view =
            new NativeDockMenuSectionView(m_spacingMetrics, section, m_optionKey, m_childPanelDepth, m_perform, this);
        view->setObjectName(section.id());
        layout()->addWidget(view);
        m_sectionViews.append(view);
    }
    // An empty result hides the whole widget, so it takes no room in a parent's layout; a later
    // layout with a section shows it again.
    setVisible(!m_sectionViews.isEmpty());
}

} // namespace quayline
