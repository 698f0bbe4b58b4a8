#pragma once

#include <QWidget>

class QPainter;

namespace tunewell {

// The dot itself, filling `bounds`.
void paintSettingsNewBadgeDot(QPainter& painter, const QRectF& bounds);

// The red dot at the top-trailing corner of a new setting. It sits on the marked view, reports the setting seen
// to the current registry whenever the view comes on screen (content of a collapsed card does not), and goes
// once the registry clears the setting.
class SettingsNewBadgeDot : public QWidget {
    Q_OBJECT
public:
    static constexpr int diameter = 6;

    SettingsNewBadgeDot(QWidget* view, const QString& id);

    QString id() const { return m_id; }
    // Follows the current registry: shown while it holds the setting as new.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QString m_id;
    QMetaObject::Connection m_registryChanges;
};

} // namespace tunewell
