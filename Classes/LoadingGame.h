// LoadingGame: the loading scene of one machine; it preloads the machine scene's pictures and then fades to
// that machine's scene. Machines from 3 on get a LoadingGameEx, which installs their asset pack first.
#pragma once

#include "LobbyLoading.h"

#include "engine/scene.h"

class LoadingGame : public LobbyLoading {
public:
    // The loading scene of a machine (1 to 8) in the standard scene shape.
    static engine::Scene* scene(int machine);
    static LoadingGame* create(int machine);

    explicit LoadingGame(int machineNumber) : machine(machineNumber) {}

    std::vector<std::string> sfx() override;
    std::vector<std::string> gfx() override;
    // Fades to the machine's scene; a number without a machine is logged and the loading picture stays.
    void onComplete(float) override;

    int getMachine() const { return machine; }

protected:
    int machine = 0;

private:
    // The loading scene that serves the machine (a LoadingGameEx from machine 3 on), made with new and not
    // yet initialised.
    static LoadingGame* allocateFor(int machine);
};
