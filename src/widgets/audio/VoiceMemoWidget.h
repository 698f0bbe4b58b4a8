#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"

namespace quayline {

struct VoiceMemoSnapshot;

// The "voiceMemo" widget: a click on the tile starts a recording and the next stops it; its panel lists the memos
// with playback. Every instance shares VoiceMemoModel::shared(); no options, no state of its own.
class VoiceMemoWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("voiceMemo"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("record.circle"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::media; }
    QStringList keywords() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    static QString tooltipText(const VoiceMemoSnapshot& snapshot);
};

} // namespace quayline
