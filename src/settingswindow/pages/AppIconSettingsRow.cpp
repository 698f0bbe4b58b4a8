#include "settingswindow/pages/AppIconSettingsRow.h"

#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/AppIconSelectionImage.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsViewMarks.h"

#include <QApplication>
#include <QVBoxLayout>

namespace quayline {

namespace {

QString text(const char* english) {
    return QCoreApplication::translate(mainStringTableContext, english);
}

// The options' names as this row shows them.
QString optionLabel(AppIconSelection selection) {
    switch (selection) {
    case AppIconSelection::current:
        //: App icon option
        return text("Current");
    case AppIconSelection::v1:
        //: App icon option
        return text("V1 Release");
    case AppIconSelection::alpha:
        //: App icon option
        return text("Alpha");
    }
    return {};
}

} // namespace

AppIconSettingsRow::AppIconSettingsRow(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tunewell::settingsSearchTarget(this, QStringLiteral("about.appIcon"));
    tunewell::settingsNewBadge(this, QStringLiteral("about.appIcon"));
    show(SettingsStore::read(SettingsKeys::appIconSelection()));
    // Only a change applies the icon: opening the page again leaves it as the launch or the last change set it.
    m_observation = SettingsStore::observe(SettingsKeys::appIconSelection(), {},
                                           [this](const SettingsKeyChange<AppIconSelection>& change) {
                                               if (change.isPrior) return;
                                               show(change.newValue);
                                               if (const auto image = appIconSelectionImage(change.newValue))
                                                   QApplication::setWindowIcon(*image);
                                           });
}

AppIconSettingsRow::~AppIconSettingsRow() = default;

QString AppIconSettingsRow::optionDescription(AppIconSelection selection) {
    switch (selection) {
    case AppIconSelection::current:
        //: App icon option description
        return text("Use the current Quayline Pro app icon");
    case AppIconSelection::v1:
        //: App icon option description
        return text("Use the Quayline Pro V1 release app icon");
    case AppIconSelection::alpha:
        //: App icon option description
        return text("Use the alpha Quayline Pro app icon");
    }
    return {};
}

void AppIconSettingsRow::show(AppIconSelection selection) {
    // The picker's description follows the choice: it is built anew for it, the old one going once its signal
    // has returned.
    if (m_picker) {
        m_picker->hide();
        m_picker->deleteLater();
    }
    //: Settings control title
    m_picker = new tunewell::SettingsPicker(text("App Icon"), optionDescription(selection), std::nullopt, this);
    for (const AppIconSelection option : OptionEnumeration<AppIconSelection>::allCases())
        m_picker->addOption(optionLabel(option), QVariant::fromValue(int(option)));
    m_picker->setSelection(QVariant::fromValue(int(selection)));
    connect(m_picker, &tunewell::SettingsPicker::chosen, this, [](const QVariant& tag) {
        SettingsStore::write(SettingsKeys::appIconSelection(), AppIconSelection(tag.toInt()));
    });
    layout()->addWidget(m_picker);
}

} // namespace quayline
