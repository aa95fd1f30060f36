#include "MainFormSource.h"

#include "bitmap_capture_buffer.h"
#include "callback_guard.h"
#include "dock_form_kinds.h"
#include "exceptions.h"
#include "form_loader.h"
#include "preview_surface.h"

namespace ocutwin {

MainFormParts::MainFormParts(ScreenPort* screen, ViewPort& view, TimerPort& timers)
    : controller_(screen ? *screen : screen_, view, timers, link_) {}

TMainForm::TMainForm(HWND owner, ScreenPort* screen)
    : MainFormParts(screen, *this, *this), TForm("MainForm", owner) {
    loadForm(*this, L"TMAINFORM", handlers(), dockFormKinds());
    Dock971 = component<TDock97>("Dock971");
    ToolWindow971 = component<TToolWindow97>("ToolWindow971");
    StartStopButton = component<TButton>("StartStopButton");
    StopBtn = component<TBitBtn>("StopBtn");
    QuitBtn = component<TBitBtn>("QuitBtn");
    Edit1 = component<TEdit>("Edit1");
    ScrollBox1 = component<TScrollBox>("ScrollBox1");
    image = component<TImage>("image");
    LoopTimer = findTimer("LoopTimer");
    StartTimer = findTimer("StartTimer");
    if (!LoopTimer || !StartTimer) throw Exception("The form resource lacks a timer");

    controller_.setErrorDisplay([](std::exception_ptr error) { reportCallbackError(error); });
    outstanding_.watch(*this, *QuitBtn, *StartStopButton);

    // The first size is ours, at 96 pixels per inch: at any density the window shows what it
    // shows at 96.
    setWidth(scaled(330));
    setHeight(scaled(90));
}

template <typename Control>
Control* TMainForm::component(const std::string& name) const {
    auto* control = dynamic_cast<Control*>(findControl(name));
    if (!control) throw Exception("The form resource lacks " + name);
    return control;
}

FormHandlers TMainForm::handlers() {
    using Notify = void();
    using ButtonEvent = void(MouseButton, unsigned, int, int);
    using MoveEvent = void(unsigned, int, int);
    using Controller = ViewerController;
    FormHandlers h;
    h.add<Notify>("StartStopButtonClick", [this] {
        // The click's own time, not now: a click the system held back while a call was
        // outstanding arrives late.
        controller_.StartStopButtonClick(static_cast<std::uint32_t>(GetMessageTime()));
    });
    h.add<Notify>("StopBtnClick", controller_, &Controller::StopBtnClick);
    h.add<Notify>("QuitBtnClick", *this, &TForm::close);
    h.add<Notify>("StartTimerTimer", controller_, &Controller::StartTimerTimer);
    h.add<Notify>("LoopTimerTimer", controller_, &Controller::LoopTimerTimer);
    h.add<void(CloseAction&)>("FormClose", outstanding_, &OutstandingCall::formClose);
    h.add<ButtonEvent>("imageMouseDown", controller_, &Controller::imageMouseDown);
    h.add<MoveEvent>("imageMouseMove", [this](unsigned, int x, int y) {
        // The move's own time, as for the click: one the system held back while a call was
        // out arrives after it.
        controller_.imageMouseMove(x, y, static_cast<std::uint32_t>(GetMessageTime()));
    });
    h.add<ButtonEvent>("imageMouseUp", controller_, &Controller::imageMouseUp);
    return h;
}

LRESULT TMainForm::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DISPLAYCHANGE) controller_.DisplayChanged();
    return TForm::onMessage(msg, wp, lp);
}

std::string TMainForm::shiftText() {
    return Edit1->text();
}
void TMainForm::setPreviewSize(std::int32_t width, std::int32_t height) {
    image->setSize(width, height);
}
std::int32_t TMainForm::previewWidth() {
    return image->width();
}
std::int32_t TMainForm::previewHeight() {
    return image->height();
}
void TMainForm::setWindowWidth(std::int32_t width) {
    setWidth(width);
}
void TMainForm::setWindowHeight(std::int32_t height) {
    setHeight(height);
}
std::int32_t TMainForm::scaledLength(std::int32_t at96) {
    return scaled(at96);
}
void TMainForm::showFrame(CaptureBuffer& from) {
    image->showFrom(canvasOf(from));
}
PreviewSurface TMainForm::previewSurface() {
    return surfaceOf(*image);
}
void TMainForm::showSurface() {
    image->present();
}

TTimer& TMainForm::timer(TimerId id) const {
    return id == TimerId::Start ? *StartTimer : *LoopTimer;
}
void TMainForm::setEnabled(TimerId id, bool enabled) {
    timer(id).setEnabled(enabled);
}
bool TMainForm::isEnabled(TimerId id) {
    return timer(id).enabled();
}
std::uint32_t TMainForm::tickCount() {
    return GetTickCount();
}

}  // namespace ocutwin
