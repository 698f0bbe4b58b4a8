#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace tunewell {

class SettingsTintedLabel;

// What a settings list shows while it has nothing: a 28-point symbol over a title and an optional subtitle,
// 8 points apart, centred, with 20 points above and below, in the kit's secondary tints.
class SettingsEmptyState : public QWidget {
    Q_OBJECT
public:
    static constexpr int symbolSide = 28;
    static constexpr int spacing = 8;
    static constexpr int verticalPadding = 20;

    SettingsEmptyState(QString systemImage, QString title, std::optional<QString> subtitle, QWidget* parent = nullptr);

    QString systemImage() const { return m_systemImage; }
    QString title() const;
    std::optional<QString> subtitle() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void drawSymbol();

    QString m_systemImage;
    QLabel* m_symbol;
    SettingsTintedLabel* m_title;
    SettingsTintedLabel* m_subtitle = nullptr;
};

} // namespace tunewell
