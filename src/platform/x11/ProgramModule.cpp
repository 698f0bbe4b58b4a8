/*
 * Opens shared libraries at run time and looks functions up in them by name. open tries the
 * candidate paths in order, keeps the first library that loads and has every requested symbol, and
 * wraps its handle; entryPoint then searches through that handle. Each failed open call logs a
 * warning, so callers keep the result rather than call again.
 */
#include "platform/x11/ProgramModule.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>

namespace platform::x11 {
namespace {

QStringList candidates(const QString& fileName) {
    QStringList paths;
    // applicationDirPath needs an application object; without one, only the build folder can be
    // offered.
    if (QCoreApplication::instance()) {
        const QString programFolder = QCoreApplication::applicationDirPath();
        paths << programFolder + u'/' + fileName;
        paths << programFolder + QStringLiteral("/" QUAYLINE_MODULES_FROM_PROGRAM_FOLDER "/") + fileName;
    }
#ifdef QUAYLINE_MODULES_BUILD_FOLDER
    // Test programs run from their own folders of the build tree.
    paths << QStringLiteral(QUAYLINE_MODULES_BUILD_FOLDER "/") + fileName;
#endif
    return paths;
}

} // namespace

std::optional<ProgramModule>
ProgramModule::open(const QString& fileName, std::initializer_list<const char*> entryPoints, const char* withoutIt) {
    QStringList tried;
    for (const QString& path : candidates(fileName)) {
        const QFileInfo info(path);
        if (!info.isFile()) continue;
        // Never closed once its entry points are found: the libraries it links register types that outlive it.
        void* library = ::dlopen(QFile::encodeName(info.absoluteFilePath()).constData(), RTLD_NOW | RTLD_LOCAL);
        // RTLD_NOW resolves undefined functions during dlopen, so a module with an unmet
        // dependency ends up here rather than failing at a later call.
        if (!library) {
            tried << QString::fromLocal8Bit(::dlerror());
            continue;
        }
        bool complete = true;
        for (const char* name : entryPoints)
            complete = complete && ::dlsym(library, name);
        if (complete) return ProgramModule(library);
        tried << path + QStringLiteral(": no entry points");
        ::dlclose(library);
    }
    // When no file was found the paths are listed; otherwise the reason each found file was turned
    // down.
    qWarning().noquote() << withoutIt
                         << (tried.isEmpty()
                                 ? QStringLiteral("Looked for %1 at ").arg(fileName) + candidates(fileName).join(u", ")
                                 : tried.join(u"; "));
    return std::nullopt;
}

void* ProgramModule::entryPoint(const char* name) const {
    return ::dlsym(m_library, name);
}

} // namespace platform::x11
