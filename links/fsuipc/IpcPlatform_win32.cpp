#include <windows.h>

#include <string>

#include "links/fsuipc/IpcPlatform.h"

namespace lumeridan {

namespace {

constexpr UINT kSendTimeoutMs = 2000;

// The protocol's names are plain ASCII.
std::wstring Widen(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// The real window, atom and file-mapping calls. A blocking SendMessageTimeoutW cannot be
// interrupted, so a stop takes effect after the attempt in flight (the client makes no further
// attempt and its pauses end at once).
class Win32IpcPlatform final : public IpcPlatform {
  public:
    IpcWindow FindWindowByClass(const std::string& className) override {
        return reinterpret_cast<IpcWindow>(
            FindWindowExW(nullptr, nullptr, Widen(className).c_str(), nullptr));
    }

    std::uint32_t RegisterMessage(const std::string& name) override {
        return RegisterWindowMessageW(Widen(name).c_str());
    }

    std::uint32_t CurrentProcessId() override { return GetCurrentProcessId(); }

    std::uint16_t AddAtom(const std::string& name) override {
        return GlobalAddAtomW(Widen(name).c_str());
    }

    void DeleteAtom(std::uint16_t atom) override { GlobalDeleteAtom(atom); }

    MappingResult CreateMapping(const std::string& name, std::uint32_t size) override {
        const HANDLE handle = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                 size, Widen(name).c_str());
        MappingResult result;
        result.handle = reinterpret_cast<IpcMapping>(handle);
        result.alreadyExisted = handle != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
        return result;
    }

    std::uint8_t* MapView(IpcMapping mapping) override {
        return static_cast<std::uint8_t*>(
            MapViewOfFile(reinterpret_cast<HANDLE>(mapping), FILE_MAP_WRITE, 0, 0, 0));
    }

    void UnmapView(std::uint8_t* view) override { UnmapViewOfFile(view); }

    void CloseMapping(IpcMapping mapping) override {
        CloseHandle(reinterpret_cast<HANDLE>(mapping));
    }

    SendResult Send(IpcWindow window, std::uint32_t message, std::uint16_t atom,
                    std::stop_token) override {
        DWORD_PTR answer = 0;
        SendResult result;
        result.delivered = SendMessageTimeoutW(reinterpret_cast<HWND>(window), message, atom, 0,
                                               SMTO_BLOCK, kSendTimeoutMs, &answer) != 0;
        if (result.delivered) {
            result.answer = answer;
        } else {
            result.lastError = GetLastError();
        }
        return result;
    }
};

}  // namespace

IpcPlatform& ProcessIpcPlatform() {
    static Win32IpcPlatform platform;
    return platform;
}

}  // namespace lumeridan
