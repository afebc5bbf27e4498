// Renders the program's SVG icon into a square PNG for the desktop's icon theme, which looks up
// fixed sizes (48x48, 128x128) besides the scalable picture.
//
//   make_icon <icon.svg> <size> <output.png>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool sized = false;
    const int size = args.size() == 4 ? args.at(2).toInt(&sized) : 0;
    if (!sized || size <= 0) {
        std::fprintf(stderr, "usage: make_icon <icon.svg> <size> <output.png>\n");
        return 2;
    }
    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "make_icon: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    if (!image.save(args.at(3), "PNG")) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", qPrintable(args.at(3)));
        return 1;
    }
    return 0;
}
