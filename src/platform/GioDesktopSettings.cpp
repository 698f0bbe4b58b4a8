/*
 * Reads, writes and watches GSettings keys, turning GVariants into Qt values. Calls by schema name
 * go through a cache of settings objects, and the key is checked against the schema before GIO is
 * asked for its value, since GIO ends the process on an unknown key. Watching connects one handler
 * per schema that passes changes on as the Qt signal; the destructor disconnects the handlers
 * before it releases the objects.
 */
#include "platform/GioDesktopSettings.h"

#include <gio/gio.h>

#include <QVariantList>

namespace platform {

namespace {

// Settings are the user's own files, but a value nested without end or holding millions of entries is cut short
// rather than copied whole.
constexpr int depthLimit = 16;
constexpr gsize elementLimit = 4096;

// Depth starts at 0 and grows by one per container or variant layer, so a value at depth 16 is
// still converted and one at 17 becomes an invalid QVariant in its place.
QVariant toQt(GVariant* value, int depth) {
    if (!value || depth > depthLimit) return {};
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) return bool(g_variant_get_boolean(value));
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_BYTE)) return qlonglong(g_variant_get_byte(value));
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_INT16)) return qlonglong(g_variant_get_int16(value));
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_UINT16)) return qlonglong(g_variant_get_uint16(value));
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_INT32)) return qlonglong(g_variant_get_int32(value));
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)) return qlonglong(g_variant_get_uint32(value));
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_INT64)) return qlonglong(g_variant_get_int64(value));
    // Stays unsigned, unlike the narrower types: a value above the signed 64-bit maximum would
    // turn negative.
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_UINT64)) return qulonglong(g_variant_get_uint64(value));
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_DOUBLE)) return g_variant_get_double(value);
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING) || g_variant_is_of_type(value, G_VARIANT_TYPE_OBJECT_PATH) ||
        g_variant_is_of_type(value, G_VARIANT_TYPE_SIGNATURE))
        return QString::fromUtf8(g_variant_get_string(value, nullptr));
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_VARIANT)) {
        // Hands out a new reference; the converted value holds nothing of it, so it is released
        // before returning.
        GVariant* inner = g_variant_get_variant(value);
        const QVariant made = toQt(inner, depth + 1);
        g_variant_unref(inner);
        return made;
    }
    // Arrays, tuples, maybes and dictionary entries all become lists, so a dictionary reads as a
    // list of two-element lists, key first. The element limit applies to each container by itself.
    if (g_variant_is_container(value)) {
        QVariantList list;
        const gsize count = std::min(g_variant_n_children(value), elementLimit);
        for (gsize i = 0; i < count; ++i) {
            GVariant* child = g_variant_get_child_value(value, i);
            list << toQt(child, depth + 1);
            g_variant_unref(child);
        }
        return list;
    }
    return {};
}

} // namespace

GioDesktopSettings::GioDesktopSettings() = default;

// The handlers carry a plain pointer to this object, so they must be gone first in case a settings
// object is still referenced elsewhere.
GioDesktopSettings::~GioDesktopSettings() {
    for (auto it = m_watching.begin(); it != m_watching.end(); ++it)
        if (GSettings* made = m_settings.value(it.key())) g_signal_handler_disconnect(made, it.value());
    // Schemas that were not installed are in the cache as null.
    for (GSettings* made : std::as_const(m_settings))
        if (made) g_object_unref(made);
}

GSettings* GioDesktopSettings::openInstalled(const char* schema) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return nullptr;
    // TRUE also searches the parent sources, not just the first directory of schemas.
    GSettingsSchema* looked = g_settings_schema_source_lookup(source, schema, TRUE);
    if (!looked) return nullptr;
    GSettings* made = g_settings_new_full(looked, nullptr, nullptr);
    // The settings object holds its own reference to the schema.
    g_settings_schema_unref(looked);
    return made;
}

