#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"

namespace quayline {

// The "fileSearch" widget: a magnifying-glass tile whose panel finds applications, files and folders by name and
// opens them. It keeps nothing. Main thread.
class FileSearchWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("fileSearch"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("magnifyingglass"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::files; }
    QStringList keywords() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext&) const override { return std::nullopt; }
};

} // namespace quayline
