#include "app/install/DataSearch.h"
#include "app/qt/LumeridanApp.h"

int main(int argc, char** argv) {
    UseInstalledData();
    CLumeridanApp app(argc, argv);
    return app.InitInstance();
}
