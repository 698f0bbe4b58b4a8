#pragma once

#include "tunewell/SettingsSection.h"

namespace tunewell {
class SettingsRow;
class SettingsSecondaryButton;
} // namespace tunewell

namespace quayline {

class AppIconSettingsRow;

// The "Support" section of the About page: the support address with a button that writes to it, the app icon
// choice and the translation project. A link whose address the build leaves empty has its button disabled.
class SupportSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit SupportSection(QWidget* parent = nullptr);

    tunewell::SettingsRow* emailRow() const { return m_emailRow; }
    tunewell::SettingsSecondaryButton* emailButton() const { return m_emailButton; }
    AppIconSettingsRow* appIconRow() const { return m_appIconRow; }
    tunewell::SettingsRow* translateRow() const { return m_translateRow; }
    tunewell::SettingsSecondaryButton* translateButton() const { return m_translateButton; }

private:
    tunewell::SettingsRow* m_emailRow;
    tunewell::SettingsSecondaryButton* m_emailButton;
    AppIconSettingsRow* m_appIconRow;
    tunewell::SettingsRow* m_translateRow;
    tunewell::SettingsSecondaryButton* m_translateButton;
};

// Opens the address with the desktop's default application for it; nothing for an empty or invalid address.
void openSettingsLink(const QUrl& address);

} // namespace quayline
