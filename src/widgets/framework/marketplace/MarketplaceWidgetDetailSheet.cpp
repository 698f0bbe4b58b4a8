/*
 * Puts a detail view in a window-modal dialog and holds it open while the view is not dismissible.
 * Escape goes to reject, and the close button goes through closeEvent to reject; an accepted
 * dismissal ends in done, which reports it. Calling done directly skips the test.
 */
#include "widgets/framework/marketplace/MarketplaceWidgetDetailSheet.h"

#include "widgets/framework/marketplace/MarketplaceWidgetDetailView.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace quayline {

MarketplaceWidgetDetailSheet::MarketplaceWidgetDetailSheet(MarketplaceWidgetDetailView* view, QWidget* parent,
                                                           std::function<void()> onDismiss)
    : QDialog(parent)
    , m_view(view)
    , m_onDismiss(std::move(onDismiss)) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(view->widget().name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    setMinimumSize(MarketplaceWidgetDetailView::minimumWidth, MarketplaceWidgetDetailView::minimumHeight);
    resize(MarketplaceWidgetDetailView::minimumWidth, MarketplaceWidgetDetailView::minimumHeight);
    setSizeGripEnabled(true);
}

void MarketplaceWidgetDetailSheet::reject() {
    // While a try-out runs, only End Trial or Get leaves the sheet.
    if (!m_view->isDismissible()) return;
    QDialog::reject();
}

void MarketplaceWidgetDetailSheet::done(int result) {
    QDialog::done(result);
    // Runs after the base class has hidden the dialog, so the callback finds it closed.
    if (m_onDismiss) m_onDismiss();
}

void MarketplaceWidgetDetailSheet::closeEvent(QCloseEvent* event) {
    // Refused here, before the base class turns the close into a reject.
    if (!m_view->isDismissible()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace quayline
