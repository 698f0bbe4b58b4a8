#include "settingswindow/pages/FileTrayShareTargetSettingsSection.h"

#include <QVBoxLayout>

namespace quayline {

FileTrayShareTargetSettingsSection::FileTrayShareTargetSettingsSection(QWidget* parent)
    : QWidget(parent) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
}

} // namespace quayline
