#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QRect>

// One application object for every widget test of the binary (ctest runs it offscreen). It is
// never destroyed: tearing Qt down among the other statics at exit is not safe.
inline QApplication& qtTestApp() {
    static int argc = 1;
    static char name[] = "tamsel_taskbar_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A transparent ARGB canvas of the given size, at scale 1 (one point is one pixel).
inline QImage transparentCanvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The bounding box of the pixels for which `matches` holds; empty when none do.
template <class Predicate>
QRect boundingBox(const QImage& image, Predicate matches) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (matches(image.pixelColor(x, y))) box = box.united(QRect(x, y, 1, 1));
    return box;
}
