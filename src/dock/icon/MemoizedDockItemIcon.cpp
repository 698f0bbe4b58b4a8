/*
 * Keeps a dock item's icon drawable without rendering it on the calling thread. Construction, new
 * inputs and a change of custom icon version all lead to resolve, which builds the memo key and
 * either finds the bitmap there or starts a pool task. The task's image is queued back to the
 * application's thread, where finish stores it in the memo and in the view. A weak token ties each
 * task to the view, so results for a replaced key or a destroyed view are dropped.
 */
#include "dock/icon/MemoizedDockItemIcon.h"

#include "model/DockItemIconPresentation.h"
#include "model/DockProfileManager.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThreadPool>

#include <algorithm>

namespace quayline {

// The view holds the lasting strong reference, so this raw pointer is reached only while the view
// exists.
struct MemoizedDockItemIcon::Pending {
    MemoizedDockItemIcon* view;
};

MemoizedDockItemIcon::MemoizedDockItemIcon(const platform::Platform& platform, Inputs inputs, QThreadPool* pool)
    : DockNode(inputs.item.id())
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_pool(pool ? pool : QThreadPool::globalInstance()) {
    if (DockProfileManager* manager = DockProfileManager::shared())
        m_versionConnection =
            QObject::connect(manager, &DockProfileManager::customIconVersionChanged, manager, [this] { resolve(); });
    resolve();
}

MemoizedDockItemIcon::~MemoizedDockItemIcon() {
    // The connection's context object is the manager, not this view, so it would outlive the view
    // and call resolve on a dead object.
    QObject::disconnect(m_versionConnection);
}

void MemoizedDockItemIcon::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.item.id());
    resolve();
    update();
}

void MemoizedDockItemIcon::resolve() {
    const std::optional<QString> path = resolvedCustomIconPath(m_inputs.item);
    DockItemIconMemo::Key key;
    key.itemID = m_inputs.item.id();
    key.colorScheme = m_inputs.colorScheme;
    const DockProfileManager* manager = DockProfileManager::shared();
    key.customIconVersion = manager ? manager->customIconVersion() : 0;
    key.pointSize = std::max(SettingsStore::read(SettingsKeys::fanOutIconSize()), leastPointSize);
    // Metrics join the key only for a custom icon, so without one a change in metrics alone leaves
    // the key as it was.
    if (path) key.customIconMetrics = m_inputs.metrics;

    // An unchanged key needs no new work while its task runs or an image is held. With neither, as
    // on the first call, the lookup goes ahead.
    if (key == m_key && (m_pending || !m_resolved.isNull())) return;
    m_key = key;
    m_pending.reset(); // a task for another key finishes unheard
    if (DockItemIconMemo::contains(key)) {
        update();
        return;
    }

    // The ordinary icon comes from the icon theme here; the custom icon file is read on the pool.
    const DockItemIconPresentation ordinary = DockItemIconPresentation::forItem(
        m_platform, m_inputs.item, m_inputs.metrics.customIconScales, m_inputs.metrics.iconInsetPadding,
        m_inputs.metrics.dockIconSize, DockItemIconPresentation::CallerCustomIconPath(std::optional<QString>()));
    DockItemIconMemo::RenderSource source = DockItemIconMemo::renderSource(ordinary);
    if (path) {
        source.customIconPath = path;
        source.customIconScale = customIconScale(m_inputs.item, m_inputs.metrics.customIconScales);
    }

    m_pending = std::make_shared<Pending>(Pending{this});
    std::weak_ptr<Pending> token = m_pending;
    // The task captures copies and the weak token but not the view, which may be destroyed while
    // the image is being made.
    m_pool->start([token, key, source] {
        const QImage image = DockItemIconMemo::makeImage(source, key.pointSize);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [token, key, image] {
                // The token is locked on the application's thread, not in the pool, so the view
                // must be changed and destroyed on that thread too.
                if (const std::shared_ptr<Pending> pending = token.lock()) pending->view->finish(key, image);
            },
            Qt::QueuedConnection);
    });
}

void MemoizedDockItemIcon::finish(const DockItemIconMemo::Key& key, const QImage& image) {
    m_pending.reset();
    DockItemIconMemo::store(image, key);
    m_resolved = image;
    update();
}

void MemoizedDockItemIcon::paint(QPainter& painter) const {
    const std::optional<QImage> memoized = DockItemIconMemo::image(m_key);
    // While a new key is still rendering, the image from the earlier key stays on screen instead
    // of a gap.
    const QImage& image = memoized ? *memoized : m_resolved;
    if (image.isNull()) return;
    const double side = m_inputs.size;
    const QRectF target(bounds().center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.restore();
}

} // namespace quayline
