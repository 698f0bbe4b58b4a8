/*
 * Finds the spot on a dock where a window's genie ends. The table leads from a screen's key to the
 * resolver its dock view registered; resolveDockGenieTarget() does the search such a resolver
 * needs, ranking the cells of the window's app and taking the first with a usable frame.
 * fallbackGenieTarget() works without a dock, from a screen frame and an edge.
 */
#include "dock/magnification/MinimizeGenieTargets.h"

#include "panelhost/DockFrameRegistry.h"

#include <algorithm>

namespace quayline {

void MinimizeGenieTargets::registerResolver(const QString& screenKey, const QUuid& generation, Resolver resolve) {
    m_resolvers.insert(screenKey, Entry{generation, std::move(resolve)});
}

// A new view may register before the old one of the same screen goes; the old view's late call
// then finds another generation and removes nothing.
void MinimizeGenieTargets::unregister(const QString& screenKey, const QUuid& generation) {
    const auto it = m_resolvers.find(screenKey);
    if (it != m_resolvers.end() && it->generation == generation) m_resolvers.erase(it);
}

std::optional<MinimizeGenieTarget> MinimizeGenieTargets::resolve(const paneforge::CapturedWindow& window,
                                                                 const QString& screenKey) const {
    const auto it = m_resolvers.constFind(screenKey);
    // An empty resolver counts as none, since calling an empty std::function throws.
    if (it == m_resolvers.constEnd() || !it->resolve) return std::nullopt;
    return it->resolve(window);
}

// With y growing upwards, QRectF's top() is the lower screen edge and bottom() the upper one. On a
// frame of 1440 by 900 at the origin, a bottom dock gives (696, 0) and a top dock (696, 852).
MinimizeGenieTarget fallbackGenieTarget(const QRectF& frame, DockPosition position) {
    constexpr double side = 48;
    QPointF origin;
    switch (position) {
    case DockPosition::bottom:
        origin = {frame.center().x() - side / 2, frame.top()};
        break;
    case DockPosition::top:
        origin = {frame.center().x() - side / 2, frame.bottom() - side};
        break;
    case DockPosition::left:
        origin = {frame.left(), frame.center().y() - side / 2};
        break;
    case DockPosition::right:
        origin = {frame.right() - side, frame.center().y() - side / 2};
        break;
    }
    return {QRectF(origin, QSizeF(side, side)), position};
}

std::optional<MinimizeGenieTarget> resolveDockGenieTarget(const paneforge::CapturedWindow& window,
                                                          const DockGenieSource& source) {
    struct Candidate {
        const DockAppState* app;
        std::optional<std::size_t> index;
    };
    // Candidates point into the lists the source returns by reference, so those must not change
    // before this function returns.
    std::vector<Candidate> candidates;
    const auto owns = [&](const DockAppState& app) { return app.pid && *app.pid == window.ownerPID; };
    if (source.pinnedIcons) {
        const std::vector<DockIconModel>& pinned = source.pinnedIcons();
        for (std::size_t i = 0; i < pinned.size(); ++i)
            if (pinned[i].kind == DockIconModel::Kind::app && owns(pinned[i].app))
                candidates.push_back({&pinned[i].app, i});
    }
    if (source.runningApps)
        for (const DockAppState& app : source.runningApps())
            if (owns(app)) candidates.push_back({&app, std::nullopt});

    // A cell bound to this very window first, then plain app cells, then cells of other windows.
    const auto rank = [&](const Candidate& c) {
        if (!c.app->windowID) return 1;
        return *c.app->windowID == window.id ? 0 : 2;
    };
    // Stability keeps pinned cells before running ones within a rank.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const Candidate& a, const Candidate& b) { return rank(a) < rank(b); });

    if (source.frames) {
        for (const Candidate& candidate : candidates) {
            // A pinned app with the id a at index 2 has the key a-2, a running one a-a.
            const QString base =
                candidate.app->id + "-" + (candidate.index ? QString::number(*candidate.index) : candidate.app->id);
            for (const QString& key : {base, QStringLiteral("footer-running-") + base}) {
                const std::optional<QRectF> frame = source.frames->screenFrame(key);
                if (!frame || frame->isEmpty()) continue;
                const QRectF shown = source.magnifiedFrame ? source.magnifiedFrame(key, *frame) : *frame;
                return MinimizeGenieTarget{shown, source.position};
            }
        }
        const std::optional<QRectF> dock = source.frames->screenFrame(QStringLiteral("dockFrame"));
        if (dock && !dock->isEmpty()) {
            // A dock of 600 by 40 with icons of 48 gives a square of 40, which stays inside the
            // bar.
            const double side = std::min({dock->width(), dock->height(), source.effectiveIconSize});
            return MinimizeGenieTarget{QRectF(dock->center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                                       source.position};
        }
    }
    return std::nullopt;
}

} // namespace quayline
