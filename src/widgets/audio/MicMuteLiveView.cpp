/*
 * Follows the face's visibility and holds an attachment and a metering lease on the shared model
 * to match. The two flags m_attached and m_metering record what is held, so repeated visibility
 * signals neither take nor return anything twice.
 */
#include "widgets/audio/MicMuteLiveView.h"

#include "widgets/audio/MicMuteView.h"

#include <QApplication>

namespace quayline {

MicMuteLiveView::MicMuteLiveView(BuiltInWidgetContext context, MicMuteModel* model, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(std::move(context))
    , m_model(model) {
    if (!model) return;
    connect(model, &MicMuteModel::changed, this, &BuiltInWidgetFace::repaintRequested);
    connect(&visibility(), &WidgetVisibilityView::visibilityChanged, this, &MicMuteLiveView::setVisible);
}

MicMuteLiveView::~MicMuteLiveView() {
    setVisible(false);
}

bool MicMuteLiveView::wantsLevel() const {
    const std::optional<WidgetOptionValue> option = m_context.options.value(QStringLiteral("showLevel"));
    // Visibility is part of the wish, so hiding the face is enough to make alignLease() return the
    // lease.
    return m_visible && option && option->boolValue().value_or(false) &&
           MicMuteView::isElongated(m_context.size, m_context.isVertical);
}

void MicMuteLiveView::setVisible(bool visible) {
    m_visible = visible;
    if (!m_model) return;
    // Attaching comes before the lease and detaching after it, so the model already follows the
    // current device when metering starts and still does when it ends.
    if (visible && !m_attached) {
        m_attached = true;
        m_model->attach();
    }
    alignLease();
    if (!visible && m_attached) {
        m_attached = false;
        m_model->detach();
    }
}

void MicMuteLiveView::alignLease() {
    const bool wish = wantsLevel();
    if (wish == m_metering) return;
    m_metering = wish;
    if (wish)
        m_model->acquireMeter();
    else
        m_model->releaseMeter();
}

void MicMuteLiveView::paint(QPainter& painter, const QSizeF& size) {
    // Without a model the face draws a default snapshot, which has no device.
    MicMuteView{size, m_context.isVertical, m_model ? m_model->snapshot() : MicMuteSnapshot()}.paint(
        painter, QApplication::palette());
}

} // namespace quayline
