#include "app/process/LumeridanProcess.h"
#include "app/qt/LumeridanApp.h"

using namespace lumeridan;
using namespace lumeridan::qt;

int main(int argc, char** argv) {
    LumeridanProcess process;
    if (const std::optional<int> status = ReadDialogOptions(argc, argv, process)) {
        return *status;
    }
    CLumeridanApp app(argc, argv);
    return app.InitInstance(process);
}
