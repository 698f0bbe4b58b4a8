#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace tunewell {

class SettingsMotion;
class SettingsSearchEngine;

// The capsule search field at the top of the settings window: it edits the engine's query (the text lives in the
// engine, so it survives the field being rebuilt). A clear button shows while the query is not empty. Escape
// first empties the query, then gives up focus; after that it travels on to the window.
class SettingsSearchField : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSearchField(SettingsSearchEngine* engine, QWidget* parent = nullptr);

    SettingsSearchEngine* engine() const { return m_engine; }
    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* clearButton() const { return m_clear; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showQuery();
    void showClearButton();
    void applyLook();

    SettingsSearchEngine* m_engine;
    QLabel* m_magnifier;
    QLineEdit* m_edit;
    QToolButton* m_clear;
    SettingsMotion* m_clearShown = nullptr; // 0 hidden, 1 shown
};

} // namespace tunewell
