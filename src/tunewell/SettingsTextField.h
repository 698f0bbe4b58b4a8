#pragma once

#include <QWidget>

class QLineEdit;

namespace tunewell {

// A settings card with a title and a one-line text field on the right, at most 200 points wide. Every
// keystroke is reported through `textEdited`, which the owner writes to the bound text; setText shows the
// bound text and emits nothing.
class SettingsTextField : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximumFieldWidth = 200;

    SettingsTextField(const QString& title, const QString& placeholder, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* field() const { return m_field; }

Q_SIGNALS:
    void textEdited(const QString& text);

private:
    QLineEdit* m_field;
};

// The same card with a masked field for a secret.
class SettingsSecureField : public SettingsTextField {
    Q_OBJECT
public:
    SettingsSecureField(const QString& title, const QString& placeholder, QWidget* parent = nullptr);
};

} // namespace tunewell
