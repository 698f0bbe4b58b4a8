#pragma once

#include "widgets/audio/MicMuteModel.h"

#include <QPointer>
#include <QWidget>

namespace quayline {

class MicMutePanel;

// The panel over the shared model: attached while shown, with a metering lease while shown and the microphone
// is allowed (taken as soon as access is granted, without reopening).
class MicMuteLivePanel : public QWidget {
    Q_OBJECT
public:
    explicit MicMuteLivePanel(MicMuteModel& model, QWidget* parent = nullptr);
    ~MicMuteLivePanel() override;

    MicMutePanel& panel() const { return *m_panel; }
    bool isMetering() const { return m_metering; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setShown(bool shown);
    void takeLeaseIfAllowed();

    QPointer<MicMuteModel> m_model;
    MicMutePanel* m_panel = nullptr;
    bool m_shown = false;
    bool m_metering = false;
};

} // namespace quayline
