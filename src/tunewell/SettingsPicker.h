#pragma once

#include <QVariant>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace tunewell {

// A settings card with a title, an optional description under it and a pop-up of choices at the trailing edge,
// and an optional footnote (with the "info.circle" symbol) under the row; an empty footnote shows none. Each choice
// is a text tagged with the value it stands for; choosing one emits `chosen` with its tag, which the owner writes
// to the bound setting. setSelection shows the bound value and emits nothing.
class SettingsPicker : public QWidget {
    Q_OBJECT
public:
    SettingsPicker(const QString& title, const std::optional<QString>& description,
                   const std::optional<QString>& footnote, QWidget* parent = nullptr);

    void addOption(const QString& text, const QVariant& tag);
    // Drops every option, for a list of choices that changes.
    void clearOptions();
    QStringList optionTexts() const;
    // Words the description anew; a picker made without one keeps none.
    void setDescription(const QString& description);
    QString description() const;
    // The tag shown; a tag that no option has leaves the selection as it is.
    QVariant selection() const;
    void setSelection(const QVariant& tag);
    // Picks an option as the user does.
    void choose(const QVariant& tag);
    // The footnote's text; none without one.
    QLabel* footnote() const { return m_footnote; }

Q_SIGNALS:
    void chosen(const QVariant& tag);

private:
    QComboBox* m_options;
    QLabel* m_footnote = nullptr;
};

// A settings card with a title over a segmented control of the choices.
class SettingsSegmentedPicker : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSegmentedPicker(const QString& title, QWidget* parent = nullptr);

    void addOption(const QString& text, const QVariant& tag);
    QStringList optionTexts() const;
    QVariant selection() const;
    void setSelection(const QVariant& tag);
    // Picks an option as the user does.
    void choose(const QVariant& tag);

Q_SIGNALS:
    void chosen(const QVariant& tag);

private:
    QHBoxLayout* m_segments;
    QButtonGroup* m_group;
    QList<QVariant> m_tags;
};

} // namespace tunewell
