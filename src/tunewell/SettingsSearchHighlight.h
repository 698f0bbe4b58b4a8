#pragma once

#include "tunewell/SettingsNavigate.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>

class QWidget;

namespace tunewell {

class SettingsMotion;
struct SettingsTiming;

// Lights a view marked as a search target while the scroll target around it names it: a plate in the accent
// colour 4 points wider than the view on every side, behind it. It lights when the target is asked for (or the
// view comes on screen while it still is) and goes 1.2 s later, or when another target is asked for.
class SettingsSearchHighlight : public QObject, public SettingsScrollTargetObserver {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds lightDuration{1200};
    static constexpr int outset = 4;

    SettingsSearchHighlight(QWidget* view, const QString& targetId);
    ~SettingsSearchHighlight() override;

    // The highlight of the view marked with a target; none for an unmarked view.
    static SettingsSearchHighlight* of(const QWidget* view);

    QString targetId() const { return m_targetId; }
    bool isHighlighted() const { return m_highlighted; }
    // Lights the view now; a step 1.2 s later puts it out, whatever came in between.
    void light();

    void settingsScrollTargetChanged(const std::optional<QString>& target) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Plate;

    void updateHighlight(const std::optional<QString>& requested);
    void setHighlighted(bool highlighted, const SettingsTiming& timing);
    void placePlate();

    QWidget* m_view;
    QString m_targetId;
    bool m_highlighted = false;
    SettingsMotion* m_opacity; // the plate's, fading in 0.2 s and out in 0.5 s (0.3 s when another target is asked for)
    QPointer<Plate> m_plate;
};

} // namespace tunewell
