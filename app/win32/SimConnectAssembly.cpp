#include "app/win32/SimConnectAssembly.h"

#include "app/resources/ResourceIds.h"

namespace lumeridan::win32 {

namespace {

// Owns one activation context, or none when its assembly is not installed.
class ActivationContext {
  public:
    ActivationContext(HMODULE module, WORD manifestId) {
        ACTCTXW request{};
        request.cbSize = sizeof(request);
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID | ACTCTX_FLAG_HMODULE_VALID;
        request.hModule = module;
        request.lpResourceName = MAKEINTRESOURCEW(manifestId);
        handle_ = CreateActCtxW(&request);
    }
    ~ActivationContext() {
        if (Built()) {
            ReleaseActCtx(handle_);
        }
    }
    ActivationContext(const ActivationContext&) = delete;
    ActivationContext& operator=(const ActivationContext&) = delete;

    bool Built() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Handle() const { return handle_; }

  private:
    HANDLE handle_;
};

}  // namespace

SimConnectAssembly::SimConnectAssembly(HMODULE module, std::vector<WORD> manifestIds)
    : module_(module), manifestIds_(std::move(manifestIds)) {}

std::optional<WORD> SimConnectAssembly::InstalledManifest() const {
    for (WORD id : manifestIds_) {
        if (ActivationContext(module_, id).Built()) {
            return id;
        }
    }
    return std::nullopt;
}

void SimConnectAssembly::RunActivated(const std::function<void()>& work) const {
    for (WORD id : manifestIds_) {
        const ActivationContext context(module_, id);
        ULONG_PTR cookie = 0;
        if (context.Built() && ActivateActCtx(context.Handle(), &cookie)) {
            work();
            DeactivateActCtx(0, cookie);
            return;
        }
    }
    work();
}

std::vector<WORD> SimConnectManifests() {
    return {IDR_SIMCONNECT_MANIFEST_61259, IDR_SIMCONNECT_MANIFEST_61242,
            IDR_SIMCONNECT_MANIFEST_60905};
}

}  // namespace lumeridan::win32
