#pragma once

#include "widgets/appdata/QuickToggleKind.h"
#include "widgets/framework/BuiltInWidgetModule.h"

#include <functional>
#include <vector>

namespace quayline {

// The "quickToggles" widget: a grid of round switches on its tile, chosen per instance by a "show." option for each
// switch, and a panel listing all seven. A click flips a switch at once; the change runs in the background and the
// switch is read back after it settles. It stores nothing of its own.
class QuickTogglesWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("quickToggles"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("switch.2"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::utilities; }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;

    // The option key of a switch: "show." and its raw value.
    static QString optionKey(QuickToggleKind kind);
    // The switches an instance shows, in their fixed order: those whose option is the Boolean true.
    static std::vector<QuickToggleKind> shownKinds(const WidgetOptionValues& options);
    // What the panel's notice button does (the desktop's automation settings); none where the desktop has no such
    // page, and then the notice has no button.
    static void setAutomationSettingsOpener(std::function<void()> open);
};

} // namespace quayline
