#pragma once

#include <QWidget>

namespace quayline {

// Where the shelf's share action sends files (`fileTrayShareTarget`, `fileTrayShareAppBundleId`), inside the
// AirDrop section. Its choices are still to come: it holds no rows yet.
class FileTrayShareTargetSettingsSection : public QWidget {
    Q_OBJECT
public:
    explicit FileTrayShareTargetSettingsSection(QWidget* parent = nullptr);
};

} // namespace quayline
