#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"

namespace quayline {

// The "recentFiles" widget: the files used most recently on its face, up to twenty in its panel. It keeps no
// state. Main thread.
class RecentFilesWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("recentFiles"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("doc.on.doc"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::files; }
    QStringList keywords() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext&) const override { return BuiltInWidgetTap::showPanel(); }
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;
};

} // namespace quayline
