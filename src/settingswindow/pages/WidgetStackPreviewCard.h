#pragma once

#include "model/WidgetStackConfig.h"
#include "widgets/framework/marketplace/MarketplaceWidgetDetailView.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace tunewell {
class SettingsSegmentedPicker;
}

namespace quayline {

class MockDockBar;

// The stack as it will sit on the dock: a mock dock bar on a sample desktop, its middle the live preview of the
// stack's primary widget at the stack's size (a dashed outline while it is empty), over the Small / Medium /
// Large control. A choice there goes to `chooseSize`; the card shows the size of the stack it is given.
class WidgetStackPreviewCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int desktopExtra = 76;

    WidgetStackPreviewCard(const WidgetStackConfig& config, double slot,
                           MarketplaceWidgetDetailView::LivePreview livePreview,
                           std::function<void(WidgetStackConfig::SlotSize)> chooseSize, QWidget* parent = nullptr);

    // The instance the preview shows: none for an empty stack, else the one at the primary index (clamped into
    // the stack; no primary index: the first).
    static std::optional<WidgetInstance> primaryInstance(const WidgetStackConfig& config);
    // The word for a stack's size wherever the settings name it: "Small", "Medium" or "Large".
    static QString sizeName(WidgetStackConfig::SlotSize size);

    void setConfig(const WidgetStackConfig& config);

    MockDockBar& bar() const { return *m_bar; }
    // The preview or placeholder in the bar's middle.
    QWidget* face() const;
    tunewell::SettingsSegmentedPicker& sizeControl() const { return *m_size; }
    // What the face was built from: "<instance id>-<span>", or "placeholder-<span>".
    QString faceIdentity() const { return m_faceIdentity; }

private:
    void rebuildFace();

    WidgetStackConfig m_config;
    double m_slot;
    MarketplaceWidgetDetailView::LivePreview m_livePreview;
    QWidget* m_desktop;
    MockDockBar* m_bar = nullptr;
    tunewell::SettingsSegmentedPicker* m_size;
    QString m_faceIdentity;
};

} // namespace quayline