bool GioDesktopSettings::hasKey(GSettings* settings, const char* key) {
    if (!settings) return false;
    GSettingsSchema* described = nullptr;
    // Returns a reference of our own, which must be released whether or not the key is found.
    g_object_get(settings, "settings-schema", &described, nullptr);
    const bool found = described && g_settings_schema_has_key(described, key);
    if (described) g_settings_schema_unref(described);
    return found;
}

GSettings* GioDesktopSettings::settings(const QString& schema) const {
    const auto found = m_settings.constFind(schema);
    if (found != m_settings.constEnd()) return found.value();
    GSettings* made = openInstalled(schema.toUtf8().constData());
    // A null result is remembered too, so a schema installed later is not noticed by this object.
    m_settings.insert(schema, made);
    return made;
}

bool GioDesktopSettings::has(const QString& schema, const QString& key) const {
    return hasKey(settings(schema), key.toUtf8().constData());
}

// Nullopt means no such schema or key; a key whose value cannot be converted gives an invalid
// QVariant instead. The check also guarantees that the settings object used next is not null.
std::optional<QVariant> GioDesktopSettings::read(const QString& schema, const QString& key) const {
    if (!has(schema, key)) return std::nullopt;
    GVariant* value = g_settings_get_value(settings(schema), key.toUtf8().constData());
    const QVariant made = toQt(value, 0);
    g_variant_unref(value);
    return made;
}

bool GioDesktopSettings::writeBool(const QString& schema, const QString& key, bool value) {
    if (!has(schema, key)) return false;
    GSettings* made = settings(schema);
    const QByteArray name = key.toUtf8();
    GVariant* current = g_settings_get_value(made, name.constData());
    // The stored value has the key's type, so this tells whether a boolean fits: writing to an
    // integer key returns false and leaves it unchanged.
    const bool isBool = g_variant_is_of_type(current, G_VARIANT_TYPE_BOOLEAN);
    g_variant_unref(current);
    return isBool && g_settings_set_boolean(made, name.constData(), value);
}

bool GioDesktopSettings::writeString(const QString& schema, const QString& key, const QString& value) {
    if (!has(schema, key)) return false;
    GSettings* made = settings(schema);
    // Keeps the encoded name alive for both calls that use its pointer.
    const QByteArray name = key.toUtf8();
    GVariant* current = g_settings_get_value(made, name.constData());
    const bool isString = g_variant_is_of_type(current, G_VARIANT_TYPE_STRING);
    g_variant_unref(current);
    return isString && g_settings_set_string(made, name.constData(), value.toUtf8().constData());
}

void GioDesktopSettings::watch(const QString& schema) {
    if (m_watching.contains(schema)) return;
    GSettings* made = settings(schema);
    if (!made) return;
    // The schema rides along as the object's data, so one handler serves every schema.
    g_object_set_data_full(G_OBJECT(made), "quayline-schema", g_strdup(schema.toUtf8().constData()), g_free);
    // The plus turns the lambda into a plain function pointer, which the callback cast needs; it
    // can therefore capture nothing and gets this object through the last argument.
    const auto onChanged = +[](GSettings* changedSettings, const char* key, gpointer self) {
        auto* owner = static_cast<GioDesktopSettings*>(self);
        const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(changedSettings), "quayline-schema"));
        Q_EMIT owner->changed(QString::fromUtf8(id), QString::fromUtf8(key));
    };
    m_watching.insert(schema, g_signal_connect(made, "changed", G_CALLBACK(onChanged), this));
    // GSettings tells changes only of keys read since a handler was connected.
    GSettingsSchema* described = nullptr;
    g_object_get(made, "settings-schema", &described, nullptr);
    if (!described) return;
    gchar** keys = g_settings_schema_list_keys(described);
    // The values are dropped at once: the reading itself is what counts, and it must come after
    // the connection above.
    for (gchar** key = keys; key && *key; ++key)
        g_variant_unref(g_settings_get_value(made, *key));
    g_strfreev(keys);
    g_settings_schema_unref(described);
}

} // namespace platform
