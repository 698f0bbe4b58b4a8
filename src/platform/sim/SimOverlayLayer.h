#pragma once

#include "platform/OverlayLayer.h"

#include <QHash>

#include <optional>

namespace platform::sim {

// Overlay layers in memory: their levels and windows, for tests to read back.
class SimOverlayLayer : public OverlayLayer {
    Q_OBJECT
public:
    SimOverlayLayer() = default;

    bool isAvailable() const override { return m_available; }
    SpaceId createLayer() override;
    bool setLevel(SpaceId layer, int level) override;
    bool addWindows(SpaceId layer, const QList<WindowId>& windowIDs) override;

    // Scripting.
    // False: no layer can be made.
    void setAvailable(bool available) { m_available = available; }
    QList<SpaceId> layers() const { return m_layers.keys(); }
    // Nothing for an unknown layer.
    std::optional<int> level(SpaceId layer) const;
    QList<WindowId> windows(SpaceId layer) const;
    // The layer that holds the window.
    std::optional<SpaceId> layerOf(WindowId window) const;
    // Every level applied, in order, as (layer, level).
    const QList<std::pair<SpaceId, int>>& levelChanges() const { return m_levelChanges; }

private:
    struct Layer {
        int level = 0;
        QList<WindowId> windows;
    };
    bool m_available = true;
    SpaceId m_nextLayer = 0x7000'0000;
    QHash<SpaceId, Layer> m_layers;
    QList<std::pair<SpaceId, int>> m_levelChanges;
};

} // namespace platform::sim
