// The reference of the first-paint benchmark: a bare Qt main window, shown
// and left to the event loop, as every program of the suite starts. With the
// argument "text" it shows one line of text, so that the font set-up (the
// system's font configuration and the first font) is part of the reference.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("bare");
    if (argc > 1 && std::strcmp(argv[1], "text") == 0) window.setCentralWidget(new QLabel("bare main window"));
    window.show();
    return app.exec();
}
