#pragma once

#include "widgets/framework/BuiltInWidgetStackPresence.h"

namespace quayline {

// The "clipboard" widget: the newest clip of the shared history on its face, the history in its panel. The one
// module with a stack presence: the history's monitor records while an instance sits in a mounted stack.
class ClipboardWidget : public BuiltInWidgetStackPresence {
public:
    QString id() const override { return QStringLiteral("clipboard"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("doc.on.clipboard"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::utilities; }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    void stackPresenceBegan(const QString& instanceId, const WidgetOptionValues& options) const override;
    void stackPresenceEnded(const QString& instanceId) const override;

    // The history size an instance asks for: its "limit", at least 10.
    static int limit(const WidgetOptionValues& options);
    // Its "keepHistory"; false when missing or not a Boolean.
    static bool keepHistory(const WidgetOptionValues& options);
};

} // namespace quayline
