#pragma once

#include "widgets/framework/marketplace/MarketplaceWidgetActionState.h"

#include <QColor>
#include <QFont>
#include <QWidget>

class QLabel;

namespace quayline {

// The status an entry shows in place of its Get button: "Installed", "On trial" or "Requires app update",
// in the given font. For the install state it draws nothing.
class MarketplaceWidgetStatusLabel : public QWidget {
    Q_OBJECT
public:
    MarketplaceWidgetStatusLabel(MarketplaceWidgetActionState state, const QFont& font, QWidget* parent = nullptr);

    MarketplaceWidgetActionState state() const { return m_state; }
    // Empty for the install state.
    QString text() const;
    // The symbol before the text, empty when there is none.
    QString symbol() const { return m_symbol; }
    QColor symbolColor() const { return m_symbolColor; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    MarketplaceWidgetActionState m_state;
    QString m_symbol;
    QColor m_symbolColor;
    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
};

} // namespace quayline
