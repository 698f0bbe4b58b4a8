#pragma once

#include "services/search/AppSearchIcons.h"

#include <memory>

namespace quayline {

// The app search's icons kept in the dock's icon memo, under ids of their own.
class DockAppSearchIcons final : public AppSearchIcons {
public:
    static std::shared_ptr<const AppSearchIcons> shared();

    std::optional<QImage> remembered(const QString& path, platform::ColorScheme scheme) const override;
    void remember(const QImage& icon, const QString& path, platform::ColorScheme scheme) const override;
    QImage square(const QImage& picture, double pointSize) const override;
};

} // namespace quayline
