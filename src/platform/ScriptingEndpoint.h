#pragma once

#include "platform/ScriptingProtocol.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class Platform;

// One value of a script call as the command reads it: only a string is text; an integer or a double is a number
// whose decimal form `text` holds; anything else (a boolean, a list, a record) counts as absent.
struct ScriptValue {
    enum class Kind { text, number, other };
    Kind kind = Kind::other;
    QString text;

    bool operator==(const ScriptValue&) const = default;
};

// The arguments of a call in the order the caller sent them: the direct parameter under "direct", named ones under
// their aliases.
struct ScriptArgument {
    QString key;
    ScriptValue value;

    bool operator==(const ScriptArgument&) const = default;
};
using ScriptArguments = QList<ScriptArgument>;

using ScriptErrorKind = scripting::ErrorKind;

struct ScriptAnswer {
    QString text;                         // the answer when `error` is none
    std::optional<ScriptErrorKind> error; // set: the command failed with `text` as its message
};
// Called once per call, on the main thread, at once or later.
using ScriptReply = std::function<void(const ScriptAnswer& answer)>;

// Where script calls come in: on x11 one D-Bus method per command on the application's own name, taken only from
// callers of our own user; on sim, direct calls from tests. Main thread.
class ScriptingEndpoint : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString& method, const ScriptArguments& arguments, ScriptReply reply)>;

    static constexpr const char* objectPath = scripting::objectPath;
    static constexpr const char* interfaceName = scripting::interfaceName;

    ~ScriptingEndpoint() override = default;

    // Serves the named methods from now on, each answered through `handler`; false when the endpoint cannot be
    // offered (no session bus, the path already taken). A second call replaces the first.
    virtual bool publish(const QStringList& methods, Handler handler) = 0;
    virtual void withdraw() = 0;

    // "com.vovudidazov.quayline.Scripting1.Error.InvalidParameter" and its siblings.
    static QString errorName(ScriptErrorKind kind);
    // -1700, -1728, -10000.
    static int errorNumber(ScriptErrorKind kind);
    static std::optional<ScriptErrorKind> errorKindNamed(const QString& name);
    // The answer to a call beyond what may wait at once.
    static ScriptAnswer tooManyCalls();

protected:
    ScriptingEndpoint() = default;
};

// The chosen backend's endpoint; x11 serves on the connection that owns the application's bus name.
std::unique_ptr<ScriptingEndpoint> createScriptingEndpoint(Platform& platform);

} // namespace platform
