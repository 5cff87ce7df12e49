/*
 * Maps the lobby preloader's type number to its scene; another number trips the assertion and
 * yields null.
 */
#include "LoadingFactory.h"

#include "LoadingGrevo.h"

#include "engine/log.h"

namespace {

constexpr int kLobbyPreloader = 2;

}  // namespace

engine::Scene* LoadingFactory::create(int type)
{
    if (type == kLobbyPreloader) {
        return LoadingGrevo::scene();
    }
    ENGINE_ASSERT(type == kLobbyPreloader, "no proper loaing scene?");
    return nullptr;
}
