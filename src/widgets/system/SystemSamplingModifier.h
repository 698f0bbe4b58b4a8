#pragma once

#include "widgets/framework/WidgetTickModifier.h"
#include "widgets/system/SystemMetricRecords.h"

#include <QObject>

#include <vector>

namespace quayline {

class BuiltInWidgetFace;

// A face's samplers: leased from the face's first visibility report until the face goes, and refreshed by
// `action` (which calls `done` when its pass is over) every `interval` seconds while the face can be seen.
// Nothing is leased or ticked before the registry is installed.
class SystemSamplingModifier : public QObject {
    Q_OBJECT
public:
    SystemSamplingModifier(BuiltInWidgetFace& face, std::vector<SystemSamplerKey> keys, double interval,
                           WidgetTickModifier::Action action);
    ~SystemSamplingModifier() override;

    bool isLeasing() const { return m_leasing; }

Q_SIGNALS:
    // The samplers are leased: the face may connect to them now.
    void leased();

private:
    void lease();

    std::vector<SystemSamplerKey> m_keys;
    bool m_leasing = false;
};

} // namespace quayline
