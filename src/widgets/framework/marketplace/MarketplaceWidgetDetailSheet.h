#pragma once

#include <QDialog>

#include <functional>

namespace quayline {

class MarketplaceWidgetDetailView;

// The window of a detail view over the settings: resizable, at least 560 × 520, closed by the view's own
// actions or, unless a try-out runs, by Escape or the window's close button. Any closing calls `onDismiss`.
class MarketplaceWidgetDetailSheet : public QDialog {
    Q_OBJECT
public:
    // The sheet takes the view.
    MarketplaceWidgetDetailSheet(MarketplaceWidgetDetailView* view, QWidget* parent, std::function<void()> onDismiss);

    MarketplaceWidgetDetailView& view() const { return *m_view; }

    void reject() override;
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MarketplaceWidgetDetailView* m_view;
    std::function<void()> m_onDismiss;
};

} // namespace quayline
