#pragma once

#include "settings/store/PreviewContext.h"

#include <QPointer>
#include <QWidget>

class QSlider;
class QToolButton;

namespace tunewell {
class SettingsRow;
}

namespace quayline {

class AppearanceBindings;
class PreviewAppearanceActionPreview;
class PreviewAppearanceLivePreview;
class PreviewCompactAppearanceSettings;
class QuaylineService;

// The preview appearance block of a settings page, for one preview context: its live mock panel, or the controls
// of that context's cards and buttons (image sizing, the compact list, the window title and the window controls).
// Each control reads and writes its own context's key only. Shown, the block trims the context's action order to
// its first five distinct actions, and again whenever the order changes.
class PreviewAppearanceSettings : public QWidget {
    Q_OBJECT
public:
    enum class ContentMode { livePreview, settings };

    PreviewAppearanceSettings(QuaylineService& quaylineService, PreviewContext context, ContentMode mode,
                              QWidget* parent = nullptr);
    ~PreviewAppearanceSettings() override;

    PreviewContext context() const { return m_context; }
    ContentMode mode() const { return m_mode; }
    // The mock panel; none in the settings mode.
    PreviewAppearanceLivePreview* livePreview() const { return m_livePreview; }
    // The settings mode's parts; none in the live-preview mode.
    PreviewCompactAppearanceSettings* compactSettings() const { return m_compact; }
    QSlider* compactThresholdSlider() const { return m_threshold; }
    tunewell::SettingsRow* compactThresholdRow() const { return m_thresholdRow; }
    PreviewAppearanceActionPreview* actionPreview() const { return m_actionPreview; }
    QWidget* noActionsMark() const { return m_noActions; }
    QToolButton* actionPickerButton() const { return m_actionPicker; }

    // The compact threshold's description, for a context, a threshold and whether screen capture is allowed.
    static QString compactThresholdDescription(PreviewContext context, int threshold, bool screenCaptureGranted);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildSettings();
    void normalizeActionOrder();
    bool screenCaptureGranted() const;

    QPointer<QuaylineService> m_quaylineService;
    PreviewContext m_context;
    ContentMode m_mode;
    AppearanceBindings* m_bindings = nullptr;
    PreviewAppearanceLivePreview* m_livePreview = nullptr;
    PreviewCompactAppearanceSettings* m_compact = nullptr;
    QSlider* m_threshold = nullptr;
    tunewell::SettingsRow* m_thresholdRow = nullptr;
    PreviewAppearanceActionPreview* m_actionPreview = nullptr;
    QWidget* m_noActions = nullptr;
    QToolButton* m_actionPicker = nullptr;
};

} // namespace quayline
