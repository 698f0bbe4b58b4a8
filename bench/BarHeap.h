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

// Pins `stacks` single-widget stacks, the instance of each made by `instance` from its number, and measures a bar of
// them once with caches filled: the heap each stack adds to an empty bar beyond its face's cached image, and that
// image.
struct StackHeap {
    double bytesPerStack = 0;
    double cachedBytesPerFace = 0;
    int faces = 0;
};
template <class MakeInstance>
StackHeap measureStackHeap(platform::Platform& platform, int stacks, MakeInstance instance) {
    using namespace quayline;
    DockProfileManager profiles(platform);
    std::vector<WidgetStackConfig> library;
    std::vector<DockItem> pinned;
    for (int number = 0; number < stacks; ++number) {
        WidgetStackConfig stack;
        stack.id = QStringLiteral("bench-%1").arg(number);
        WidgetInstance widget = instance(number);
        widget.id = QStringLiteral("w%1").arg(number);
        stack.widgetInstances.push_back(widget);
        library.push_back(stack);
        pinned.push_back(DockItem::widgetStackReference(stack.id));
    }
    profiles.setWidgetStackLibrary(library);
    // Once with the stacks first, so that the caches every bar fills (fonts, symbols, settings) are there before the
    // bar without them is measured.
    profiles.replacePinnedItems(profiles.activeProfileId(), pinned);
    measureBarHeap(platform, profiles);
    profiles.replacePinnedItems(profiles.activeProfileId(), {});
    const double emptyBar = measureBarHeap(platform, profiles).bytes;
    profiles.replacePinnedItems(profiles.activeProfileId(), pinned);
    const BarHeap heap = measureBarHeap(platform, profiles);
    StackHeap result;
    result.faces = int(heap.faces.size());
    result.bytesPerStack = (heap.bytes - emptyBar) / stacks;
    result.cachedBytesPerFace = heap.cachedBytes / std::max(1, result.faces);
    return result;
}
