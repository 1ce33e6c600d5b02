#include "tools/win32-fsuipc-module/ModuleWindow.h"

#include "links/fsuipc/FsuipcOffsets.h"
#include "links/fsuipc/RequestBlock.h"
#include "protocol/fsuipc/PositionEncoding.h"
#include "protocol/fsuipc/RequestRecords.h"

namespace lumeridan {

namespace {

constexpr std::uint32_t kModuleVersion = 0x19980005;
constexpr std::uint32_t kModuleSignature = 0xFADE0001;
constexpr DWORD kAtomNameCapacity = 256;

}  // namespace

ModuleWindow::ModuleWindow(ModuleSettings settings) : settings_(std::move(settings)) {
    StorePosition(settings_.position, offsets_);
}

void ModuleWindow::PresentVersion() {
    // A client's handshake writes its own version over the signature's half (0x330A); the module
    // shows its words afresh to every client.
    if (settings_.versionAccepted) {
        offsets_.Store32(fsuipc_offset::kVersionWord1, kModuleVersion);
        offsets_.Store32(fsuipc_offset::kVersionWord2, kModuleSignature);
    }
}

ModuleWindow::~ModuleWindow() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
    if (instance_ != nullptr) {
        UnregisterClassW(settings_.className.c_str(), instance_);
    }
}

bool ModuleWindow::Create(HINSTANCE instance) {
    requestMessage_ = RegisterWindowMessageW(L"FsasmLib:IPC");
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = settings_.className.c_str();
    if (requestMessage_ == 0 || RegisterClassW(&windowClass) == 0) {
        return false;
    }
    instance_ = instance;
    // Top-level and never shown: the client looks for it among the top-level windows.
    window_ =
        CreateWindowExW(0, settings_.className.c_str(), L"Lumeridan module stand-in",
                        WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, instance, this);
    return window_ != nullptr;
}

LRESULT CALLBACK ModuleWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* module = reinterpret_cast<ModuleWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (module != nullptr && message == module->requestMessage_) {
        return module->ServeRequest(static_cast<ATOM>(wParam));
    }
    if (message == WM_DESTROY) {
        if (module != nullptr) {
            module->window_ = nullptr;
        }
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT ModuleWindow::ServeRequest(ATOM atom) {
    wchar_t name[kAtomNameCapacity];
    if (GlobalGetAtomNameW(atom, name, kAtomNameCapacity) == 0) {
        return 0;
    }
    HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name);
    if (mapping == nullptr) {
        return 0;
    }
    auto* block = static_cast<std::uint8_t*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    if (block != nullptr) {
        PresentVersion();
        ApplyRequestRecords(block, ParseRequestBlock(block, request_block::kBlockSize), offsets_);
        UnmapViewOfFile(block);
    }
    CloseHandle(mapping);
    return block != nullptr ? settings_.answer : 0;
}

}  // namespace lumeridan
