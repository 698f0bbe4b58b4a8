#pragma once

#include "model/WidgetStackConfig.h"

#include <QLabel>

namespace quayline {

class WidgetMarketplace;

// The stack editor's small texts: wrapped plain text at `points`, in the primary colour at `opacity`.
QLabel* widgetStackNote(const QString& text, double points, qreal opacity);

// The line under the stack's preview: how much dock space its size takes, and which of its widgets that size
// leaves out.
class WidgetStackSizeFootnote : public QLabel {
    Q_OBJECT
public:
    // The marketplace (none: no widget is limited) must outlive the view.
    WidgetStackSizeFootnote(const WidgetStackConfig& config, const WidgetMarketplace* marketplace,
                            QWidget* parent = nullptr);

    static QString text(const WidgetStackConfig& config, const WidgetMarketplace* marketplace);
    // The catalogue's name of a widget type, built-in before marketplace; the type id itself for none.
    static QString widgetName(const QString& typeId, const WidgetMarketplace* marketplace);

    void setConfig(const WidgetStackConfig& config);

private:
    const WidgetMarketplace* m_marketplace;
};

} // namespace quayline
