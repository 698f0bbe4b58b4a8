#pragma once

#include <QVariant>
#include <QWidget>

#include <optional>

class QComboBox;

namespace tunewell {

// A settings row with a pop-up picker: each option is a text tagged with the value it stands for;
// choosing one emits `chosen` with its tag, which the owner writes to the bound setting.
class SettingsPicker : public QWidget {
    Q_OBJECT
public:
    SettingsPicker(const QString& title, const std::optional<QString>& description,
                   const std::optional<QString>& footnote, QWidget* parent = nullptr);

    void addOption(const QString& text, const QVariant& tag);
    QStringList optionTexts() const;
    // The tag shown; a tag that no option has leaves the selection as it is.
    QVariant selection() const;
    void setSelection(const QVariant& tag);
    // Picks an option as the user does.
    void choose(const QVariant& tag);

Q_SIGNALS:
    void chosen(const QVariant& tag);

private:
    QComboBox* m_options;
};

} // namespace tunewell
