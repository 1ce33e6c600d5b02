#include "app/win32/SimConnectAssembly.h"

SimConnectAssembly::SimConnectAssembly(HMODULE module, WORD manifestId) {
    ACTCTXW request{};
    request.cbSize = sizeof(request);
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID | ACTCTX_FLAG_HMODULE_VALID;
    request.hModule = module;
    request.lpResourceName = MAKEINTRESOURCEW(manifestId);
    context_ = CreateActCtxW(&request);
}

SimConnectAssembly::~SimConnectAssembly() {
    if (Available()) {
        ReleaseActCtx(context_);
    }
}

void SimConnectAssembly::RunActivated(const std::function<void()>& work) const {
    ULONG_PTR cookie = 0;
    const bool activated = Available() && ActivateActCtx(context_, &cookie);
    work();
    if (activated) {
        DeactivateActCtx(0, cookie);
    }
}
