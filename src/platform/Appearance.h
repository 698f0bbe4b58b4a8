#pragma once

#include <QObject>

namespace platform {

enum class ColorScheme { light, dark };

// The desktop's colour scheme.
class Appearance : public QObject {
    Q_OBJECT
public:
    ~Appearance() override = default;

    virtual ColorScheme colorScheme() const = 0;

Q_SIGNALS:
    void colorSchemeChanged(platform::ColorScheme scheme);

protected:
    Appearance() = default;
};

} // namespace platform
