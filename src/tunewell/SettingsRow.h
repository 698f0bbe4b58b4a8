#pragma once

#include "tunewell/SettingsCard.h"

#include <optional>

class QLabel;

namespace tunewell {

class SettingsElidedLabel;
class SettingsTintedLabel;

// A labelled settings row drawn as a card: a title, an optional description under it (present, even empty,
// means a second line) and trailing content, vertically centred.
class SettingsRow : public SettingsCard {
    Q_OBJECT
public:
    SettingsRow(const QString& title, const std::optional<QString>& description, QWidget* content,
                QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    std::optional<QString> description() const;
    void setDescription(const std::optional<QString>& description);
    QWidget* content() const { return m_content; }

private:
    SettingsElidedLabel* m_title;
    SettingsTintedLabel* m_description;
    QWidget* m_content;
    bool m_hasDescription;
};

// A card of a label in the secondary tint and a value in the default text colour at the trailing edge.
class SettingsInfoRow : public SettingsCard {
    Q_OBJECT
public:
    SettingsInfoRow(const QString& label, const QString& value, QWidget* parent = nullptr);

    QString label() const;
    QString value() const;
    void setValue(const QString& value);

private:
    SettingsTintedLabel* m_label;
    QLabel* m_value;
};

} // namespace tunewell
