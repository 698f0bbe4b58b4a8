#pragma once

#include "dock/bar/DockNode.h"
#include "dock/icon/DockItemIconMemo.h"
#include "model/DockItem.h"
#include "model/DockItemIconMetrics.h"

#include <QImage>
#include <QMetaObject>

#include <memory>

class QThreadPool;

namespace platform {
class Platform;
}

namespace quayline {

// A dock item's icon in a panel that shows many: the memo's bitmap for the item when there is one, else
// rendered on the thread pool and memoized when it comes back, while the view still wants that key. The
// bitmap is at least 40 points a side whatever the view's size; the view scales it.
class MemoizedDockItemIcon : public DockNode {
public:
    static constexpr double leastPointSize = 40;

    struct Inputs {
        DockItem item;
        double size = 40; // side of the frame, points
        DockItemIconMetrics metrics;
        platform::ColorScheme colorScheme = platform::ColorScheme::light;
    };

    MemoizedDockItemIcon(const platform::Platform& platform, Inputs inputs, QThreadPool* pool = nullptr);
    ~MemoizedDockItemIcon() override;

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);

    // The key the view draws under now.
    const DockItemIconMemo::Key& key() const { return m_key; }
    bool isRendering() const { return bool(m_pending); }
    // The image this view got, which it keeps after the memo dropped it.
    const QImage& resolved() const { return m_resolved; }

    void paint(QPainter& painter) const override;

private:
    struct Pending;
    void resolve();
    void finish(const DockItemIconMemo::Key& key, const QImage& image);

    const platform::Platform& m_platform;
    Inputs m_inputs;
    QThreadPool* m_pool;
    DockItemIconMemo::Key m_key;
    QImage m_resolved;
    std::shared_ptr<Pending> m_pending; // the running task's token; dropping it drops the task's result
    QMetaObject::Connection m_versionConnection;
};

} // namespace quayline
