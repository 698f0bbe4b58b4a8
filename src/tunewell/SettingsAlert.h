#pragma once

#include <QList>
#include <QWidget>

#include <functional>

namespace tunewell {

// Alerts over the application's active window with OK and Cancel buttons made from a list of actions.
namespace SettingsAlert {

enum class Action { ok, cancel };

// One button per action in list order, the first the default. The completion hears only of confirmations: a
// chosen cancel, an alert ended otherwise with an empty list, or no active window (no alert at all) report
// nothing.
void show(const QString& title, const QString& message, const QList<Action>& actions,
          std::function<void(Action)> completion);

} // namespace SettingsAlert

// A backdrop that fills its whole frame with one of the kit's materials. There is no blur on this desktop: a
// material is an opaque colour of the palette, lighter or heavier than the window's.
class SettingsBlurView : public QWidget {
    Q_OBJECT
public:
    enum class Material { ultraThin, thin, regular, thick, ultraThick };

    explicit SettingsBlurView(Material material = Material::regular, QWidget* parent = nullptr);

    Material material() const { return m_material; }
    static QColor materialColor(Material material, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Material m_material;
};

// Plays the desktop's generic haptic feedback, where there is any.
void performSettingsHaptic();

} // namespace tunewell
