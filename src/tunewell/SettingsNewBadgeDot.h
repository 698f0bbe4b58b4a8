#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QPainter;

namespace tunewell {

class SettingsMotion;

// The dot itself, filling `bounds`.
void paintSettingsNewBadgeDot(QPainter& painter, const QRectF& bounds);

// Whether the view lies in content that a collapsed card or section keeps built but hidden: its dots do not
// count as seen until it opens.
bool settingsNewBadgeSuppressed(const QWidget* view);

// The red dot at the top-trailing corner of a new setting, overhanging the corner by 2 points. It is a raised
// sibling of the marked view (a child could not paint past the view's edge), follows the view's place and
// visibility, reports the setting seen to the current registry whenever the view comes on screen (content of a
// collapsed card or section does not), and goes once the registry clears the setting.
class SettingsNewBadgeDot : public QWidget {
    Q_OBJECT
public:
    static constexpr int diameter = 6;
    static constexpr int overhang = 2;

    SettingsNewBadgeDot(QWidget* view, const QString& id);
    // A dot for a view that stands for others (a collapsed card or section): shown while `shows` holds, reporting
    // nothing seen; refresh() when what `shows` reads changes. SettingsNewBadgeDot::of does not lead to it.
    SettingsNewBadgeDot(QWidget* view, std::function<bool()> shows);
    ~SettingsNewBadgeDot() override;

    // The dot of a view marked with settingsNewBadge; none for an unmarked one.
    static SettingsNewBadgeDot* of(const QWidget* view);

    QString id() const { return m_id; }
    QWidget* view() const { return m_view; }
    // Whether the current registry holds the setting as new (the dot shows whenever its view does).
    bool isShown() const { return m_shown; }
    // Follows the current registry: shown while it holds the setting as new.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Anchor;

    void place();

    QPointer<QWidget> m_view;
    QString m_id;
    std::function<bool()> m_shows;
    bool m_shown = false;
    SettingsMotion* m_presence; // the drawn dot's scale and opacity, easing out in 0.2 s
    QMetaObject::Connection m_registryChanges;
};

} // namespace tunewell
