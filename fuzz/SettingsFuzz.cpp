// Fuzz target: the bytes of settings.json, loaded and read by the settings store, then saved.
// SPDX-License-Identifier: MIT
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FuzzTarget.h"
#include "core/GlobalState.h"
#include "platform/sim/SimDesktop.h"
#include "settings/DataStorageManager.h"

namespace {
// One temporary folder serves the whole run: initialization makes it, and each input reuses its
// path.
QTemporaryDir* folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = new QTemporaryDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarno;
    const QString path = folder->path() + QStringLiteral("/tarno/settings.json");
    // Both files of an earlier input go first, so what the store finds depends on this input's
    // bytes alone.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".broken"));
    {
        QDir().mkpath(folder->path() + QStringLiteral("/tarno"));
        // The inner scope closes the file, which flushes its bytes to disk before the store is
        // built.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    // Process-wide state outlives an input, so it is reset before and after each one.
    resetProcessState();
    SimDesktop desktop(path);
    installDesktop(&desktop);
    {
        // This scope destroys the store while its desktop is still installed.
        DataStorageManager store;
        store.isLaunchingOnStartup();
        store.writeToGlobalActivationKeys();
        store.writeToMaxCenterSettings();
        store.writeToDeminimizeButton();
        store.saveKeys();
        store.isFirstTimeAndManage();
    }
    // The desktop is a local object; its pointer must be withdrawn before it is destroyed.
    installDesktop(nullptr);
    resetProcessState();
    return 0;
}
