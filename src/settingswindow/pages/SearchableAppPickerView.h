#pragma once

#include "model/DockConfiguration.h"
#include "services/search/AppLauncherResult.h"
#include "settingswindow/pages/SettingsPickerSheet.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QListView;
class QStackedWidget;

namespace platform {
class DesktopEntries;
class Platform;
} // namespace platform

namespace tunewell {
class SettingsEmptyState;
class SettingsPrimaryButton;
} // namespace tunewell

namespace quayline {

class AppSearchService;
class SearchableAppPickerModel;

// The sheet in which the user ticks installed applications, searched as they type. Each row notes where the app
// already is in the dock; an app placed elsewhere can be offered "Move here" instead of a tick. Ticks survive
// changes of the search and are handed over together. The picker only collects: it never closes itself, each
// callback decides whether the sheet goes away.
class SearchableAppPickerView : public SettingsPickerSheet {
    Q_OBJECT
public:
    struct Inputs {
        QString title;
        // Where the app with this key already is; empty reads as nowhere.
        std::function<DockConfiguration::AppKeyLocation(const QString& appKey)> location;
        bool allowMoveHere = false;
        std::optional<QString> currentGroupId;
        std::function<void(const QString& appKey)> onMoveHere;
        std::function<void(const QList<AppLauncherResult>& chosen)> onConfirm;
        std::function<void()> onCancel;
        std::function<void()> onUseFinder;
    };

    // What a row shows at its trailing end.
    enum class Accessory { added, moveHere, ticked, unticked, none };
    struct Row {
        QString key;
        std::optional<QString> badge;
        Accessory accessory = Accessory::none;
        // A click toggles the tick.
        bool clickable = false;
        bool operator==(const Row&) const = default;
    };

    static constexpr QSize minimumSheetSize{460, 460};
    static constexpr QSize idealSheetSize{520, 560};
    static constexpr int iconSide = 28;

    // `entries` replaces the platform's index of applications.
    SearchableAppPickerView(platform::Platform& platform, Inputs inputs, QWidget* parent,
                            std::shared_ptr<const platform::DesktopEntries> entries = nullptr);
    ~SearchableAppPickerView() override;

    // The bundle identifier when it is not empty, else the name.
    static QString appKey(const AppLauncherResult& result);
    // "Add App" for none or one, "Add %lld Apps" for more.
    static QString addButtonTitle(qsizetype count);

    const Inputs& inputs() const { return m_inputs; }
    AppSearchService& appSearch() const { return *m_appSearch; }
    const QHash<QString, AppLauncherResult>& selected() const { return m_selected; }
    const QSet<QString>& movedKeys() const { return m_movedKeys; }
    Row row(const AppLauncherResult& result) const;

    // The row click: toggles the tick of the result unless its app is placed elsewhere or was moved here.
    void clickRow(const AppLauncherResult& result);
    // "Move here" of the result's row, where the row offers it.
    void moveHere(const AppLauncherResult& result);
    // The add button: the ticked results to `onConfirm`.
    void confirm();

    QListView& resultList() const { return *m_list; }
    tunewell::SettingsEmptyState* emptyState() const { return m_empty; }
    bool showsEmptyState() const;
    tunewell::SettingsPrimaryButton& addButton() const { return *m_add; }
    QAbstractButton& cancelButton() const { return *m_cancel; }
    // Null without `onUseFinder`.
    QAbstractButton* useFinderButton() const { return m_useFinder; }
    // The "Move here" button of the listed row, where the row offers it.
    QAbstractButton* moveHereButton(int row) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resultsChanged();
    void showResultsOrEmptyState();
    void selectionChanged();
    void syncMoveHereButtons();

    Inputs m_inputs;
    std::unique_ptr<AppSearchService> m_appSearch;
    QHash<QString, AppLauncherResult> m_selected;
    QSet<QString> m_movedKeys;
    bool m_searched = false;
    SearchableAppPickerModel* m_model;
    QStackedWidget* m_stack;
    QListView* m_list;
    QWidget* m_emptyPage;
    tunewell::SettingsEmptyState* m_empty = nullptr;
    tunewell::SettingsPrimaryButton* m_add;
    QAbstractButton* m_cancel;
    QAbstractButton* m_useFinder = nullptr;
};

} // namespace quayline
