#include "Rozodivova.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    rozo::Rozodivova window;
    window.show();
    return app.exec();
}
