// LoadingCFG: the start-up scene, the first scene the application runs. It shows the loading picture while
// it asks for the remote configuration, grants a compensation the configuration lists for this player, and
// then goes on to the lobby preloader, whatever the answer.
#pragma once

#include "CCLost.h"
#include "LostObserver.h"

#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/scene.h"

namespace engine {
class Event;
}  // namespace engine

class LoadingCFG : public engine::Layer, public LostObserver {
public:
    // The layer in the standard scene shape.
    static engine::Scene* scene();
    static LoadingCFG* create();

    // The loading picture, the back key, and the request for the configuration.
    bool init() override;
    // The back key ends the game at once.
    void onKeyReleased(engine::KeyCode keyCode, engine::Event* event) override;
    // Credits the record, shows what was added, and leaves.
    void onLostSuccess(UserInfo record) override;
    void onLostFail(std::string) override;
    // Lets go of the request and replaces this scene with the lobby preloader; the argument is not used.
    void _go(float);

    // The request while it is held; null once the scene has left.
    CCLost* getLost() const { return lost.get(); }

private:
    // Released when the scene leaves, through the autorelease pool: the request is reporting from its own
    // callback then, which must return before the request goes.
    engine::Retained<CCLost> lost;
};
