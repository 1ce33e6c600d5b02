#include "app/qt/LumeridanApp.h"

int main(int argc, char** argv) {
    CLumeridanApp app(argc, argv);
    return app.InitInstance();
}
