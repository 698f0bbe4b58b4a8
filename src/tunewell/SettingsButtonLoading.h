#pragma once

#include <QObject>
#include <QString>

class QAbstractButton;
class QProgressBar;

namespace tunewell {

// The busy state of a settings button: while loading, a progress indicator stands in for the title, at the
// button's width, and the button ignores clicks and keys.
class SettingsButtonLoading : public QObject {
    Q_OBJECT
public:
    explicit SettingsButtonLoading(QAbstractButton* button);

    bool isLoading() const { return m_loading; }
    void setLoading(bool loading);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QAbstractButton* m_button;
    QProgressBar* m_indicator = nullptr;
    QString m_title;
    bool m_loading = false;
};

} // namespace tunewell
