#pragma once

#include "settings/store/SettingsKey.h"

#include <QWidget>

#include <optional>

class QPushButton;

namespace tunewell {
class SettingsRow;
}

namespace quayline {

class AppearanceBindings;

// The rows that choose a background image: a row with "Choose..." that opens an image panel and stores the
// file's path, and once an image is set the sliders of its opacity and scale. Each row carries its search id
// and new-setting badge.
class BackgroundImageSettingsRows : public QWidget {
    Q_OBJECT
public:
    struct Rows {
        QString title;
        QString emptyDescription;
        QString panelMessage;
        const SettingsKey<std::optional<QString>>* path = nullptr;
        const SettingsKey<double>* opacity = nullptr;
        const SettingsKey<double>* scale = nullptr;
        const char* chooseRowId = "";
        const char* opacityRowId = "";
        const char* scaleRowId = "";
    };

    BackgroundImageSettingsRows(AppearanceBindings& bindings, const Rows& rows, QWidget* parent = nullptr);

    tunewell::SettingsRow& chooseRow() const { return *m_chooseRow; }
    QPushButton& chooseButton() const { return *m_choose; }
    // Opens the panel as the button does.
    void choose();

private:
    const SettingsKey<std::optional<QString>>& m_path;
    QString m_panelMessage;
    tunewell::SettingsRow* m_chooseRow;
    QPushButton* m_choose;
};

} // namespace quayline
