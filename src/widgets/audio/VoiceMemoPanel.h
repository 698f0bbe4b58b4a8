#pragma once

#include "widgets/audio/VoiceMemoModel.h"
#include "widgets/framework/BuiltInWidgetServices.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace quayline {

class WidgetTimeline;
class WidgetVisibilityView;

struct VoiceMemoActions {
    std::function<void()> toggleRecording;
    std::function<void(const QUrl&)> togglePlayback;
    std::function<void(const QUrl&)> reveal;
    std::function<void(const QUrl&)> delete_;
    std::function<void()> openFolder;
    std::function<void()> openPrivacySettings;
};

// The "voiceMemo" panel: the record button with the state and the folder button, then the memos (newest first,
// each with play, reveal and trash buttons) in a list that grows to 360 points and scrolls beyond; with access
// denied only the notice that leads to the privacy settings. It draws what it is given and calls only the
// actions.
class VoiceMemoPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr double width = 300;
    static constexpr double maximumWidth = 360;
    static constexpr int maximumListHeight = 360;

    struct Row {
        QWidget* row = nullptr;
        QToolButton* play = nullptr;
        QLabel* date = nullptr;
        QLabel* duration = nullptr;
        QToolButton* reveal = nullptr;
        QToolButton* trash = nullptr;
    };

    VoiceMemoPanel(VoiceMemoActions actions, QString revealTitle, QWidget* parent = nullptr);
    ~VoiceMemoPanel() override;

    void setState(const VoiceMemoSnapshot& snapshot, const std::vector<VoiceMemo>& memos,
                  const std::optional<QUrl>& playingURL);

    // The memo row's date: abbreviated date and short time of the current locale.
    static QString dateText(const QDateTime& date);

    QWidget* deniedNotice() const { return m_denied; }
    QPushButton* privacyButton() const { return m_privacy; }
    QWidget* content() const { return m_content; }
    QAbstractButton* recordButton() const { return m_record; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    QToolButton* folderButton() const { return m_folder; }
    QLabel* emptyLabel() const { return m_empty; }
    QScrollArea* list() const { return m_scroll; }
    const std::vector<Row>& rows() const { return m_rows; }

private:
    class RecordButton;
    void rebuildRows();
    void sizeList();

    VoiceMemoActions m_actions;
    QString m_revealTitle;
    VoiceMemoSnapshot m_snapshot;
    std::vector<VoiceMemo> m_memos;
    std::optional<QUrl> m_playingURL;
    bool m_built = false;
    QWidget* m_denied = nullptr;
    QPushButton* m_privacy = nullptr;
    QWidget* m_content = nullptr;
    QAbstractButton* m_record = nullptr; // a RecordButton
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QToolButton* m_folder = nullptr;
    QLabel* m_empty = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_rowsHolder = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    std::vector<Row> m_rows;
};

// The panel over the shared model: every time it shows it reads the permission and lists the memos; while the
// model records it redraws the time every second.
class VoiceMemoLivePanel : public QWidget {
    Q_OBJECT
public:
    VoiceMemoLivePanel(VoiceMemoModel& model, const BuiltInWidgetServices& services, QWidget* parent = nullptr);
    ~VoiceMemoLivePanel() override;

    VoiceMemoPanel& panel() const { return *m_panel; }
    bool hasTimeline() const { return m_timeline != nullptr; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    QPointer<VoiceMemoModel> m_model;
    VoiceMemoPanel* m_panel = nullptr;
    std::unique_ptr<WidgetVisibilityView> m_visibility;
    const platform::Clock* m_clock = nullptr;
    platform::Scheduler* m_scheduler = nullptr;
    WidgetTimeline* m_timeline = nullptr;
};

} // namespace quayline
