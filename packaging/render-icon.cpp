// Draws the scalable application icon as a square PNG of one size, for the hicolor theme's fixed sizes.
// SPDX-License-Identifier: MIT
#include <cstdio>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tarno-render-icon ICON.svg SIZE OUT.png\n");
        return 2;
    }
    // No application: an SVG painted into an image needs no platform, and a platform would ask for
    // the session's runtime folder, which a build has not (a warning per icon).
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    const int size = QByteArray(argv[2]).toInt();
    if (!svg.isValid() || size <= 0) {
        std::fprintf(stderr, "tarno-render-icon: cannot draw %s at size %s\n", argv[1], argv[2]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "tarno-render-icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
