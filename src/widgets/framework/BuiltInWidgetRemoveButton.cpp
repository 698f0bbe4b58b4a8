/*
 * Builds an icon-only button whose click runs the given action, and tints its icon from the
 * palette, at construction and again on each palette change.
 */
#include "widgets/framework/BuiltInWidgetRemoveButton.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"

#include <QEvent>

namespace quayline {

BuiltInWidgetRemoveButton::BuiltInWidgetRemoveButton(std::function<void()> action, QWidget* parent)
    : QToolButton(parent) {
    setAutoRaise(true);
    // Focus comes by Tab only, so a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
    //: Remove list row button tooltip
    setToolTip(tr("Remove"));
    setAccessibleName(toolTip());
    setIconSize(QSize(14, 14));
    updateSymbol();
    connect(this, &QToolButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

void BuiltInWidgetRemoveButton::changeEvent(QEvent* event) {
    QToolButton::changeEvent(event);
    // The icon's colour is fixed when it is made, so a new palette needs a new icon.
    if (event->type() == QEvent::PaletteChange) updateSymbol();
}

void BuiltInWidgetRemoveButton::updateSymbol() {
    setIcon(SymbolCatalog::icon(QStringLiteral("minus.circle.fill"), tunewell::primaryColor(palette(), 0.68)));
}

} // namespace quayline
