#pragma once

#include "dock/bar/DockView.h"
#include "dock/cells/WidgetStackFaceNode.h"
#include "model/DockProfileManager.h"
#include "platform/Platform.h"

#include <QImage>
#include <QPainter>

#include <malloc.h>

#include <memory>
#include <vector>

// What one bar takes of the heap once built from the profile, laid out and painted, less its bar image and its
// faces' cached images (drawn at one pixel a point), with the faces it made.
struct BarHeap {
    double bytes = 0;
    std::vector<const quayline::WidgetStackFaceNode*> faces;
    double cachedBytes = 0;
};

inline void collectWidgetFaces(const quayline::DockNode& node,
                               std::vector<const quayline::WidgetStackFaceNode*>& faces) {
    if (const auto* face = dynamic_cast<const quayline::WidgetStackFaceNode*>(&node)) faces.push_back(face);
    for (const auto& child : node.children())
        collectWidgetFaces(*child, faces);
}

inline BarHeap measureBarHeap(platform::Platform& platform, quayline::DockProfileManager& profiles) {
    using namespace quayline;
    const size_t before = mallinfo2().uordblks;
    // Room for every stack at full size.
    auto view =
        std::make_unique<DockView>(DockSettings::load(), QStringLiteral("screen-1"), 100000, DockView::Callbacks{});
    view->setServices({.platform = &platform, .profileManager = &profiles});
    QImage bar(view->barSize().toSize(), QImage::Format_ARGB32_Premultiplied);
    bar.fill(Qt::transparent);
    {
        QPainter painter(&bar);
        view->paintBar(painter);
    }
    const size_t after = mallinfo2().uordblks;
    BarHeap heap;
    collectWidgetFaces(view->contentNode(), heap.faces);
    for (const WidgetStackFaceNode* face : heap.faces)
        if (face->hasCachedImage()) {
            const QSize pixels = face->designSize().toSize();
            heap.cachedBytes += double(pixels.width()) * pixels.height() * 4;
        }
    heap.bytes = double(after - before) - double(bar.sizeInBytes()) - heap.cachedBytes;
    return heap;
}
