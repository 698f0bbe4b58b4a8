#pragma once

#include <QDialog>

#include <functional>

namespace tunewell {

// A settings-styled sheet: a window-modal dialog over the settings window with a title and the
// given content, shown while its owner's flag is set. Closing it in any way calls `onDismiss`, with
// which the owner clears the flag.
class SettingsSheet : public QDialog {
    Q_OBJECT
public:
    SettingsSheet(const QString& title, QWidget* content, QWidget* parent, std::function<void()> onDismiss = {});

    QString title() const { return m_title; }
    QWidget* content() const { return m_content; }

protected:
    void done(int result) override;

private:
    QString m_title;
    QWidget* m_content;
    std::function<void()> m_onDismiss;
};

} // namespace tunewell
