#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace tunewell {

// The prompt to restart the application now or later, shown while its flag is set. "Later" only closes it;
// "Restart" runs `onRestart`, then the application's relaunch. Either way the flag goes back to false.
class SettingsRestartDialog : public QObject {
    Q_OBJECT
public:
    SettingsRestartDialog(QWidget* view, QString title, QString body, std::function<void()> onRestart = {});

    bool isPresented() const { return m_presented; }
    // Setting it true shows the alert at once (over the view's window); it returns false when the alert closes,
    // reported through presentedChanged. A silent setter, as every binding of the kit.
    void setPresented(bool presented);

Q_SIGNALS:
    void presentedChanged(bool presented);

private:
    void present();

    QWidget* m_view;
    QString m_title;
    QString m_body;
    std::function<void()> m_onRestart;
    bool m_presented = false;
};

// Attaches a restart prompt to `view`; it lives as long as the view.
SettingsRestartDialog* settingsRestartDialog(QWidget* view, const QString& title, const QString& body,
                                             std::function<void()> onRestart = {});

} // namespace tunewell
