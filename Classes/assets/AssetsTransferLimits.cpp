#include "assets/AssetsTransferLimits.h"

#include "engine/engine_hooks.h"

namespace vornalt::extension2 {

namespace {

AssetsTransferLimits& current()
{
    static AssetsTransferLimits limits = [] {
        engine::registerResetHook([] { current() = AssetsTransferLimits{}; });
        return AssetsTransferLimits{};
    }();
    return limits;
}

}  // namespace

AssetsTransferLimits assetsTransferLimits()
{
    return current();
}

void setAssetsTransferLimits(const AssetsTransferLimits& limits)
{
    current() = limits;
}

}  // namespace vornalt::extension2
