#pragma once

#include "kit/WidgetSlider.h"
#include "widgets/media/AppVolumeActions.h"
#include "widgets/media/AppVolumeSnapshot.h"

#include <QString>
#include <QWidget>

#include <map>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace quayline {

class WidgetPanel;

// The mixer's panel: the system volume of the output device, then one row per app with a mute button, a
// slider and the percent, and a reset button while an app is away from 100 %. It draws a snapshot and calls
// only the actions; what it keeps itself is the value of each slider being dragged (`drafts`), applied live
// and dropped when the drag ends.
class AppVolumePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr double width = 300;
    static constexpr double maximumWidth = 360;
    static constexpr int maximumListHeight = 360;

    AppVolumePanel(AppVolumeSnapshot snapshot, AppVolumeActions actions, QString systemKey, QWidget* parent = nullptr);
    ~AppVolumePanel() override;

    const AppVolumeSnapshot& snapshot() const { return m_snapshot; }
    void setSnapshot(AppVolumeSnapshot snapshot);
    const std::map<QString, double>& drafts() const { return m_drafts; }

    // What the rows show now, for the views' tests: the shown value, the symbol and the mute button's help.
    struct RowState {
        double shownValue = 0;
        QString percent;
        QString symbol;
        QString muteHelp;
        bool sliderEnabled = true;
    };
    RowState systemState() const;
    std::vector<RowState> rowStates() const;
    WidgetSlider* systemSlider() const { return m_system.slider; }
    WidgetSlider* rowSlider(const QString& key) const;
    QPushButton* resetButton() const { return m_reset; }
    QLabel* emptyNote() const { return m_empty; }
    QScrollArea* list() const { return m_list; }

private:
    class SpeakerButton;
    struct Controls {
        QString key;
        bool bypassed = false;
        SpeakerButton* mute = nullptr;
        WidgetSlider* slider = nullptr;
        QLabel* percent = nullptr;
        QWidget* playing = nullptr;
    };

    QWidget* makeControlRow(Controls& controls, double maximum);
    QWidget* makeRow(const AppVolumeRow& row);
    void build();
    void refreshControls(Controls& controls, double shown, bool muted, const QString& help, double maximum);
    void refresh();
    double shownValue(const QString& key, double value) const;
    const AppVolumeRow* row(const QString& key) const;

    AppVolumeSnapshot m_snapshot;
    AppVolumeActions m_actions;
    QString m_systemKey;
    std::map<QString, double> m_drafts;

    QLabel* m_outputName = nullptr;
    Controls m_system;
    QWidget* m_rowsHost = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QScrollArea* m_list = nullptr;
    QLabel* m_empty = nullptr;
    std::vector<Controls> m_rows;
    QPushButton* m_reset = nullptr;
    WidgetPanel* m_panel = nullptr;
};

} // namespace quayline
