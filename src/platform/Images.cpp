// Images by name, drawn from the compiled-in resources.
// SPDX-License-Identifier: MIT
#include <QFile>

#include "platform/StatusItem.h"

namespace tarno {

QString imageResourcePath(const QString& name) {
    if (name.isEmpty()) return {};
    for (const char* suffix : {".svg", ".png"}) {
        const QString path = QStringLiteral(":/images/") + name + QLatin1String(suffix);
        if (QFile::exists(path)) return path;
    }
    return {};
}

std::optional<Image> imageNamed(const QString& name) {
    if (imageResourcePath(name).isEmpty()) return std::nullopt;
    return Image{name};
}

}  // namespace tarno
