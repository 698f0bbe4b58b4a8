#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"

namespace quayline {

// The "emoji" widget: the newest recent emoji on its tile (one to three by the slot), and a panel that copies an
// emoji from the library or the recents and closes, or opens the desktop's character viewer.
class EmojiWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("emoji"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("face.smiling"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::utilities; }
    QStringList keywords() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
};

} // namespace quayline
