#include <QApplication>

// The shell grows here subsystem by subsystem; for now the program starts and exits cleanly.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tamsel");
    return 0;
}
