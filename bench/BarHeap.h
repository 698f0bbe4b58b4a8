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

// What the stacks of `library` add per widget to a bar without them, measured at each benchmark iteration. The
// stacks are pinned once first, so that the caches every bar fills (fonts, symbols, settings) are there before the
// bar without them is measured.
struct PerWidgetHeap {
    double bytes = 0;
    double cachedImageBytes = 0;
    int facesMade = 0;
};

template <class BenchmarkState>
PerWidgetHeap measurePerWidgetHeap(BenchmarkState& state, platform::Platform& platform,
                                   quayline::DockProfileManager& profiles,
                                   const std::vector<quayline::WidgetStackConfig>& library, int widgets) {
    using namespace quayline;
    std::vector<DockItem> pinned;
    for (const WidgetStackConfig& stack : library)
        pinned.push_back(DockItem::widgetStackReference(stack.id));
    profiles.setWidgetStackLibrary(library);
    profiles.replacePinnedItems(profiles.activeProfileId(), pinned);
    measureBarHeap(platform, profiles);
    profiles.replacePinnedItems(profiles.activeProfileId(), {});
    const double emptyBar = measureBarHeap(platform, profiles).bytes;
    profiles.replacePinnedItems(profiles.activeProfileId(), pinned);
    PerWidgetHeap perWidget;
    for (auto _ : state) {
        const BarHeap heap = measureBarHeap(platform, profiles);
        perWidget.facesMade = int(heap.faces.size());
        perWidget.cachedImageBytes = heap.cachedBytes / widgets;
        perWidget.bytes = (heap.bytes - emptyBar) / widgets;
    }
    return perWidget;
}
