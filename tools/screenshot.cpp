// Saves a picture of the current display's screen, or of a rectangle of it: scripts/run shows the
// launcher with it on a machine without a display of its own, scripts/pictures crops each window
// with its frame.
#include <QByteArray>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: screenshot FILE.png [X Y WIDTH HEIGHT]\n");
        return 2;
    }
    int rectangle[4] = {0, 0, -1, -1};  // the whole screen
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        rectangle[i - 2] = QByteArray(argv[i]).toInt(&ok);
        if (!ok) {
            std::fprintf(stderr, "screenshot: %s is not a whole number\n", argv[i]);
            return 2;
        }
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    const auto [x, y, width, height] = rectangle;
    if (!screen ||
        !screen->grabWindow(0, x, y, width, height).save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "screenshot: could not save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
