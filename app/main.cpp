// The process entry: the application object (COM first), the main window from its form
// resource, the message loop. Whatever escapes is shown in the error box; the entry returns 0.
#include <windows.h>

#include "MainFormSource.h"
#include "application.h"

#include <memory>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using namespace ocutwin;
    std::unique_ptr<Application> app;
    try {
        app = std::make_unique<Application>();
    } catch (...) {
        showStartupError(std::current_exception());
        return 0;
    }
    try {
        app->setMainForm(std::make_unique<TMainForm>(app->handle()));
        app->run();
    } catch (...) {
        app->showException(std::current_exception());
    }
    return 0;
}
