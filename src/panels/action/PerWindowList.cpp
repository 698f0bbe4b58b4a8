/*
 * Builds one row per window preview when constructed and passes what the user does on to the
 * callbacks in Inputs. Clicks and window buttons call performPreviewAction with the row's window
 * id, while hovering reports the window through both a callback and a shared box. The rows do not
 * follow later changes to the previews, and the callbacks that are tested before use may be left
 * empty.
 */
#include "panels/action/PerWindowList.h"

#include "kit/DrawerActionRow.h"
#include "kit/PreviewTrafficLightControls.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace quayline {

bool PerWindowList::showsSection(qsizetype previewCount, bool itemStandsForOneWindow) {
    // Two previews show the section for any item; a single one needs itemStandsForOneWindow, and
    // none never shows it.
    return previewCount >= 2 || (previewCount == 1 && itemStandsForOneWindow);
}

QString PerWindowList::rowTitle(const WindowPreview& preview) {
    if (preview.title && !preview.title->isEmpty()) return *preview.title;
    return QCoreApplication::translate("PerWindowList", "Untitled Window");
}

PerWindowList::PerWindowList(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const WindowPreview& preview : m_inputs.previews) {
        // Copied by value into the handlers, since they run long after this loop's preview
        // reference is gone.
        const qint64 windowId = preview.windowId;
        DrawerActionRow::Options options;
        options.trailing = new PreviewTrafficLightControls(
            m_inputs.previewActions, m_inputs.useMonochromePreviewButtons, false, m_inputs.previewButtonSize, false,
            [this, windowId](PreviewAction action) {
                // An id of 0 or below names no window, so the button does nothing.
                if (windowId > 0 && m_inputs.performPreviewAction) m_inputs.performPreviewAction(action, windowId);
            });
        options.revealsTrailingOnHover = true;
        if (preview.browserProfileIcon && !preview.browserProfileIcon->isNull()) {
            auto* icon = new QLabel;
            icon->setPixmap(QPixmap::fromImage(*preview.browserProfileIcon));
            icon->setScaledContents(true);
            options.iconView = icon;
        }
        auto* row = new DrawerActionRow(
            rowTitle(preview), std::nullopt, m_inputs.spacingMetrics,
            [this, windowId] {
                // Focus is asked for before the panel is dismissed. A row without a usable id
                // still dismisses.
                if (windowId > 0 && m_inputs.performPreviewAction)
                    m_inputs.performPreviewAction(PreviewAction::focus, windowId);
                if (m_inputs.onDismiss) m_inputs.onDismiss();
            },
            options, this);
        row->setOnHoverChanged([this, preview](bool entered) { hover(preview, entered); });
        m_rows.push_back(row);
        column->addWidget(row);
    }
}

void PerWindowList::performButton(qsizetype row, PreviewAction action) const {
    // A row index out of range is ignored, as is an action whose button the row does not have.
    if (row < 0 || row >= qsizetype(m_rows.size())) return;
    if (auto* controls = qobject_cast<PreviewTrafficLightControls*>(m_rows[size_t(row)]->trailing()))
        if (auto* button = controls->button(action)) button->click();
}

void PerWindowList::hover(const WindowPreview& preview, bool entered) const {
    // Leaving any row writes nullopt to both places, so they agree on the hovered window.
    const HoveredWindow window = entered ? HoveredWindow(quint32(preview.windowId)) : std::nullopt;
    if (m_inputs.setHoveredWindowId) m_inputs.setHoveredWindowId(window);
    if (m_inputs.keyHoveredWindowId) m_inputs.keyHoveredWindowId->value = window;
}

} // namespace quayline
