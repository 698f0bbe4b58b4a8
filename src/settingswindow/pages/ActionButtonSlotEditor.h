#pragma once

#include "model/ActionButtonItem.h"
#include "model/DockItem.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QProcess;
class QPushButton;

namespace tunewell {
class SettingsCGFloatSlider;
class SettingsPicker;
class SettingsRow;
class SettingsTextField;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class SettingsSymbolField;

// Edits one quick-action slot of `actionButtonConfiguration`, found by its id. The controls hold the edit; the
// stored configuration is read again at every change and only the button with this id is replaced in it, so
// edits made elsewhere meanwhile (another slot added, moved or removed) stay. Once the id is gone nothing is
// written.
class ActionButtonSlotEditor : public QWidget {
    Q_OBJECT
public:
    // Asks for an app, file or folder to launch; none when cancelled.
    using ItemChooser = std::function<std::optional<DockItem>()>;

    struct Option {
        const char* group;
        const char* title;
        ActionButtonAction::Kind kind;
        const char* tileSymbol;
    };
    static const std::vector<Option>& options();

    ActionButtonSlotEditor(QString slotId, ItemChooser chooseItem = {}, QWidget* parent = nullptr);
    ~ActionButtonSlotEditor() override;

    // The program listing the Shortcuts, one name a line ("/usr/bin/shortcuts", or the absolute path in
    // QUAYLINE_SHORTCUTS_PROGRAM); tests put their own in its place.
    static QString shortcutsProgram();
    static void setShortcutsProgram(const QString& program);
    // Splits the tool's output into names: none when it is not UTF-8; empty lines dropped, order and repeats kept.
    static QStringList shortcutNames(const QByteArray& output);

    QString slotId() const { return m_slotId; }
    // What the controls would store now.
    ActionButtonItem editedItem() const;
    QString displaySymbol() const;
    QString namePlaceholder() const;
    QString previewTitle() const;
    QStringList availableShortcuts() const { return m_availableShortcuts; }
    bool isListingShortcuts() const;

    void selectAction(ActionButtonAction::Kind kind);
    void chooseLaunchItem();
    void clearSlot();

    QPushButton* tile(ActionButtonAction::Kind kind) const;
    tunewell::SettingsRow* launchRow() const { return m_launchRow; }
    tunewell::SettingsRow* shortcutLoadingRow() const { return m_shortcutLoading; }
    tunewell::SettingsPicker* shortcutPicker() const { return m_shortcutPicker; }
    tunewell::SettingsToggle* controlCenterToggle() const { return m_controlCenter; }
    tunewell::SettingsToggle* confirmToggle() const { return m_confirm; }
    tunewell::SettingsTextField* nameField() const { return m_name; }
    SettingsSymbolField* symbolField() const { return m_symbol; }
    tunewell::SettingsCGFloatSlider* sizeSlider() const { return m_size; }
    QPushButton* colorWell() const { return m_colorWell; }
    QPushButton* colorReset() const { return m_colorReset; }
    QLabel* previewIcon() const { return m_previewIcon; }
    QLabel* previewTitleLabel() const { return m_previewTitle; }
    QLabel* previewSymbolLabel() const { return m_previewSymbol; }
    void setIconColor(const std::optional<CodableColor>& colour);

Q_SIGNALS:
    void shortcutsListed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ActionButtonItem currentItem() const;
    ActionButtonAction effectiveAction() const;
    void loadFromSlot();
    void loadShortcuts();
    void changed();
    void saveIfChanged();
    void refresh();

    QString m_slotId;
    QString m_blankId;
    ItemChooser m_chooseItem;

    ActionButtonAction m_selectedAction;
    QString m_sfSymbolText;
    std::optional<DockItem> m_selectedDockItem;
    QString m_selectedShortcutName;
    QStringList m_availableShortcuts;
    bool m_confirmsDestructiveAction = true;
    bool m_showsInControlPanel = true;
    std::optional<CodableColor> m_selectedIconColor;
    double m_selectedIconScale = 1.0;
    QString m_customTitleText;
    bool m_didLoad = false;
    QPointer<QProcess> m_listing;

    std::vector<std::pair<ActionButtonAction::Kind, QPushButton*>> m_tiles;
    tunewell::SettingsRow* m_launchRow = nullptr;
    QPushButton* m_launchButton = nullptr;
    tunewell::SettingsRow* m_shortcutLoading = nullptr;
    tunewell::SettingsPicker* m_shortcutPicker = nullptr;
    QStringList m_pickerNames;
    tunewell::SettingsToggle* m_controlCenter = nullptr;
    tunewell::SettingsToggle* m_confirm = nullptr;
    tunewell::SettingsTextField* m_name = nullptr;
    SettingsSymbolField* m_symbol = nullptr;
    QPushButton* m_colorWell = nullptr;
    QPushButton* m_colorReset = nullptr;
    tunewell::SettingsCGFloatSlider* m_size = nullptr;
    QLabel* m_previewIcon = nullptr;
    QLabel* m_previewTitle = nullptr;
    QLabel* m_previewSymbol = nullptr;
};

} // namespace quayline
