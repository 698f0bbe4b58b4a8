#pragma once

#include "platform/DesktopSettings.h"

#include <QHash>

#include <memory>

typedef struct _GSettings GSettings;

namespace platform {

// GSettings through GIO's default backend (dconf on a desktop, the keyfile backend when GSETTINGS_BACKEND says
// so), for both backends' programs. A schema is looked up in the installed schemas first, so a missing one is
// "not there" rather than GIO's abort. Change signals arrive on the main loop.
class GioDesktopSettings final : public DesktopSettings {
    Q_OBJECT

public:
    GioDesktopSettings();
    ~GioDesktopSettings() override;

    bool has(const QString& schema, const QString& key) const override;
    std::optional<QVariant> read(const QString& schema, const QString& key) const override;
    bool writeBool(const QString& schema, const QString& key, bool value) override;
    bool writeString(const QString& schema, const QString& key, const QString& value) override;
    void watch(const QString& schema) override;

    // A new settings object of the schema (the caller's), or null when the schema is not installed: opening a missing
    // one ends the process. Any thread.
    static GSettings* openInstalled(const char* schema);
    static bool hasKey(GSettings* settings, const char* key);

private:
    // The schema's settings object, made once; null when the schema is not installed.
    GSettings* settings(const QString& schema) const;

    mutable QHash<QString, GSettings*> m_settings;
    QHash<QString, unsigned long> m_watching;
};

} // namespace platform
