#include "platform/x11/tracker/TrackerFileStore.h"

#include <QDebug>

#include <chrono>

#include <libtracker-sparql/tracker-sparql.h>

namespace platform::x11 {
namespace {

constexpr const char* minerName = "org.freedesktop.Tracker3.Miner.Files";

// The text reaches the store only as the bound parameter ~text: it is never part of the query.
QByteArray searchQuery(int rowLimit) {
    return "SELECT ?url WHERE {"
           " ?file a nfo:FileDataObject ; nie:url ?url ; nfo:fileName ?name ."
           " OPTIONAL { ?file nfo:fileLastAccessed ?accessed }"
           " FILTER (fn:contains(tracker:case-fold(tracker:unaccent(?name)),"
           " tracker:case-fold(tracker:unaccent(~text))))"
           "} ORDER BY DESC(?accessed) LIMIT " +
           QByteArray::number(rowLimit);
}

// The store matches fn:contains as a glob: its wildcards in the text are made to stand for themselves, so the text
// is matched as it is typed ("[*]" is a literal asterisk).
QByteArray literalGlobText(const QString& text) {
    QByteArray literal;
    const QByteArray utf8 = text.toUtf8();
    literal.reserve(utf8.size());
    for (const char c : utf8) {
        if (c == '*' || c == '?' || c == '[') {
            literal += '[';
            literal += c;
            literal += ']';
        } else {
            literal += c;
        }
    }
    return literal;
}

// A local file's address in the one escaping the index's callers read (a path's bytes that are no UTF-8 kept);
// none for another host's file or anything else.
std::optional<QString> localFileAddress(const char* url) {
    if (!url) return std::nullopt;
    gchar* host = nullptr;
    gchar* path = g_filename_from_uri(url, &host, nullptr);
    std::optional<QString> result;
    if (path && !host && path[0] == '/')
        result = QString::fromLatin1("file://" + QByteArray(path).toPercentEncoding("/"));
    g_free(path);
    g_free(host);
    return result;
}

void logOnce(bool& logged, const char* what, const GError* error) {
    if (logged) return;
    logged = true;
    qInfo().noquote() << "File search walks the home folder:" << what << (error ? error->message : "");
}

} // namespace

TrackerFileStore::~TrackerFileStore() {
    disconnect();
}

bool TrackerFileStore::connect(int rowLimit) {
    static bool logged = false;
    GError* error = nullptr;
    // A connection of its own, not the process's shared one, which ends the process when the bus goes away.
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (address)
        m_bus = g_dbus_connection_new_for_address_sync(
            address,
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
    g_free(address);
    if (!m_bus) {
        logOnce(logged, "no session bus:", error);
        g_clear_error(&error);
        return false;
    }
    g_dbus_connection_set_exit_on_close(m_bus, false);
    m_connection = tracker_sparql_connection_bus_new(minerName, nullptr, m_bus, &error);
    if (!m_connection) {
        logOnce(logged, "the file index does not answer:", error);
        g_clear_error(&error);
        return false;
    }
    m_statement = tracker_sparql_connection_query_statement(m_connection, searchQuery(rowLimit).constData(), nullptr,
                                                            &error);
    if (!m_statement) {
        logOnce(logged, "the file index refuses the search:", error);
        g_clear_error(&error);
        disconnect();
        return false;
    }
    return true;
}

void TrackerFileStore::disconnect() {
    g_clear_object(&m_statement);
    if (m_connection) tracker_sparql_connection_close(m_connection);
    g_clear_object(&m_connection);
    if (m_bus) g_dbus_connection_close_sync(m_bus, nullptr, nullptr);
    g_clear_object(&m_bus);
}

std::optional<QStringList> TrackerFileStore::filesNamed(const QString& text, int rowLimit) {
    static bool logged = false;
    std::unique_lock lock(m_mutex, std::defer_lock);
    if (!lock.try_lock_for(std::chrono::seconds(2))) return std::nullopt;
    if (!m_statement && !connect(rowLimit)) return std::nullopt;
    const QByteArray bound = literalGlobText(text);
    tracker_sparql_statement_bind_string(m_statement, "text", bound.constData());
    GError* error = nullptr;
    TrackerSparqlCursor* cursor = tracker_sparql_statement_execute(m_statement, nullptr, &error);
    QStringList paths;
    bool failed = !cursor;
    while (cursor && paths.size() < rowLimit) {
        const gboolean more = tracker_sparql_cursor_next(cursor, nullptr, &error);
        if (!more) {
            failed = error != nullptr;
            break;
        }
        if (std::optional<QString> address = localFileAddress(tracker_sparql_cursor_get_string(cursor, 0, nullptr)))
            paths.append(std::move(*address));
    }
    if (cursor) {
        tracker_sparql_cursor_close(cursor);
        g_object_unref(cursor);
    }
    tracker_sparql_statement_clear_bindings(m_statement);
    if (failed) {
        logOnce(logged, "the file index did not answer a search:", error);
        g_clear_error(&error);
        disconnect();
        return std::nullopt;
    }
    return paths;
}

} // namespace platform::x11
